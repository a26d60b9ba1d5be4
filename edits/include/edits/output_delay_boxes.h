// The delay boxes of CH1..CH6 in the main window: one class, OutputDelayBox, made for each output,
// and the names the main window gives them.
#pragma once

#include "edits/editdelay.h"

// The delay box of output kOutput (0..5); it behaves as CEditDelay and takes the main window's
// two-argument form of SetDelayStep.
template <int kOutput>
class OutputDelayBox : public CEditDelay {
 public:
  // Stores the step and re-makes the text; the flag is not read (callers pass 1).
  void SetDelayStep(int step, int /*flag*/) { CEditDelay::SetDelayStep(step); }
};

using CEditDelayFL = OutputDelayBox<0>;
using CEditDelayFR = OutputDelayBox<1>;
using CEditDelayRL = OutputDelayBox<2>;
using CEditDelayRR = OutputDelayBox<3>;
using CEditDelayCenter = OutputDelayBox<4>;
using CEditDelaySubwoofer = OutputDelayBox<5>;
