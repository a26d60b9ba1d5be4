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
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

struct ResourceImageSource {
  // The bitmap resource id, or nullptr. The image must stay valid for the whole run.
  std::function<const ImageData*(int id)> Bitmap;
  // The bytes of the "PNG" resource id (a PNG file), or nullptr; valid for the whole run.
  std::function<const std::vector<std::uint8_t>*(int id)> Png;
  // The icon resource id, or nullptr; valid for the whole run.
  std::function<const ImageData*(int id)> Icon;
};

void SetResourceImageSource(ResourceImageSource source);
const ImageData* FindBitmapResource(int id);
const std::vector<std::uint8_t>* FindPngResource(int id);
const ImageData* FindIconResource(int id);

}  // namespace platform
