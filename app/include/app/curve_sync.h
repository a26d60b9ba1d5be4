// How the curve view's values become model values again on the curve sync tick.
#pragma once

// The gain code of a gain in dB as the view keeps it: 150 - 10 x dB in double precision,
// truncated toward zero and kept within 0..300. Every code handed to the view comes back as
// itself.
int GainCodeOfViewGain(double gainDb);

// Whether a value read from the view is one the model can hold: a frequency of 20..20000 Hz, a Q
// of 0.1..10. A view not yet given its values holds zeros, which are never taken.
bool IsViewFrequency(unsigned int freq);
bool IsViewQ(double q);
