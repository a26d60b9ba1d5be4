// DelayStepBox: what the delay boxes share, a number box that holds one delay step (0..599
// samples at 48 kHz) and shows it, in centimetres or in the unit of DelayUnit. Box is the number
// box it is built on; the family adds its keys and whom it tells.
#pragma once

#include "edits/number_box.h"
#include "model/values.h"

template <typename Box, BOOL kCentimetres>
class DelayStepBox : public Box {
 protected:
  // Re-makes the text from the held step; a box without its window has no text to make.
  void ShowStep() {
    if (this->m_hWnd == nullptr) return;
    CString text;
    FormatDelay(&Step, text, kCentimetres);
    this->SetWindowText(text);
  }
  // One step by the key; true when the step moved (the text is then re-made).
  bool StepAndShow(UINT key) {
    if (StepDelay(key, &Step) == 0) return false;
    ShowStep();
    return true;
  }
  // A wheel notch's step; when the step moved, the box also takes the focus and selects its
  // text. True when the step moved.
  bool StepByWheelAndSelect(UINT key) {
    if (!StepAndShow(key)) return false;
    this->SetFocus();
    this->SelectAllText();
    return true;
  }

  int Step = 0;
};
