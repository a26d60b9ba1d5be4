/*
 * Keeps things drawn in an area off a set of rectangles, in two independent ways. MoveClearOf
 * shifts a whole rectangle to the nearest free place beside the ones it meets, while PartsClearOf
 * leaves a polygon where it is and returns the pieces in the columns that stay free. Neither keeps
 * state between calls.
 */
#include "controls/clear_of_marks.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace curve {
namespace {

// Rectangles that only share an edge do not meet: 0..10 and 10..20 are clear of each other.
// MoveClearOf relies on this, because it places a rectangle flush against another.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool MeetsAny(const RECT& r, std::span<const RECT> keepOut) {
  return std::any_of(keepOut.begin(), keepOut.end(), [&](const RECT& k) { return Meets(r, k); });
}

// Shifted along one axis to lie between lo and hi; a span longer than the room starts at lo.
void Into(LONG& from, LONG& to, LONG lo, LONG hi) {
  // The lower limit is checked last and so wins. For 5..25 in a room of 0..10, the first shift of
  // -15 would start at -10, so it becomes -5 and the span ends as 0..20.
  LONG shift = 0;
  if (to > hi) shift = hi - to;
  if (from + shift < lo) shift = lo - from;
  from += shift;
  to += shift;
}

RECT Inside(RECT r, const RECT& area) {
  Into(r.left, r.right, area.left, area.right);
  Into(r.top, r.bottom, area.top, area.bottom);
  return r;
}

RECT Moved(RECT r, LONG dx, LONG dy) {
  ::OffsetRect(&r, dx, dy);
  return r;
}

using Polygon = std::vector<Gdiplus::PointF>;

// The part of the polygon on the inner side of one edge (Sutherland-Hodgman): `inside` tells a
// point's side, `cut` the point where a side of the polygon crosses the edge.
template <typename Inside, typename Cut>
Polygon ClipBy(const Polygon& polygon, Inside inside, Cut cut) {
  Polygon out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Gdiplus::PointF& a = polygon[i];
    // The last point pairs with the first, which closes the polygon.
    const Gdiplus::PointF& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    // The cut is computed only for points on different sides, so the divisions in ClipToRect have
    // no zero divisor.
    if (inside(a) != inside(b)) out.push_back(cut(a, b));
  }
  return out;
}

// Each clip works on the result of the one before, and points on an edge count as inside. The side
// from (0, 0) to (10, 20) cut at x = 4 gives (4, 8).
Polygon ClipToRect(Polygon p, float left, float top, float right, float bottom) {
  const auto atX = [](float x) {
    return [x](const Gdiplus::PointF& a, const Gdiplus::PointF& b) {
      return Gdiplus::PointF(x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X));
    };
  };
  const auto atY = [](float y) {
    return [y](const Gdiplus::PointF& a, const Gdiplus::PointF& b) {
      return Gdiplus::PointF(a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y);
    };
  };
  p = ClipBy(
      p, [&](const Gdiplus::PointF& q) { return q.X >= left; }, atX(left));
  p = ClipBy(
      p, [&](const Gdiplus::PointF& q) { return q.X <= right; }, atX(right));
  p = ClipBy(
      p, [&](const Gdiplus::PointF& q) { return q.Y >= top; }, atY(top));
  p = ClipBy(
      p, [&](const Gdiplus::PointF& q) { return q.Y <= bottom; }, atY(bottom));
  return p;
}

}  // namespace

// Returns the fitted rectangle unchanged when it is clear already, and also when no tried place is
// free; the result can then still overlap.
RECT MoveClearOf(RECT r, const RECT& area, std::span<const RECT> keepOut) {
  const RECT inside = Inside(r, area);
  if (!MeetsAny(inside, keepOut)) return inside;
  bool found = false;
  RECT best = inside;
  long bestDistance = 0;
  for (const RECT& k : keepOut) {
    if (!Meets(inside, k)) continue;
    // The places are right of, left of, above and below the obstacle. For a span 10..30 and an
    // obstacle 20..40, right gives 40..60 and left gives 0..20.
    const RECT beside[] = {Moved(inside, k.right - inside.left, 0), Moved(inside, k.left - inside.right, 0),
                           Moved(inside, 0, k.top - inside.bottom), Moved(inside, 0, k.bottom - inside.top)};
    for (const RECT& place : beside) {
      const RECT kept = Inside(place, area);
      // Fitting a place back into the area can push it onto an obstacle again, so the check comes
      // after the fit.
      if (MeetsAny(kept, keepOut)) continue;
      // The distance counts from the requested position, not the fitted one. On a tie the earlier
      // place stays.
      const long distance = std::labs(kept.left - r.left) + std::labs(kept.top - r.top);
      if (found && distance >= bestDistance) continue;
      found = true;
      best = kept;
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<Polygon> PartsClearOf(std::span<const Gdiplus::PointF> polygon, const RECT& area,
                                  std::span<const RECT> keepOut) {
  std::vector<Polygon> parts;
  if (polygon.empty()) return parts;
  float top = polygon[0].Y, bottom = polygon[0].Y;
  for (const Gdiplus::PointF& p : polygon) {
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  // The columns left free: the area's, less those of the rectangles in the polygon's rows.
  std::vector<std::pair<LONG, LONG>> blocked;
  // An obstacle in the polygon's rows blocks its columns over the full height, so parts above or
  // below it are dropped too.
  for (const RECT& k : keepOut)
    if (k.top < bottom && k.bottom > top) blocked.emplace_back(k.left, k.right);
  std::sort(blocked.begin(), blocked.end());
  // One sweep from left to right, which needs the sorted order. In an area 0..100 with 10..20,
  // 15..40 and 90..120 blocked, the free columns are 0..10 and 40..90.
  LONG from = area.left;
  std::vector<std::pair<LONG, LONG>> free;
  for (const auto& [left, right] : blocked) {
    if (left >= area.right) break;
    if (left > from) free.emplace_back(from, left);
    // The maximum matters when a rectangle ends inside an earlier, wider one.
    from = std::max(from, right);
  }
  if (from < area.right) free.emplace_back(from, area.right);
  const Polygon whole(polygon.begin(), polygon.end());
  for (const auto& [left, right] : free) {
    if (right <= left) continue;
    Polygon part = ClipToRect(whole, static_cast<float>(left), static_cast<float>(area.top),
                              static_cast<float>(right), static_cast<float>(area.bottom));
    // Fewer than three points enclose no area.
    if (part.size() >= 3) parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace curve
