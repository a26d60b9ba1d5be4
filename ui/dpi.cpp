/*
 * Reads a window's horizontal DPI into ScreenDpiX, which ScaleDpi then applies; until
 * ReadScreenDpi has run it is 0, and so is every scaled size.
 */
#include "ui/dpi.h"

#include "platform/dc.h"
#include "platform/paint_dc.h"

int ScreenDpiX = 0;

namespace {
constexpr int kDefaultDpi = 96;
}  // namespace

void ReadScreenDpi(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) {
    ScreenDpiX = kDefaultDpi;
    return;
  }
  ScreenDpiX = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(window, dc);
}

int DPI_CLASS(int dpi) {
  if (dpi < 110) return 0;
  if (dpi < 132) return 1;
  if (dpi < 158) return 2;
  if (dpi < 188) return 3;
  return 4;
}

// The division drops the fraction: 5 at 120 DPI gives 600 / 96 = 6.
int ScaleDpi(int v) {
  return v * ScreenDpiX / kDefaultDpi;
}
