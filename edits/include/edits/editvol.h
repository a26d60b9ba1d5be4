// CEditVol: the high-level mix level box of the setup dialog. It holds and shows nothing of its
// own and forwards to its parent window (the dialog), with SendMessage:
// - every key-down of Up or Down, and a wheel notch of +120 / -120 on the focused box, as
//   WM_VALUE_STEPPED (VK_UP or VK_DOWN, 0), without looking at bounds;
// - Enter, and the loss of the focus, as WM_VALUE_ENTERED (0, 0).
// The dialog steps, parses and shows the level. The box takes no part in focus navigation.
#pragma once

#include "edits/number_box.h"

class CEditVol : public NumberBox {
 protected:
  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;
  afx_msg void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void Tell(UINT message, WPARAM wParam) const;
};
