// Device contexts over a Cairo image surface, for the window layer (client and paint
// contexts over a window's backing image), snapshots and tests.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gdi.h"

namespace platform {
// A context whose (0, 0) is origin in surface (an ARGB32 or RGB24 image surface, which the
// context references), drawing only inside clip (surface pixels; cut to the surface). Free
// it with DeleteDC.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& clip);
// The image surface of a bitmap (owned by the bitmap), or nullptr for an unknown handle.
cairo_surface_t* BitmapSurface(HBITMAP bitmap);
// A bitmap made from a copy of an image surface.
HBITMAP BitmapFromSurface(cairo_surface_t* surface);
}  // namespace platform
