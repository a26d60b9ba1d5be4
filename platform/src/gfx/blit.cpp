// BitBlt and StretchBlt: pixel copies between contexts, nearest-neighbour when stretched.
#include <vector>

#include "device_context.h"

using platform::AsDC;
using platform::DeviceContext;

namespace {

// The source pixel column (or row) for destination offset d of n, mapping n onto m source
// pixels by pixel centres.
int SourceIndex(int d, int n, int m) {
  return static_cast<int>((static_cast<long long>(2 * d + 1) * m) / (2LL * n));
}

BOOL Copy(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  DeviceContext* d = AsDC(dest);
  DeviceContext* s = AsDC(src);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  if (w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;

  // Read the source first (it may be the destination itself); pixels outside the source
  // surface read as black.
  cairo_surface_flush(s->surface);
  const unsigned char* sdata = cairo_image_surface_get_data(s->surface);
  const int sstride = cairo_image_surface_get_stride(s->surface);
  const int sw = cairo_image_surface_get_width(s->surface);
  const int sh = cairo_image_surface_get_height(s->surface);
  const bool sourceOpaque = cairo_image_surface_get_format(s->surface) == CAIRO_FORMAT_RGB24;
  std::vector<int> cols(w), rows(h);
  for (int i = 0; i < w; ++i) cols[i] = xs + s->origin.x + SourceIndex(i, w, ws);
  for (int j = 0; j < h; ++j) rows[j] = ys + s->origin.y + SourceIndex(j, h, hs);
  std::vector<std::uint32_t> block(static_cast<size_t>(w) * h, 0xFF000000u);
  for (int j = 0; j < h; ++j) {
    if (rows[j] < 0 || rows[j] >= sh) continue;
    auto* line = reinterpret_cast<const std::uint32_t*>(sdata + rows[j] * sstride);
    for (int i = 0; i < w; ++i) {
      if (cols[i] < 0 || cols[i] >= sw) continue;
      std::uint32_t p = line[cols[i]];
      block[static_cast<size_t>(j) * w + i] = sourceOpaque ? (p | 0xFF000000u) : p;
    }
  }

  platform::PixelAccess px(*d);
  platform::ForEachClipped(*d, RECT{x, y, x + w, y + h}, [&](const RECT& part) {
    for (int sy = part.top; sy < part.bottom; ++sy) {
      std::uint32_t* out = px.row(sy);
      const std::uint32_t* in = &block[static_cast<size_t>(sy - d->origin.y - y) * w];
      for (int sx = part.left; sx < part.right; ++sx) out[sx] = in[sx - d->origin.x - x];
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
