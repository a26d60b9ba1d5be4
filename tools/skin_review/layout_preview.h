// A preview of the main window as the skin dresses it: the background of a layout and DPI
// class with the pictures of its controls at their places, for judging the art together.
#pragma once

#include <filesystem>

// layout: 0 six outputs, 2 twelve. False when the file could not be written.
bool WriteLayoutPreview(int layout, int dpiClass, const std::filesystem::path& path);
