// What a window shows at one moment: its pixels read once from its top-level's image, then
// looked at as often as a test likes. A test that checks many pixels takes one snapshot per look
// instead of reading the window for every pixel, which copies the whole window each time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/dc.h"
#include "platform/paint.h"
#include "platform/winuser.h"
#include "test_support/test_seams.h"

namespace platform::test {

class WindowSnapshot {
 public:
  // The window's rectangle, non-client area included, as far as it lies on its top-level.
  explicit WindowSnapshot(HWND window) {
    if (!platform::ReadWindowPixels(window, &Data, &PixelWidth, &PixelHeight)) return;
    const RECT own = WindowRect(window);
    const RECT top = WindowRect(GetAncestor(window, GA_ROOT));
    Origin = POINT{std::max(own.left, top.left), std::max(own.top, top.top)};
    const RECT client = ClientRectOnScreen(window);
    Client = POINT{client.left - Origin.x, client.top - Origin.y};
  }

  // Nothing to show: not a window, or one never painted.
  bool Empty() const { return Data.empty(); }
  int Width() const { return PixelWidth; }
  int Height() const { return PixelHeight; }
  // 0xAARRGGBB values, row by row.
  const std::vector<std::uint32_t>& Pixels() const { return Data; }

  // A point of the window's rectangle as 0xAARRGGBB (0 outside it) and as a colour (CLR_INVALID
  // outside it).
  std::uint32_t Argb(int x, int y) const {
    if (x < 0 || y < 0 || x >= PixelWidth || y >= PixelHeight) return 0;
    return Data[static_cast<std::size_t>(y) * PixelWidth + x];
  }
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= PixelWidth || y >= PixelHeight) return CLR_INVALID;
    const std::uint32_t v = Data[static_cast<std::size_t>(y) * PixelWidth + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // A client point of the window, or of a window inside it.
  COLORREF AtClient(int x, int y) const { return At(Client.x + x, Client.y + y); }
  COLORREF AtClient(HWND inner, int x, int y) const {
    const RECT client = ClientRectOnScreen(inner);
    return At(client.left + x - Origin.x, client.top + y - Origin.y);
  }

 private:
  std::vector<std::uint32_t> Data;
  int PixelWidth = 0;
  int PixelHeight = 0;
  // Where pixel 0, 0 stands on the screen, and where the window's client area starts in the pixels.
  POINT Origin{0, 0};
  POINT Client{0, 0};
};

}  // namespace platform::test
