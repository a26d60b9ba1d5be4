// BitBlt and StretchBlt: pixel copies between contexts, nearest-neighbour when stretched.
#include <algorithm>
#include <cstring>
#include <vector>

#include "device_context.h"

using platform::AsDC;
using platform::DeviceContext;

namespace {

// The source pixel column (or row) for destination offset d of n, mapping n onto m source
// pixels by pixel centres.
long long SourceIndex(int d, int n, int m) {
  return ((2LL * d + 1) * m) / (2LL * n);
}

// A copy without scaling between two contexts: each row of the target's visible parts is
// taken straight from the source's row, pixels outside the source surface reading as black.
BOOL CopyUnscaled(DeviceContext& d, DeviceContext& s, const RECT& target, int x, int y, int xs, int ys) {
  cairo_surface_flush(s.Surface);
  const unsigned char* sdata = cairo_image_surface_get_data(s.Surface);
  const int sstride = cairo_image_surface_get_stride(s.Surface);
  const int sw = cairo_image_surface_get_width(s.Surface);
  const int sh = cairo_image_surface_get_height(s.Surface);
  const std::uint32_t alpha =
      cairo_image_surface_get_format(s.Surface) == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
  // Device pixel (dx, dy) of the target reads source pixel (dx + shiftX, dy + shiftY).
  const long long shiftX = static_cast<long long>(xs) + s.Origin.x - x - d.Origin.x;
  const long long shiftY = static_cast<long long>(ys) + s.Origin.y - y - d.Origin.y;
  platform::PixelAccess px(d);
  // Two contexts over one surface copy pixel by pixel, in the order they always did.
  const bool sameSurface = s.Surface == d.Surface;
  platform::ForEachClipped(d, target, [&](const RECT& part) {
    for (int dy = part.top; dy < part.bottom; ++dy) {
      std::uint32_t* out = px.Row(dy);
      const long long sy = dy + shiftY;
      const auto* line =
          sy >= 0 && sy < sh ? reinterpret_cast<const std::uint32_t*>(sdata + sy * sstride) : nullptr;
      // The columns whose source lies on the surface, and the black ones either side.
      const long long from = std::clamp<long long>(-shiftX, part.left, part.right);
      const long long to = std::clamp<long long>(sw - shiftX, from, part.right);
      const int a = line ? static_cast<int>(from) : part.right, b = line ? static_cast<int>(to) : part.right;
      platform::FillPixels(out + part.left, a - part.left, 0xFF000000u);
      if (alpha == 0 && !sameSurface) {
        // The row as it stands: one block copy, which the library does many pixels at a time.
        if (b > a)
          std::memcpy(out + a, line + a + shiftX, static_cast<size_t>(b - a) * sizeof(std::uint32_t));
      } else {
        for (int dx = a; dx < b; ++dx) out[dx] = line[dx + shiftX] | alpha;
      }
      platform::FillPixels(out + b, part.right - b, 0xFF000000u);
    }
  });
  return TRUE;
}

BOOL Copy(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  DeviceContext* d = AsDC(dest);
  DeviceContext* s = AsDC(src);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  if (w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;

  // Only the part of the target inside the clip is worked on, so a huge rectangle costs
  // no more than the visible pixels.
  auto edge = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
  };
  RECT target{x, y, edge(static_cast<long long>(x) + w), edge(static_cast<long long>(y) + h)};
  RECT visible{0, 0, 0, 0};
  bool any = false;
  platform::ForEachClipped(*d, target, [&](const RECT& part) {
    RECT logical = platform::Offset(part, -d->Origin.x, -d->Origin.y);
    if (!any) {
      visible = logical;
      any = true;
    } else {
      visible = RECT{std::min(visible.left, logical.left), std::min(visible.top, logical.top),
                     std::max(visible.right, logical.right), std::max(visible.bottom, logical.bottom)};
    }
  });
  if (!any) return TRUE;
  // A copy onto another surface overwrites every pixel it reaches: the fills an erase held there
  // need not be drawn first. The source is read as it stands, with what is held for it.
  if (s->Surface != d->Surface)
    platform::DropCoveredFills(*d, platform::Offset(target, d->Origin.x, d->Origin.y));
  platform::DrawHeldFills(s->Surface);
  const int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
  if (s != d && w == ws && h == hs) return CopyUnscaled(*d, *s, target, x, y, xs, ys);

  // Read the source first (it may be the destination itself); pixels outside the source
  // surface read as black.
  cairo_surface_flush(s->Surface);
  const unsigned char* sdata = cairo_image_surface_get_data(s->Surface);
  const int sstride = cairo_image_surface_get_stride(s->Surface);
  const int sw = cairo_image_surface_get_width(s->Surface);
  const int sh = cairo_image_surface_get_height(s->Surface);
  const bool sourceOpaque = cairo_image_surface_get_format(s->Surface) == CAIRO_FORMAT_RGB24;
  std::vector<long long> cols(vw), rows(vh);
  for (int i = 0; i < vw; ++i) cols[i] = xs + s->Origin.x + SourceIndex(visible.left - x + i, w, ws);
  for (int j = 0; j < vh; ++j) rows[j] = ys + s->Origin.y + SourceIndex(visible.top - y + j, h, hs);
  std::vector<std::uint32_t> block(static_cast<size_t>(vw) * vh, 0xFF000000u);
  for (int j = 0; j < vh; ++j) {
    if (rows[j] < 0 || rows[j] >= sh) continue;
    if (j > 0 && rows[j] == rows[j - 1]) {
      // A row stretched over several: the same pixels again.
      std::memcpy(&block[static_cast<size_t>(j) * vw], &block[static_cast<size_t>(j - 1) * vw],
                  static_cast<size_t>(vw) * sizeof(std::uint32_t));
      continue;
    }
    auto* line = reinterpret_cast<const std::uint32_t*>(sdata + rows[j] * sstride);
    for (int i = 0; i < vw; ++i) {
      if (cols[i] < 0 || cols[i] >= sw) continue;
      std::uint32_t p = line[cols[i]];
      block[static_cast<size_t>(j) * vw + i] = sourceOpaque ? (p | 0xFF000000u) : p;
    }
  }

  platform::PixelAccess px(*d);
  platform::ForEachClipped(*d, target, [&](const RECT& part) {
    for (int sy = part.top; sy < part.bottom; ++sy) {
      std::uint32_t* out = px.Row(sy);
      const std::uint32_t* in = &block[static_cast<size_t>(sy - d->Origin.y - visible.top) * vw];
      std::memcpy(out + part.left, in + (part.left - d->Origin.x - visible.left),
                  static_cast<size_t>(part.right - part.left) * sizeof(std::uint32_t));
    }
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  return Copy(dest, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  return Copy(dest, x, y, w, h, src, xs, ys, ws, hs, rop);
}
