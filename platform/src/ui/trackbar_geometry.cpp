#include "trackbar_geometry.h"

#include <algorithm>

namespace platform::ui {

int TrackbarGeometry::Travel() const {
  return std::max(0, along - 2 * margin - thumbLength);
}

int TrackbarGeometry::ThumbStart(int pos) const {
  long long range = static_cast<long long>(maximum) - minimum;
  if (range <= 0) return margin;
  long long offset = std::clamp<long long>(static_cast<long long>(pos) - minimum, 0, range);
  return margin + static_cast<int>((offset * Travel() + range / 2) / range);
}

int TrackbarGeometry::PosAt(int start) const {
  long long range = static_cast<long long>(maximum) - minimum;
  int travel = Travel();
  if (range <= 0 || travel <= 0) return minimum;
  long long offset = std::clamp<long long>(start - margin, 0, travel);
  return minimum + static_cast<int>((offset * range + travel / 2) / travel);
}

RECT TrackbarGeometry::Make(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const {
  return vertical ? RECT{acrossFrom, alongFrom, acrossTo, alongTo}
                  : RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

RECT TrackbarGeometry::ThumbRect(int pos) const {
  int start = ThumbStart(pos);
  int width = std::max(1, std::min(across - 4, 20));
  int from = (across - width) / 2;
  return Make(start, start + thumbLength, from, from + width);
}

RECT TrackbarGeometry::ChannelRect() const {
  int from = across / 2 - 2;
  return Make(margin, std::max(margin, along - margin), from, from + 4);
}

}  // namespace platform::ui
