// Aliased GDI drawing straight into the surface's pixels: rectangles, frames, shapes,
// lines and single pixels.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "device_context.h"

using platform::AsDC;
using platform::DeviceContext;
using platform::ForEachClipped;
using platform::PixelAccess;

namespace {

// The rectangle may reach beyond the clip region: ForEachClipped passes on only the parts to be
// painted.
void FillLogical(const DeviceContext& dc, const PixelAccess& px, RECT r, COLORREF colour) {
  ForEachClipped(dc, r, [&](const RECT& part) { px.Fill(part, colour); });
}

void Plot(const DeviceContext& dc, const PixelAccess& px, int x, int y, COLORREF colour) {
  int sx = x + dc.Origin.x, sy = y + dc.Origin.y;
  // The clip test comes before the row is touched, so a point outside never becomes a write to
  // memory.
  if (platform::InClip(dc, sx, sy)) px.Row(sy)[sx] = platform::OpaquePixel(colour);
}

// Fills the pixels whose centres satisfy inside(x + 0.5, y + 0.5), rows top..bottom.
template <typename Inside>
void FillShape(const DeviceContext& dc, const PixelAccess& px, const RECT& shape, Inside inside,
               COLORREF colour) {
  // Only the drawable part of the shape's box is walked.
  RECT box;
  // Also ends the work early when nothing of the shape can be seen.
  if (!platform::Intersect(shape, platform::ClipBounds(dc), &box)) return;
  for (int y = box.top; y < box.bottom; ++y) {
    int x = box.left;
    while (x < box.right) {
      while (x < box.right && !inside(x + 0.5, y + 0.5)) ++x;
      int start = x;
      while (x < box.right && inside(x + 0.5, y + 0.5)) ++x;
      // Neighbouring pixels that pass are filled as one run, and a row may hold several. For a
      // one-pixel outline of a box from 0 to 10, a middle row gives two runs, pixel 0 and pixel 9.
      if (x > start) FillLogical(dc, px, RECT{start, y, x, y + 1}, colour);
    }
  }
}

// A rounded rectangle: the box with elliptic corners of size ew x eh (0 = square).
struct RoundedBox {
  double Left, Top, Right, Bottom, Rx, Ry;
  bool operator()(double x, double y) const {
    if (x < Left || x > Right || y < Top || y > Bottom) return false;
    // A zero radius means square corners, and leaving here also avoids dividing by it below.
    if (Rx <= 0 || Ry <= 0) return true;
    // (cx, cy) is the point nearest to (x, y) in the rectangle spanned by the corner centres.
    // Along the straight sides one of the differences is zero, so only the corners are cut. With
    // the box at 0, 0 and radii of 4, the centre (0.5, 0.5) gives 0.875² twice, about 1.53, and is
    // outside; (1.5, 1.5) gives about 0.78 and is inside.
    double cx = x < Left + Rx ? Left + Rx : (x > Right - Rx ? Right - Rx : x);
    double cy = y < Top + Ry ? Top + Ry : (y > Bottom - Ry ? Bottom - Ry : y);
    double dx = (x - cx) / Rx, dy = (y - cy) / Ry;
    return dx * dx + dy * dy <= 1.0;
  }
};

// Pen outline inside box and brush fill of the rest, for Rectangle, RoundRect and Ellipse.
BOOL DrawShape(HDC hdc, RECT box, double rx, double ry) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return FALSE;
  // Callers may name the corners in any order; everything after this relies on left <= right and
  // top <= bottom.
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
  bool pen = dc->Pen && !dc->Pen->Null();
  // Without a pen the shape is one pixel smaller on the right and bottom.
  if (!pen) {
    --box.right;
    --box.bottom;
  }
  // An empty shape counts as drawn, so only a bad device context makes the call fail.
  if (platform::RectEmpty(box)) return TRUE;
  PixelAccess px(*dc);
  const bool brush = dc->Brush && !dc->Brush->Hollow();
  if (rx <= 0 || ry <= 0) {
    // Square corners: the pixels whose centres lie in the pen's band are whole rows and columns
    // of the box, so the band and the inside are filled as rectangles.
    const int w = pen ? dc->Pen->Width() : 0;
    const RECT inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    // The pen's bands meet in the middle, so the whole box takes the pen colour and the brush has
    // no room.
    if (platform::RectEmpty(inner)) {
      if (pen) FillLogical(*dc, px, box, dc->Pen->Colour());
      return TRUE;
    }
    if (pen) {
      const COLORREF colour = dc->Pen->Colour();
      // The top and bottom bands span the full width and the side bands only the rows between, so
      // no pixel is filled twice. A box of 10 x 8 with a pen of 2 has an inside from (2, 2) to (8,
      // 6): rows 0-1 and 6-7 are full bands, and columns 0-1 and 8-9 fill rows 2 to 5.
      FillLogical(*dc, px, RECT{box.left, box.top, box.right, inner.top}, colour);
      FillLogical(*dc, px, RECT{box.left, inner.bottom, box.right, box.bottom}, colour);
      FillLogical(*dc, px, RECT{box.left, inner.top, inner.left, inner.bottom}, colour);
      FillLogical(*dc, px, RECT{inner.right, inner.top, box.right, inner.bottom}, colour);
    }
    if (brush) FillLogical(*dc, px, inner, dc->Brush->Colour());
    return TRUE;
  }
  double w = pen ? dc->Pen->Width() : 0;
  RoundedBox outer{double(box.left), double(box.top), double(box.right), double(box.bottom), rx, ry};
  // The inside shrinks by the pen width on each side, radii included but not below zero. A pen
  // wider than half the box makes Left exceed Right, or Top exceed Bottom; the first test in
  // RoundedBox then rejects every point and the pen fills the shape.
  RoundedBox inner{outer.Left + w,
                   outer.Top + w,
                   outer.Right - w,
                   outer.Bottom - w,
                   rx > 0 ? std::max(0.0, rx - w) : 0,
                   ry > 0 ? std::max(0.0, ry - w) : 0};
  if (pen) {
    FillShape(
        *dc, px, box, [&](double x, double y) { return outer(x, y) && !inner(x, y); }, dc->Pen->Colour());
  }
  if (brush) FillShape(*dc, px, box, inner, dc->Brush->Colour());
  return TRUE;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = AsDC(hdc);
  platform::BrushObject* b = platform::AsBrush(brush);
  if (!dc || !rect || !b) return 0;
  // A hollow brush paints nothing, yet the call succeeds; 0 is kept for a bad context, rectangle
  // or brush.
  if (b->Hollow()) return 1;
  // While the context is erasing, the fill is handed to HoldFill in place of being painted here.
  // The colour goes along by value, so the brush need not outlive the call.
  if (dc->Erasing) {
    platform::HoldFill(*dc, *rect, b->Colour());
    return 1;
  }
  PixelAccess px(*dc);
  FillLogical(*dc, px, *rect, b->Colour());
  return 1;
}

