// Installs the skin painter as the platform's source of bitmap, PNG and icon resources
// while the program starts.
#include "skin/skin_painter.h"

namespace {

bool Install() {
  platform::SetResourceImageSource(platform::ResourceImageSource{
      veltra::skin::PaintBitmap, veltra::skin::PaintPng, veltra::skin::PaintIcon});
  return true;
}

const bool Installed = Install();

}  // namespace
