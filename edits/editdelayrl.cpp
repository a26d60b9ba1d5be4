/*
 * Stores and shows the step through CEditDelay, whatever the flag says.
 */
#include "edits/editdelayrl.h"

void CEditDelayRL::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
