// A window's pixels as a PNG file, for snapshots a person can open.
#include <cairo.h>

#include <vector>

#include "platform/paint.h"

namespace platform {

// Reads a window's pixels, copies them row by row into a cairo image and writes that as a PNG; an
// unreadable or empty window, or a failed write, gives false.
bool SaveWindowPng(HWND hwnd, const char* path) {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  if (!path || !ReadWindowPixels(hwnd, &pixels, &w, &h) || w <= 0 || h <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Rows start a stride apart, which cairo chooses and which may exceed w * 4 bytes.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) row[x] = pixels[static_cast<size_t>(y) * w + x] | 0xFF000000u;
  }
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace platform
