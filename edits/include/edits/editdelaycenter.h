// The delay box of CH5.
#pragma once

#include "edits/editdelay.h"

class CEditDelayCenter : public CEditDelay {
 public:
  // Stores the step and re-makes the text; the flag is not read (callers pass 1).
  void SetDelayStep(int step, int flag);
};
