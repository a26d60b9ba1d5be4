// The twelve delay boxes of the main window as the link's home of the delay steps.
#pragma once

#include "edits/editdelay.h"
#include "model/delay_steps.h"

#include <array>

class DelayEditSteps : public DelayStepAccess {
 public:
  // The boxes of CH1..CH12, in output order.
  explicit DelayEditSteps(const std::array<CEditDelay*, 12>& boxes) : Boxes(boxes) {}
  int GetDelayStep(int output) const override;
  void SetDelayStep(int output, int step) override;

 private:
  std::array<CEditDelay*, 12> Boxes;
};
