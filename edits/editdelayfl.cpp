/*
 * Drops the flag and lets CEditDelay store and show the step.
 */
#include "edits/editdelayfl.h"

void CEditDelayFL::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
