// Device contexts over any Cairo image surface (the window contexts are made this way
// over a window's backing image), for drawing and tests.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gdi.h"

namespace platform {
// A context whose (0, 0) is origin in surface (an ARGB32 or RGB24 image surface, which the
// context references), drawing only inside clip (surface pixels; cut to the surface). Free
// it with DeleteDC.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const std::vector<RECT>& clip);
}  // namespace platform
