// The logo's pictures drawn from their SVG source (art/logo.svg) with librsvg. The build
// draws them once and the program paints the pixels it stored, so the program loads neither
// librsvg nor the libraries it brings with it.
#pragma once

#include <cairo.h>

#include "skin/skin_table.h"

namespace veltra::skin {

// Draws the picture of a family of look kLogo or kStartLogo onto `cr`, whose surface is
// exactly `size`, with the ground every picture starts from.
void RenderLogoPicture(cairo_t* cr, const Family& family, int dpiClass, Size size);
// Draws the application icon (the logo's emblem on a clear ground) onto `cr`.
void RenderIcon(cairo_t* cr, Size size);

}  // namespace veltra::skin
