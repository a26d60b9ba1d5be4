// The skin painter: makes the program's bitmap, PNG and icon resources by id. Every id
// belongs to one DPI class (or serves all classes) and gets the pixel size the program
// lays its controls out by. The pictures are neutral placeholders: a solid colour that
// tells the picture's role and state apart, with a one-pixel frame; the drop-button PNGs
// are a light arrow on a transparent ground. Pictures are made once and cached.
//
// Linking veltra_skin installs the painter as the platform's resource source
// (platform/resource_images.h) before main runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resource_images.h"

namespace veltra::skin {

// The picture of bitmap resource id, or nullptr when the program has no such bitmap.
const platform::ImageData* PaintBitmap(int id);
// The bytes (a PNG file) of "PNG" resource id, or nullptr.
const std::vector<std::uint8_t>* PaintPng(int id);
// The picture of icon resource id (128, the application icon), or nullptr.
const platform::ImageData* PaintIcon(int id);

}  // namespace veltra::skin
