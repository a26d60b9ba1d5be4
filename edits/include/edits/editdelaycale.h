// CEditDelayCale: a distance box of the delay calculator. It holds a distance as a delay step
// (0..599, the time sound needs for it) and shows it in centimetres with three decimals. Up and
// Down, and a wheel notch on the focused box, step it by one within 0..599; Enter reads the typed
// centimetres (a text with another character than digits and points is replaced by the held
// step's text) and selects the whole text. The box sends nothing to any window.
#pragma once

#include "edits/delay_step_box.h"

class CEditDelayCale : public DelayStepBox<NumberBox, TRUE> {
 public:
  int GetDistanceStep() const { return Step; }
  // Stores the step and rewrites the text.
  void SetDistanceStep(int step);
  // Reads the text into the step, or restores the text from the step when it is not a distance.
  void CommitText();

 protected:
  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;
};
