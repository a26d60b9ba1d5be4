// How the curve view's values become model values again on the curve sync tick.
#pragma once

// Whether a value read from the view is one the model can hold: a frequency of 20..20000 Hz, a Q
// of 0.1..10. A view not yet given its values holds zeros, which are never taken.
bool IsViewFrequency(unsigned int freq);
bool IsViewQ(double q);
