// Painting and caching of the placeholder pictures.
#include "skin/skin_painter.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>

#include "skin_table.h"

namespace veltra::skin {
namespace {

std::uint32_t Lighter(std::uint32_t rgb) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t c = (rgb >> shift) & 0xFF;
    c = c + 0x40 > 0xFF ? 0xFF : c + 0x40;
    out |= c << shift;
  }
  return out;
}

// A solid picture with a one-pixel frame in a lighter shade.
std::unique_ptr<platform::ImageData> Framed(const PictureSpec& spec) {
  auto image = std::make_unique<platform::ImageData>();
  image->width = spec.width;
  image->height = spec.height;
  image->pixels.assign(static_cast<size_t>(spec.width) * spec.height, 0xFF000000u | spec.fill);
  const std::uint32_t frame = 0xFF000000u | Lighter(spec.fill);
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      if (x == 0 || y == 0 || x == spec.width - 1 || y == spec.height - 1) {
        image->pixels[static_cast<size_t>(y) * spec.width + x] = frame;
      }
    }
  }
  return image;
}

// A downward arrow in the picture's colour on a transparent ground, as a PNG file.
std::unique_ptr<std::vector<std::uint8_t>> ArrowPng(const PictureSpec& spec) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(s);
  const double w = spec.width, h = spec.height, side = (w < h ? w : h) * 0.5;
  cairo_move_to(cr, (w - side) / 2, (h - side / 2) / 2);
  cairo_line_to(cr, (w + side) / 2, (h - side / 2) / 2);
  cairo_line_to(cr, w / 2, (h + side / 2) / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, ((spec.fill >> 16) & 0xFF) / 255.0, ((spec.fill >> 8) & 0xFF) / 255.0,
                       (spec.fill & 0xFF) / 255.0);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto bytes = std::make_unique<std::vector<std::uint8_t>>();
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      bytes.get());
  cairo_surface_destroy(s);
  return bytes;
}

template <typename T, typename Make>
const T* Cached(std::map<int, std::unique_ptr<T>>& cache, int id, const PictureSpec* spec, Make make) {
  if (!spec) return nullptr;
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  auto& slot = cache[id];
  if (!slot) slot = make(*spec);
  return slot.get();
}

}  // namespace

const platform::ImageData* PaintBitmap(int id) {
  static std::map<int, std::unique_ptr<platform::ImageData>> cache;
  return Cached(cache, id, FindBitmapSpec(id), Framed);
}

const std::vector<std::uint8_t>* PaintPng(int id) {
  static std::map<int, std::unique_ptr<std::vector<std::uint8_t>>> cache;
  return Cached(cache, id, FindPngSpec(id), ArrowPng);
}

const platform::ImageData* PaintIcon(int id) {
  static std::map<int, std::unique_ptr<platform::ImageData>> cache;
  return Cached(cache, id, FindIconSpec(id), Framed);
}

}  // namespace veltra::skin
