// Keeping the curve view's band numbers and Q handles off what they must not cover: the axis
// labels outside an area, and the crossover markers inside it. Pure geometry in the view's
// client pixels.
#pragma once

#include "platform/gdiplus.h"
#include "platform/geometry.h"

#include <span>
#include <vector>

namespace curve {

// `r` moved, by as little as it takes, inside `area` and clear of every rectangle of `keepOut`:
// first into the area, then, where it still meets a rectangle, beside it (right, left, above or
// below, whichever is the nearest place that meets nothing). A rectangle for which no such place
// is found only moves into the area.
RECT MoveClearOf(RECT r, const RECT& area, std::span<const RECT> keepOut);

// The parts of a polygon that lie inside `area` and outside the columns of the `keepOut`
// rectangles that share rows with it, each part a polygon of its own; empty when nothing is left.
std::vector<std::vector<Gdiplus::PointF>> PartsClearOf(std::span<const Gdiplus::PointF> polygon,
                                                       const RECT& area, std::span<const RECT> keepOut);

}  // namespace curve
