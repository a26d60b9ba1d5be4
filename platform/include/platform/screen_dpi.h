// The screen's DPI as GetDeviceCaps(LOGPIXELSX / LOGPIXELSY) reports it. The X11 display
// sets it from the X server; headless runs keep the default 96 or set it, so tests can
// choose any DPI class.
#pragma once

namespace platform {
void SetScreenDpi(int dpiX, int dpiY);
int ScreenDpiX();
int ScreenDpiY();
}  // namespace platform
