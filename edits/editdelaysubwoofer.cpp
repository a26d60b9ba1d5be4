/*
 * Forwards the step to the base class and leaves the flag unread.
 */
#include "edits/editdelaysubwoofer.h"

void CEditDelaySubwoofer::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
