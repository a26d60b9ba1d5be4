// The skin's SVG sources (resources/skin/art), rendered with librsvg.
#pragma once

#include <cairo.h>

namespace veltra::skin {

// Renders the logo (or, emblemOnly, its emblem) into the rectangle, keeping its shape.
void RenderLogo(cairo_t* cr, double x, double y, double w, double h, bool emblemOnly);

}  // namespace veltra::skin
