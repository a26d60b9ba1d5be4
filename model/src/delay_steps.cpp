/*
 * Delay steps are read and written through one installed accessor, the built-in table until
 * another is set; null brings the table back. The accessor is kept as a raw pointer and must
 * outlive its use.
 */
#include "model/delay_steps.h"

namespace {

DelayStepTable OwnDelaySteps;
DelayStepAccess* InstalledDelaySteps = &OwnDelaySteps;

bool IsOutput(int output) {
  return output >= 0 && output < 12;
}

}  // namespace

int DelayStepTable::GetDelayStep(int output) const {
  return IsOutput(output) ? Steps[output] : 0;
}

void DelayStepTable::SetDelayStep(int output, int step) {
  if (IsOutput(output)) Steps[output] = step;
}

void SetDelayStepAccess(DelayStepAccess* access) {
  InstalledDelaySteps = access ? access : &OwnDelaySteps;
}

DelayStepAccess& DelaySteps() {
  return *InstalledDelaySteps;
}
