// The screen DPI setting behind GetDeviceCaps(LOGPIXELSX / LOGPIXELSY).
#include "platform/screen_dpi.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> dpiX{96};
std::atomic<int> dpiY{96};
}  // namespace

void SetScreenDpi(int x, int y) {
  if (x > 0) dpiX = x;
  if (y > 0) dpiY = y;
}
int ScreenDpiX() {
  return dpiX;
}
int ScreenDpiY() {
  return dpiY;
}
}  // namespace platform
