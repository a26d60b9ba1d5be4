// A memory device context over a small bitmap, for pixel tests.
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/dc.h"

// The ground of the canvases that start black.
constexpr COLORREF kGround = RGB(0, 0, 0);

class PixelCanvas {
 public:
  PixelCanvas(int w, int h, COLORREF background) : W(w), H(h) {
    MemoryDc = CreateCompatibleDC(nullptr);
    Bitmap = CreateCompatibleBitmap(MemoryDc, w, h);
    Old = SelectObject(MemoryDc, Bitmap);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(background);
    FillRect(MemoryDc, &all, b);
    DeleteObject(b);
  }
  ~PixelCanvas() {
    SelectObject(MemoryDc, Old);
    DeleteObject(Bitmap);
    DeleteDC(MemoryDc);
  }
  HDC Dc() const { return MemoryDc; }
  COLORREF At(int x, int y) const { return GetPixel(MemoryDc, x, y); }
  // One character per pixel: '#' where the pixel has colour ink, '.' elsewhere.
  std::string Mask(COLORREF ink) const {
    std::string s;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) s += At(x, y) == ink ? '#' : '.';
      s += '\n';
    }
    return s;
  }

 private:
  int W, H;
  HDC MemoryDc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};
