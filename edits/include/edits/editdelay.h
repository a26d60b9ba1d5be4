// A delay box: the edit box that holds its output's delay step (0..599 samples at 48 kHz) and
// shows it in milliseconds or centimetres by DelayUnit. CEditDelay serves CH7..CH12; the boxes
// of CH1..CH6 derive from it. The owner attaches the control; the box creates no window.
//
// Up, Down and a wheel notch on the focused box step the delay by one step (StepDelay); Enter
// commits the typed text (ParseDelayText). After every change it makes itself, and after every
// accepted Enter, the box sends WM_DELAY_CHANGED (0, 0) to the main window; a step at a bound
// or a rejected text sends nothing. A wheel step also takes the focus and selects the text.
// Left and Right send WM_FOCUS_NAV (VK_LEFT or VK_RIGHT, 0) to the main window, which picks the
// neighbouring output's box. SetDelayStep, DelayStepPtr and UpdateDelayText notify nobody.
#pragma once

#include "edits/delay_step_box.h"

class CEditDelay : public DelayStepBox<NavigableNumberBox, FALSE> {
 public:
  int GetDelayStep() const { return Step; }
  // Stores the step unchecked (callers pass 0..599) and re-makes the text; sends nothing.
  void SetDelayStep(int step);
  // Where StepDelay and ParseDelayText change the held step.
  int* DelayStepPtr() { return &Step; }
  // Re-makes the text from the held step in the unit of DelayUnit.
  void UpdateDelayText() { ShowStep(); }

 protected:
  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;

 private:
  void CommitOnEnter();
};
