/*
 * Turns colours into relative luminance and picks the caption colour by comparing contrast ratios.
 */
#include "look/contrast.h"

#include "look/palette.h"

#include <algorithm>
#include <cmath>

namespace look {
namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  // Channels up to 10 (10 / 255 = 0.039) take the straight segment, 11 and above the power curve.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c) {
  return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF CaptionOn(COLORREF ground) {
  // A tie goes to the bright text.
  return ContrastRatio(kBrightText, ground) >= ContrastRatio(kDarkCaption, ground) ? kBrightText
                                                                                   : kDarkCaption;
}

}  // namespace look
