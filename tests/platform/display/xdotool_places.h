// Where a window stands on a test's X server, in the words xdotool and import take it, and
// whether the tools of a test in the real window are there.
#pragma once

#include "test_support/test_seams.h"
#include "xvfb_server.h"

#include <cstdlib>
#include <string>

// "X Y" of the window's centre on the screen, for xdotool's mousemove.
inline std::string ScreenMiddle(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// "WxH+X+Y" of the window on the screen, for import's crop.
inline std::string ScreenCrop(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
         std::to_string(r.left) + "+" + std::to_string(r.top);
}

// Xvfb and xdotool are installed.
inline bool XvfbAndXdotool() {
  return XvfbServer::Available() && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}
