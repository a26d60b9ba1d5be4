// The X11 display backend: one X window per top-level window, showing its backing image;
// X input becomes the layer's input events. Chosen in one place, ChooseDisplay.
#pragma once

#include <memory>

#include "platform/display.h"

namespace platform {

// An X11 backend on the display `name` (nullptr: $DISPLAY), or nullptr when no X server
// answers there. With `shareMemory` the pixels reach a server on this machine through shared
// memory where it offers the MIT-SHM extension; without, and for any other server, they go in
// the connection's requests.
std::unique_ptr<DisplayBackend> OpenX11Display(const char* name = nullptr, bool shareMemory = true);

// True when `backend` is an X11 backend whose pixels go through shared memory.
bool PresentsThroughSharedMemory(const DisplayBackend& backend);

// The program's choice of display, made once before the first window: X11 when $DISPLAY
// is set and its server answers, else the headless backend stays. Returns true for X11.
// GetDeviceCaps(LOGPIXELSX) then reports the X server's DPI (GetDpi).
bool ChooseDisplay();

}  // namespace platform
