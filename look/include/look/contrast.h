// How well a text colour reads on its ground, and the caption colour that reads best on a ground
// whose colour is not the skin's own (a lit curve toggle takes its curve's colour, pale or deep).
#pragma once

#include "platform/wintypes.h"

namespace look {

// The contrast ratio of two sRGB colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter one's
// relative luminance: 1 for one colour against itself, 21 for black on white.
double ContrastRatio(COLORREF a, COLORREF b);

// Of the bright caption colour and the dark one, the one of the higher contrast on `ground`.
COLORREF CaptionOn(COLORREF ground);

}  // namespace look
