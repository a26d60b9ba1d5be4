/*
 * Reads and writes the delay steps directly in the boxes, with a range check in front.
 */
#include "edits/delay_edit_steps.h"

namespace {

bool IsOutput(int output) {
  return output >= 0 && output < 12;
}

}  // namespace

// An output outside 0..11 reads as step 0.
int DelayEditSteps::GetDelayStep(int output) const {
  return IsOutput(output) ? Boxes[output]->GetDelayStep() : 0;
}

void DelayEditSteps::SetDelayStep(int output, int step) {
  if (IsOutput(output)) Boxes[output]->SetDelayStep(step);
}
