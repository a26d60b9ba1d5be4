// A delay box: the edit box that holds its output's delay step (0..599 samples at 48 kHz) and
// shows it in milliseconds or centimetres by DelayUnit. CEditDelay serves CH7..CH12; the boxes
// of CH1..CH6 derive from it. The owner attaches the control; the box creates no window.
#pragma once

#include "platform/edit.h"

class CEditDelay : public CEdit {
 public:
  int GetDelayStep() const { return step_; }
  // Stores the step unchecked (callers pass 0..599) and re-makes the text; sends nothing.
  void SetDelayStep(int step);
  // Where StepDelay and ParseDelayText change the held step.
  int* DelayStepPtr() { return &step_; }
  // Re-makes the text from the held step in the unit of DelayUnit.
  void UpdateDelayText();

 private:
  int step_ = 0;
};
