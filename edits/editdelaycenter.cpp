/*
 * Passes the step on to CEditDelay's one-argument setter and drops the flag.
 */
#include "edits/editdelaycenter.h"

void CEditDelayCenter::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
