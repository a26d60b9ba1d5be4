/*
 * Converts between trackbar positions and pixels. ThumbStart and PosAt are inverse mappings over
 * Travel, both rounding to the nearest value; Make turns axis spans into a rectangle for either
 * orientation.
 */
#include "trackbar_geometry.h"

#include <algorithm>

namespace platform::ui {

int TrackbarGeometry::Travel() const {
  return std::max(0, Along - 2 * Margin - ThumbLength);
}

int TrackbarGeometry::ThumbStart(int pos) const {
  long long range = static_cast<long long>(Maximum) - Minimum;
  if (range <= 0) return Margin;
  long long offset = std::clamp<long long>(static_cast<long long>(pos) - Minimum, 0, range);
  // Half the range is added for rounding: with Margin 8, Travel 100 and range 0 to 3, position 1
  // gives 8 + (100 + 1) / 3 = 41. PosAt(41) returns (99 + 50) / 100 = 1.
  return Margin + static_cast<int>((offset * Travel() + range / 2) / range);
}

int TrackbarGeometry::PosAt(int start) const {
  long long range = static_cast<long long>(Maximum) - Minimum;
  int travel = Travel();
  if (range <= 0 || travel <= 0) return Minimum;
  long long offset = std::clamp<long long>(start - Margin, 0, travel);
  return Minimum + static_cast<int>((offset * range + travel / 2) / travel);
}

RECT TrackbarGeometry::Make(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const {
  return Vertical ? RECT{acrossFrom, alongFrom, acrossTo, alongTo}
                  : RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

RECT TrackbarGeometry::ThumbRect(int pos) const {
  int start = ThumbStart(pos);
  // Leaves two pixels on each side, up to a width of 20: Across 10 gives 6, Across 30 gives 20.
  int width = std::max(1, std::min(Across - 4, 20));
  int from = (Across - width) / 2;
  return Make(start, start + ThumbLength, from, from + width);
}

RECT TrackbarGeometry::ChannelRect() const {
  int from = Across / 2 - 2;
  return Make(Margin, std::max(Margin, Along - Margin), from, from + 4);
}

}  // namespace platform::ui
