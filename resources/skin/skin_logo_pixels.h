// The logo's pictures as the build rendered them (skin_store_logos writes the definitions):
// premultiplied ARGB32 pixels, row after row, as runs of equal pixels.
#pragma once

#include <cstdint>
#include <span>

#include "skin/skin_table.h"

namespace veltra::skin {

struct StoredPicture {
  int Id;  // the bitmap resource id, or kIconId
  veltra::skin::Size Size;
  // Pairs of a count and the pixel repeated that many times.
  std::span<const std::uint32_t> Runs;
};

// The pictures of every family of look kLogo or kStartLogo, one per bitmap id.
std::span<const StoredPicture> StoredLogoPictures();
const StoredPicture& StoredIcon();

}  // namespace veltra::skin
