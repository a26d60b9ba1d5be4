/*
 * Leaves storing and showing to CEditDelay and ignores the flag.
 */
#include "edits/editdelayrr.h"

void CEditDelayRR::SetDelayStep(int step, int /*flag*/) {
  CEditDelay::SetDelayStep(step);
}
