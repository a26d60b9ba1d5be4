// The installed source of bitmap, PNG and icon resources.
#include "platform/resource_images.h"

#include <mutex>

#include "image_surface.h"

namespace platform {
namespace {
// Keeps the installed resource source and looks up pictures by id through it. Each look-up copies
// the source under the lock and calls the copy after letting go, so a callback never runs with the
// lock held.
std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}
ResourceImageSource& Source() {
  static ResourceImageSource source;
  return source;
}
ResourceImageSource Current() {
  std::lock_guard<std::mutex> hold(SourceLock());
  return Source();
}
}  // namespace

void SetResourceImageSource(ResourceImageSource source) {
  {
    std::lock_guard<std::mutex> hold(SourceLock());
    Source() = std::move(source);
  }
  // Shared pictures are keyed by image address, which the new source's images might reuse.
  ForgetSharedSurfaces();
}

const ImageData* FindBitmapResource(int id) {
  ResourceImageSource s = Current();
  return s.Bitmap ? s.Bitmap(id) : nullptr;
}

const std::vector<std::uint8_t>* FindPngResource(int id) {
  ResourceImageSource s = Current();
  return s.Png ? s.Png(id) : nullptr;
}

const ImageData* FindIconResource(int id) {
  ResourceImageSource s = Current();
  return s.Icon ? s.Icon(id) : nullptr;
}
}  // namespace platform
