// Conversion of straight-alpha images to Cairo image surfaces.
#pragma once

#include <cairo.h>

#include "platform/resource_images.h"

namespace platform {
// A new ARGB32 surface (premultiplied) holding image; nullptr for an empty image.
cairo_surface_t* SurfaceFromImage(const ImageData& image);
}  // namespace platform
