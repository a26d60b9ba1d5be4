// The backing images of top-level windows, between the core module (which keeps one image per
// top-level window and asks for it when something draws on, reads or shows the window) and the
// gfx module (which makes them: Cairo image surfaces, ARGB32 premultiplied, as drawing needs).
//
// The gfx module puts its maker in place when a program links it. A program that links the core
// module without gfx (the link, the model and the fuzz targets over them) draws nothing: its
// windows have no image, no paint target and nothing to present, and it needs no drawing library.
#pragma once

#include "platform/display.h"
#include "platform/windef.h"

#include <vector>

struct _cairo_surface;

namespace platform {

class WindowImages {
 public:
  virtual ~WindowImages() = default;

  // An image of width x height: `old` itself when it has that size; else `old` (nullptr: none)
  // resized, its pixels where they were and the rest clear, or a new clear image. A new image
  // takes `old` over.
  virtual _cairo_surface* Resized(_cairo_surface* old, int width, int height) = 0;
  virtual void Destroy(_cairo_surface* image) = 0;
  // Fills the rectangles (image pixels) with a colour, replacing what was there.
  virtual void Fill(_cairo_surface* image, const std::vector<RECT>& rects, COLORREF color) = 0;
  // The image's pixels with everything drawn so far, valid until the image is next drawn on,
  // resized or destroyed.
  virtual ImageView Pixels(_cairo_surface* image) = 0;
};

// The maker of every window's image (nullptr: none; windows then have no image). Set once, before
// the first window draws, and kept while the program runs.
void SetWindowImages(WindowImages* images);

}  // namespace platform
