/*
 * Leaves the value to the parent dialog: an arrow or wheel step goes there with its key, and Enter
 * or a loss of focus asks for the text to be taken.
 */
#include "edits/editvol.h"

#include "ui/window_messages.h"

BEGIN_MESSAGE_MAP(CEditVol, NumberBox)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CEditVol::Tell(UINT message, WPARAM wParam) const {
  if (CWnd* dialog = GetParent()) dialog->SendMessage(message, wParam, 0);
}

void CEditVol::StepByKey(UINT key) {
  Tell(WM_VALUE_STEPPED, key);
}

void CEditVol::StepByWheel(UINT key, short /*delta*/) {
  Tell(WM_VALUE_STEPPED, key);
}

void CEditVol::KeyBeforeDispatch(const MSG& msg) {
  if (KeyDownOf(msg) == VK_RETURN) Tell(WM_VALUE_ENTERED, 0);
}

void CEditVol::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Leaving the box after Enter sends this again for the same text.
  Tell(WM_VALUE_ENTERED, 0);
}
