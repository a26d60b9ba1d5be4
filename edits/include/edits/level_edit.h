// LevelEdit: a level box, the attenuation 0..60 dB (60 OFF) of one output (input bit 0:
// OutputVolumes) or of one input mixed into it (input bit 1 << k: its MixLevels entry). The box
// steps the level itself and leaves parsing and showing to its window:
// - Up, Down and a wheel notch on the focused box call StepLevel; when the level moved the box
//   sends WM_VALUE_STEPPED (output, input bit); a wheel step also takes the focus and selects
//   the text. At a bound nothing is sent.
// - Enter sends WM_VALUE_ENTERED (output, input bit), then selects the whole text.
// - Left and Right send WM_FOCUS_NAV (VK_LEFT or VK_RIGHT, 0); a mixing cell (input bit not 0)
//   also sends Page Up and Page Down (VK_PRIOR, VK_NEXT).
// Messages go with SendMessage to the main window for an output level and to the parent window
// (the mixing dialog) for a mix level.
#pragma once

#include "edits/number_box.h"

class LevelEdit : public NavigableNumberBox {
 protected:
  LevelEdit(int output, UINT inputBit) : Output(output), InputBit(inputBit) {}

  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;

  // The window the box reports to.
  CWnd* Receiver() const;
  void Report(UINT message) const;

  int Output;
  UINT InputBit;
};