// Draws a one-pixel frame just inside the rectangle with the brush passed in; the context's
// selected pen and brush play no part.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = AsDC(hdc);
  platform::BrushObject* b = platform::AsBrush(brush);
  if (!dc || !rect || !b) return 0;
  if (b->Hollow() || platform::RectEmpty(*rect)) return 1;
  PixelAccess px(*dc);
  const RECT& r = *rect;
  FillLogical(*dc, px, RECT{r.left, r.top, r.right, r.top + 1}, b->Colour());
  FillLogical(*dc, px, RECT{r.left, r.bottom - 1, r.right, r.bottom}, b->Colour());
  // The sides leave out the first and last row, which the two bars above have already painted.
  FillLogical(*dc, px, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, b->Colour());
  FillLogical(*dc, px, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, b->Colour());
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  // Zero radii choose the square-corner path of DrawShape.
  return DrawShape(hdc, RECT{left, top, right, bottom}, 0, 0);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  // The arguments are the full width and height of the corner ellipse, so the radii are half of
  // them. Dividing by 2.0 keeps the half pixel of odd sizes: 9 gives 4.5.
  return DrawShape(hdc, RECT{left, top, right, bottom}, std::abs(ellipseW) / 2.0, std::abs(ellipseH) / 2.0);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  // Radii of half the box make the four corners meet, which leaves no straight side. The absolute
  // value is needed because DrawShape puts the corners in order only later.
  return DrawShape(hdc, RECT{left, top, right, bottom}, std::abs(right - left) / 2.0,
                   std::abs(bottom - top) / 2.0);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->Position;
  dc->Position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return FALSE;
  POINT from = dc->Position;
  // The position moves even when the pen draws nothing, so the next LineTo of a chain starts at
  // the right point.
  dc->Position = POINT{x, y};
  if (!dc->Pen || dc->Pen->Null()) return TRUE;
  PixelAccess px(*dc);
  const COLORREF colour = dc->Pen->Colour();
  const int w = dc->Pen->Width();
  // Bresenham from the start point up to, but not including, the end point.
  int dx = std::abs(x - from.x), dy = -std::abs(y - from.y);
  int sx = from.x < x ? 1 : -1, sy = from.y < y ? 1 : -1;
  // dy is kept negative, so err sums both distances. From (0, 0) to (4, 2), dx is 4, dy is -2 and
  // err starts at 2; the pixels set are (0, 0), (1, 1), (2, 1) and (3, 2).
  int err = dx + dy;
  int cx = from.x, cy = from.y;
  // A line of no length draws nothing, since it starts at its excluded end point.
  while (cx != x || cy != y) {
    if (w == 1) {
      Plot(*dc, px, cx, cy, colour);
    } else {
      // A wide pen stamps a w x w square at each step; for w = 3 it covers one pixel on either
      // side of the point.
      FillLogical(*dc, px, RECT{cx - w / 2, cy - w / 2, cx - w / 2 + w, cy - w / 2 + w}, colour);
    }
    // Taken once before both tests, because the first may change err while the second must judge
    // the same step.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return CLR_INVALID;
  int sx = x + dc->Origin.x, sy = y + dc->Origin.y;
  // A point outside the clip region reports CLR_INVALID and leaves the surface alone.
  if (!platform::InClip(*dc, sx, sy)) return CLR_INVALID;
  PixelAccess px(*dc);
  px.Row(sy)[sx] = platform::OpaquePixel(colour);
  return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc) return CLR_INVALID;
  int sx = x + dc->Origin.x, sy = y + dc->Origin.y;
  if (!platform::InClip(*dc, sx, sy)) return CLR_INVALID;
  // The surface's format is passed along because it decides how the raw pixel turns into a colour.
  return platform::PixelColour(platform::ReadPixel(*dc, sx, sy), cairo_image_surface_get_format(dc->Surface));
}
