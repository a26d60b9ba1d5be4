// The X11 display backend: one X window per top-level window, showing its backing image;
// X input becomes the layer's input events. Chosen in one place, ChooseDisplay.
#pragma once

#include <memory>

#include "platform/display.h"

namespace platform {

// An X11 backend on the display `name` (nullptr: $DISPLAY), or nullptr when no X server
// answers there.
std::unique_ptr<DisplayBackend> OpenX11Display(const char* name = nullptr);

// The program's choice of display, made once before the first window: X11 when $DISPLAY
// is set and its server answers, else the headless backend stays. Returns true for X11.
// GetDeviceCaps(LOGPIXELSX) then reports the X server's DPI (GetDpi).
bool ChooseDisplay();

}  // namespace platform
