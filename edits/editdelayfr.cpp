/*
 * Hands the step to the base class setter; the flag has no effect.
 */
#include "edits/editdelayfr.h"

void CEditDelayFR::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
