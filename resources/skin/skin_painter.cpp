// Renders each picture of the table once, at its class size, and keeps it for the run.
#include "skin/skin_painter.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>

#include "skin/skin_table.h"
#include "skin_art.h"

namespace veltra::skin {
namespace {

// Cairo's premultiplied pixels as straight-alpha 0xAARRGGBB.
platform::ImageData ToImage(cairo_surface_t* s) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  platform::ImageData image{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x], a = p >> 24;
      // Undoes the premultiplication with rounding: alpha 128 and colour 64 give (64 * 255 + 64) /
      // 128 = 128. Zero alpha gives 0 and avoids a division by zero.
      auto un = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
      image.Pixels[static_cast<size_t>(y) * w + x] =
          (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
  return image;
}

// The caller owns the returned surface and must destroy it; destroying the context leaves the
// surface alive.
template <typename Draw>
cairo_surface_t* Render(Size size, Draw draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.Width, size.Height);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  return s;
}

// One lock guards all three caches. As a function's static it is built on first use, whatever the
// start-up order.
std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

const platform::ImageData* PaintBitmap(int id) {
  const Picture p = FindBitmap(id);
  // Unknown ids leave before the cache is touched, so they add no empty slots.
  if (!p.Family) return nullptr;
  static std::map<int, std::unique_ptr<platform::ImageData>> cache;
  // Held while drawing too, so threads asking for the same picture wait and it is drawn once.
  std::lock_guard hold(CacheLock());
  auto& slot = cache[id];
  if (!slot) {
    cairo_surface_t* s = Render(p.Size, [&](cairo_t* cr) { DrawPicture(cr, *p.Family, p.DpiClass, p.Size); });
    slot = std::make_unique<platform::ImageData>(ToImage(s));
    cairo_surface_destroy(s);
  }
  // The pointer stays valid for later calls, since entries are never erased and the map owns each
  // image through its own pointer.
  return slot.get();
}

const std::vector<std::uint8_t>* PaintPng(int id) {
  const Picture p = FindPng(id);
  if (!p.Family) return nullptr;
  static std::map<int, std::unique_ptr<std::vector<std::uint8_t>>> cache;
  std::lock_guard hold(CacheLock());
  auto& slot = cache[id];
  if (!slot) {
    cairo_surface_t* s = Render(p.Size, [&](cairo_t* cr) { DrawPicture(cr, *p.Family, p.DpiClass, p.Size); });
    slot = std::make_unique<std::vector<std::uint8_t>>();
    // Cairo delivers the PNG in pieces, so the callback appends each one to the slot's vector.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
          auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
          out->insert(out->end(), data, data + length);
          return CAIRO_STATUS_SUCCESS;
        },
        slot.get());
    cairo_surface_destroy(s);
  }
  return slot.get();
}

const platform::ImageData* PaintIcon(int id) {
  // There is one icon in one size, so a single pointer serves as its cache.
  if (id != kIconId) return nullptr;
  static std::unique_ptr<platform::ImageData> icon;
  std::lock_guard hold(CacheLock());
  if (!icon) {
    cairo_surface_t* s = Render(kIconSize, [](cairo_t* cr) { DrawIcon(cr); });
    icon = std::make_unique<platform::ImageData>(ToImage(s));
    cairo_surface_destroy(s);
  }
  return icon.get();
}

}  // namespace veltra::skin
