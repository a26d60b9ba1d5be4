// Straight-alpha images to premultiplied Cairo surfaces, and the shared pictures of resources.
#include "image_surface.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

bool Valid(const ImageData& image) {
  return image.Width > 0 && image.Height > 0 &&
         image.Pixels.size() == static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
}

std::mutex& SharedLock() {
  static std::mutex lock;
  return lock;
}
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
// The table's own reference to a shared picture, let go with its entry: when the source changes,
// and at the end of the run, when the table itself goes (bitmaps still alive keep theirs).
using HeldSurface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// By the image's address: a source's images stay where they are while it is installed.
std::map<const ImageData*, HeldSurface>& Shared() {
  static std::map<const ImageData*, HeldSurface> shared;
  return shared;
}

}  // namespace

cairo_surface_t* SurfaceFromImage(const ImageData& image) {
  if (!Valid(image)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.Height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image.Width; ++x) {
      std::uint32_t p = image.Pixels[static_cast<size_t>(y) * image.Width + x];
      std::uint32_t a = p >> 24;
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

cairo_surface_t* SharedSurfaceOf(const ImageData& image) {
  if (!Valid(image)) return nullptr;
  std::lock_guard<std::mutex> hold(SharedLock());
  HeldSurface& surface = Shared()[&image];
  if (!surface) {
    const bool opaque = std::all_of(image.Pixels.begin(), image.Pixels.end(),
                                    [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    surface.reset(opaque
                      ? cairo_image_surface_create_for_data(
                            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.Pixels.data())),
                            CAIRO_FORMAT_ARGB32, image.Width, image.Height, image.Width * 4)
                      : SurfaceFromImage(image));
  }
  return cairo_surface_reference(surface.get());
}

void ForgetSharedSurfaces() {
  std::lock_guard<std::mutex> hold(SharedLock());
  Shared().clear();
}

}  // namespace platform
