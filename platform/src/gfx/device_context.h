// The private side of HDC: the drawing state and the pixel surface it draws on.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "gdi_objects.h"
#include "platform/dc.h"

namespace platform {

// What a device context holds: its drawing state and the pixel surface it draws on.
struct DeviceContext {
  // The handle naming the context (see handle_table.h).
  HDC Handle = nullptr;
  // The surface drawn on (referenced). Memory contexts draw on their selected bitmap.
  cairo_surface_t* Surface = nullptr;
  bool Memory = false;
  // Where the context's (0, 0) lies in the surface.
  POINT Origin{0, 0};
  // The drawable area in surface pixels: disjoint rectangles inside the surface.
  std::vector<RECT> Clip;

  platform::BitmapObject* Bitmap = nullptr;
  platform::BrushObject* Brush = nullptr;
  platform::PenObject* Pen = nullptr;
  platform::FontObject* Font = nullptr;

  COLORREF TextColour = RGB(0, 0, 0);
  COLORREF BkColour = RGB(255, 255, 255);
  int BkMode = OPAQUE;
  int StretchMode = BLACKONWHITE;
  int MapMode = MM_TEXT;
  POINT Position{0, 0};

  // While BeginPaint's WM_ERASEBKGND runs, solid fills are held instead of drawn (surface
  // rectangles and colours): a paint that copies a picture over all of them spares drawing them,
  // and anything else that draws on or reads the surface draws them first, in their order, so
  // the pixels come out the same.
  bool Erasing = false;
  std::vector<std::pair<RECT, COLORREF>> HeldFills;
};

// Rectangle arithmetic of the drawing code (right and bottom exclusive).
inline bool RectEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
// The common part of a and b in *out; false (and *out untouched) when they do not overlap.
inline bool Intersect(const RECT& a, const RECT& b, RECT* out) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) return false;
  *out = r;
  return true;
}
// r moved by (dx, dy); coordinates stay within +-2^30, so far-off rectangles cannot overflow.
inline RECT Offset(RECT r, int dx, int dy) {
  auto at = [](long long v) {
    const long long limit = 1LL << 30;
    return static_cast<LONG>(v < -limit ? -limit : (v > limit ? limit : v));
  };
  return RECT{at(static_cast<long long>(r.left) + dx), at(static_cast<long long>(r.top) + dy),
              at(static_cast<long long>(r.right) + dx), at(static_cast<long long>(r.bottom) + dy)};
}
// The bounding box of the clip in the context's own coordinates (empty when nothing is
// drawable).
RECT ClipBounds(const DeviceContext& dc);

// The context a live handle names; nullptr for any other value.
DeviceContext* AsDC(HDC hdc);
// A context over surface (referenced, not taken), origin and clip in surface pixels. The
// clip is cut to the surface.
HDC MakeSurfaceDC(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& clip);

// Readies dc to be drawn into: the fills held for its surface are drawn, and a shared picture
// selected into it becomes the bitmap's own.
void PrepareToDraw(DeviceContext& dc);
// Draws every fill that a context holds for surface (see DeviceContext::HeldFills): before the surface
// is read or drawn on.
void DrawHeldFills(cairo_surface_t* surface);
// Holds the fill of the logical rectangle r by an erasing context instead of drawing it.
void HoldFill(DeviceContext& dc, const RECT& r, COLORREF colour);
// Drops the fills dc holds that lie wholly inside surfaceRect, which a copy is about to cover.
void DropCoveredFills(DeviceContext& dc, const RECT& surfaceRect);

// Direct pixel access to a context's surface, for the aliased GDI drawing, which the context is
// readied for (PrepareToDraw). Construction flushes the surface; destruction marks it changed.
class PixelAccess {
 public:
  explicit PixelAccess(DeviceContext& dc);
  ~PixelAccess();
  PixelAccess(const PixelAccess&) = delete;
  PixelAccess& operator=(const PixelAccess&) = delete;

  std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(Data + y * Stride); }
  // Fills the surface rectangle r (already clipped) with an opaque colour.
  void Fill(const RECT& r, COLORREF colour) const;

 private:
  cairo_surface_t* Surface;
  unsigned char* Data;
  int Stride;
};

// Sets the n pixels from out on to pixel, four at a time: fills are most of what the aliased
// drawing does.
inline void FillPixels(std::uint32_t* out, long n, std::uint32_t pixel) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  const Four four = {pixel, pixel, pixel, pixel};
  long i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(out + i, &four, sizeof four);
  for (; i < n; ++i) out[i] = pixel;
}

// 0xFFRRGGBB for an opaque COLORREF, and back.
constexpr std::uint32_t OpaquePixel(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
COLORREF PixelColour(std::uint32_t pixel, cairo_format_t format);

// Calls fn(surfaceRect) for every part of the logical rectangle r inside the clip.
template <typename Fn>
void ForEachClipped(const DeviceContext& dc, RECT r, Fn fn) {
  r = Offset(r, dc.Origin.x, dc.Origin.y);
  for (const RECT& c : dc.Clip) {
    RECT part;
    if (Intersect(r, c, &part)) fn(part);
  }
}

// True when the surface pixel (x, y) lies inside the clip.
bool InClip(const DeviceContext& dc, int x, int y);

// The 32-bit pixel of dc's surface at surface point (x, y), which must lie on the surface (the
// held fills drawn first).
std::uint32_t ReadPixel(const DeviceContext& dc, int x, int y);

// A cairo context to draw on dc's surface (readied by PrepareToDraw), translated to dc's
// origin and clipped to its clip.
cairo_t* CreateCairo(DeviceContext& dc);

}  // namespace platform
