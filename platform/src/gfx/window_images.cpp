// The backing images of top-level windows: Cairo image surfaces, their memory kept between
// windows.
#include "platform/window_images.h"
#include "platform/paint.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The memory of the images of closed windows, kept for the next windows. An image from 8 MiB on
// (a dialog or the main window at the larger DPI classes) is a block mapped of its own (the
// layer sets glibc's threshold so, in the core module) that goes back to the system when freed, and touching
// its pages again costs more than the window's paint: a dialog opened again at class 4 took 15-20 ms longer.
// Two blocks are kept, the last whose windows went; a window resized once its image is made keeps its block
// when the new image fits in it, and gives it back otherwise.
struct ImageMemory {
  unsigned char* Pixels;
  std::size_t Bytes;
  enum { kKeep, kMoved, kRelease } Fate = kKeep;  // kMoved: handed on to the window's next image
};
constexpr std::size_t kKeptImageBytes = 8 << 20;
constexpr std::size_t kKeptImages = 2;
const cairo_user_data_key_t kMemoryKey{};

struct KeptImages {
  std::mutex Lock;
  std::vector<ImageMemory> Blocks;  // the last kept at the back
};
// Never destroyed: a window's image may go while the program ends.
KeptImages& Kept() {
  static auto* kept = new KeptImages;
  return *kept;
}

// Called by cairo when an image made here goes.
void Keep(void* data) {
  std::unique_ptr<ImageMemory> memory(static_cast<ImageMemory*>(data));
  if (memory->Fate == ImageMemory::kMoved) return;
  if (memory->Fate == ImageMemory::kRelease) return std::free(memory->Pixels);
  KeptImages& kept = Kept();
  std::lock_guard hold(kept.Lock);
  if (kept.Blocks.size() == kKeptImages) {
    std::free(kept.Blocks.front().Pixels);
    kept.Blocks.erase(kept.Blocks.begin());
  }
  kept.Blocks.push_back(*memory);
}

// A kept block of at least `bytes`, and not so much larger that it would waste it.
ImageMemory TakeKept(std::size_t bytes) {
  KeptImages& kept = Kept();
  std::lock_guard hold(kept.Lock);
  for (auto it = kept.Blocks.rbegin(); it != kept.Blocks.rend(); ++it) {
    if (it->Bytes < bytes || it->Bytes > bytes + bytes / 4) continue;
    ImageMemory memory = *it;
    kept.Blocks.erase(std::next(it).base());
    return memory;
  }
  return ImageMemory{nullptr, 0};
}

// An image over `memory`, which goes back to the kept blocks with it.
cairo_surface_t* ImageOver(const ImageMemory& memory, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      memory.Pixels, CAIRO_FORMAT_ARGB32, w, h, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w));
  auto owner = std::make_unique<ImageMemory>(memory);
  if (cairo_surface_set_user_data(s, &kMemoryKey, owner.get(), Keep) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    std::free(memory.Pixels);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  owner.release();
  return s;
}

std::size_t ImageBytes(int w, int h) {
  return static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) * h;
}

// A window's image: clear, as cairo makes one, in a kept block where one fits.
cairo_surface_t* NewWindowImage(int w, int h) {
  const std::size_t bytes = ImageBytes(w, h);
  if (bytes < kKeptImageBytes) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  ImageMemory memory = TakeKept(bytes);
  if (memory.Pixels) {
    std::memset(memory.Pixels, 0, bytes);
  } else {
    memory = ImageMemory{static_cast<unsigned char*>(std::calloc(bytes, 1)), bytes};
    if (!memory.Pixels) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  return ImageOver(memory, w, h);
}

// The image `old` resized to w x h in its own block, its pixels where they were and the rest
// clear, as drawing it onto a new clear image gives; nullptr when it does not fit there or is
// in use elsewhere.
cairo_surface_t* ResizedInPlace(cairo_surface_t* old, int w, int h) {
  auto* memory = static_cast<ImageMemory*>(cairo_surface_get_user_data(old, &kMemoryKey));
  if (!memory || memory->Bytes < ImageBytes(w, h) || cairo_surface_get_reference_count(old) != 1)
    return nullptr;
  cairo_surface_flush(old);
  const int oldStride = cairo_image_surface_get_stride(old), oldW = cairo_image_surface_get_width(old);
  const int oldH = cairo_image_surface_get_height(old);
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  const int rows = std::min(oldH, h);
  const std::size_t rowBytes = static_cast<std::size_t>(std::min(oldW, w)) * 4;
  unsigned char* pixels = memory->Pixels;
  // Rows move towards the start of the block when the stride shrinks and towards its end when
  // it grows: taken in that order no row is written over before it moved.
  auto move = [&](int y) {
    std::memmove(pixels + static_cast<std::size_t>(y) * stride,
                 pixels + static_cast<std::size_t>(y) * oldStride, rowBytes);
    std::memset(pixels + static_cast<std::size_t>(y) * stride + rowBytes, 0,
                static_cast<std::size_t>(stride) - rowBytes);
  };
  if (stride <= oldStride)
    for (int y = 0; y < rows; ++y) move(y);
  else
    for (int y = rows - 1; y >= 0; --y) move(y);
  std::memset(pixels + static_cast<std::size_t>(rows) * stride, 0,
              static_cast<std::size_t>(h - rows) * stride);
  const ImageMemory block{memory->Pixels, memory->Bytes};
  memory->Fate = ImageMemory::kMoved;
  cairo_surface_destroy(old);
  return ImageOver(block, w, h);
}

class CairoWindowImages : public WindowImages {
 public:
  _cairo_surface* Resized(_cairo_surface* old, int width, int height) override {
    if (old && cairo_image_surface_get_width(old) == width && cairo_image_surface_get_height(old) == height)
      return old;
    if (old)
      if (cairo_surface_t* inPlace = ResizedInPlace(old, width, height)) return inPlace;
    cairo_surface_t* image = NewWindowImage(width, height);
    if (old) {
      cairo_t* cr = cairo_create(image);
      cairo_set_source_surface(cr, old, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      if (auto* memory = static_cast<ImageMemory*>(cairo_surface_get_user_data(old, &kMemoryKey)))
        memory->Fate = ImageMemory::kRelease;
      cairo_surface_destroy(old);
    }
    return image;
  }

  void Destroy(_cairo_surface* image) override { cairo_surface_destroy(image); }

  void Fill(_cairo_surface* image, const std::vector<RECT>& rects, COLORREF color) override {
    cairo_t* cr = cairo_create(image);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    for (const RECT& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_destroy(cr);
  }

  ImageView Pixels(_cairo_surface* image) override {
    cairo_surface_flush(image);
    return ImageView{reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image)),
                     cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                     cairo_image_surface_get_stride(image)};
  }
};

}  // namespace

bool SaveWindowPng(HWND hwnd, const char* path) {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  if (!ReadWindowPixels(hwnd, &pixels, &w, &h) || w <= 0 || h <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    std::copy(pixels.begin() + static_cast<size_t>(y) * w, pixels.begin() + static_cast<size_t>(y + 1) * w,
              reinterpret_cast<std::uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace platform

// Referenced by the module's link option, so that every program that links the module draws its
// windows into images made here.
extern "C" void platform_gfx_make_window_images() {
  // Never destroyed: a window's image may go while the program ends.
  static auto* images = new platform::CairoWindowImages;
  platform::SetWindowImages(images);
}

namespace {
[[maybe_unused]] const bool Installed = (platform_gfx_make_window_images(), true);
}  // namespace
