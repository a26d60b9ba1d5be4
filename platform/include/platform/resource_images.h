// Where bitmap, PNG and icon resources come from. The program installs one source (its
// skin painter) at start-up; until then every lookup finds nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// An image of width x height pixels, rows top to bottom, each pixel 0xAARRGGBB with
// straight (not premultiplied) alpha.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct ResourceImageSource {
  // The bitmap resource id, or nullptr. The image must stay valid for the whole run.
  std::function<const ImageData*(int id)> bitmap;
  // The bytes of the "PNG" resource id (a PNG file), or nullptr; valid for the whole run.
  std::function<const std::vector<std::uint8_t>*(int id)> png;
  // The icon resource id, or nullptr; valid for the whole run.
  std::function<const ImageData*(int id)> icon;
};

void SetResourceImageSource(ResourceImageSource source);
const ImageData* FindBitmapResource(int id);
const std::vector<std::uint8_t>* FindPngResource(int id);
const ImageData* FindIconResource(int id);

}  // namespace platform
