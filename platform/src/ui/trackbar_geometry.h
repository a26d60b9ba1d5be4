// Where a trackbar's thumb and channel lie for a position, and the position for a place.
// "Along" is the axis of the range (top to bottom for a vertical trackbar, the minimum at
// the top; left to right for a horizontal one), "across" the other one.
#pragma once

#include "platform/geometry.h"

namespace platform::ui {

struct TrackbarGeometry {
  bool Vertical = false;
  int Along = 0;         // client length along the axis
  int Across = 0;        // client thickness
  int ThumbLength = 11;  // thumb size along the axis
  int Margin = 8;        // space before the thumb's first and after its last place
  int Minimum = 0;
  int Maximum = 100;

  // Pixels the thumb's leading edge can travel.
  int Travel() const;
  // The thumb's leading edge for a position (clamped to the range).
  int ThumbStart(int pos) const;
  // The position whose thumb starts nearest to `start`, inside the range.
  int PosAt(int start) const;
  RECT ThumbRect(int pos) const;
  RECT ChannelRect() const;
  // A rectangle given as along/across spans, in client coordinates.
  RECT Make(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const;
};

}  // namespace platform::ui
