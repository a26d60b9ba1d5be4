// A memory device context over a small bitmap, for pixel tests.
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/dc.h"

class PixelCanvas {
 public:
  PixelCanvas(int w, int h, COLORREF background) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, w, h);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(background);
    FillRect(dc_, &all, b);
    DeleteObject(b);
  }
  ~PixelCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // One character per pixel: '#' where the pixel has colour ink, '.' elsewhere.
  std::string Mask(COLORREF ink) const {
    std::string s;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) s += at(x, y) == ink ? '#' : '.';
      s += '\n';
    }
    return s;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};
