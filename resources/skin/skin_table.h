// What each resource id of the skin is: its pixel size and its placeholder colour.
#pragma once

#include <cstdint>

namespace veltra::skin {

struct PictureSpec {
  int width;
  int height;
  std::uint32_t fill;  // 0xRRGGBB
};

// The bitmap resource id, or nullptr.
const PictureSpec* FindBitmapSpec(int id);
// The drop-button PNG resource id, or nullptr.
const PictureSpec* FindPngSpec(int id);
// The icon resource id, or nullptr.
const PictureSpec* FindIconSpec(int id);

}  // namespace veltra::skin
