// The skin painter: makes the program's bitmap, PNG and icon resources by id. Every id
// belongs to one DPI class (or serves all classes) and gets the pixel size the program
// lays its controls out by (skin/skin_table.h). The pictures are drawn as vector
// geometry at that size, once, and kept for the run.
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
