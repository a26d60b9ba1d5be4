// Saves a rectangle of an X server's screen as a PNG file: what a person would see there.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <string>

inline bool SaveScreenPng(Display* probe, int left, int top, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  XImage* shot = XGetImage(probe, DefaultRootWindow(probe), left, top, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!shot) return false;
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  auto* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
          static_cast<std::uint32_t>(XGetPixel(shot, x, y));
  cairo_surface_mark_dirty(png);
  const bool ok = cairo_surface_write_to_png(png, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(png);
  XDestroyImage(shot);
  return ok;
}

// The same for a rectangle with left, top, right and bottom (a RECT), right and bottom outside it.
template <class Rect>
bool SaveScreenPng(Display* probe, const Rect& r, const std::string& path) {
  return SaveScreenPng(probe, r.left, r.top, r.right - r.left, r.bottom - r.top, path);
}
