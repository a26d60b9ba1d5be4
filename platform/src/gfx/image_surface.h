// Resource images as Cairo image surfaces.
#pragma once

#include <cairo.h>

#include "platform/resource_images.h"

namespace platform {
// A new ARGB32 surface (premultiplied) holding image; nullptr for an empty image.
cairo_surface_t* SurfaceFromImage(const ImageData& image);

// The picture of a resource image, ready to draw, shared by every bitmap loaded from it (a new
// reference for the caller; nullptr for an empty image). An opaque image is drawn from its own
// pixels, which its source keeps (straight and premultiplied alpha are then the same); any other
// is converted at its first load. Nobody draws into the shared surface: a bitmap that is drawn
// into takes a copy of its own first (BitmapObject::TakeOwnCopy).
cairo_surface_t* SharedSurfaceOf(const ImageData& image);
// Lets the shared pictures go: the resource source changed, and its images may go with it.
void ForgetSharedSurfaces();
}  // namespace platform
