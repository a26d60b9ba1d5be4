// A window's erase and its paint: the fills of WM_ERASEBKGND wait for what the paint draws next,
// so that a paint that copies its picture over the whole client spares drawing them. Whatever
// the paint does, the window must end with the pixels that drawing the erase at once gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdiplus.h"
#include "platform/paint_dc.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "test_support/window_snapshot.h"
#include "window_pump.h"

namespace {

constexpr int W = 20, H = 10;
constexpr COLORREF kGround = RGB(0, 255, 0), kPicture = RGB(255, 0, 0), kMark = RGB(0, 0, 255),
                   kOld = RGB(90, 90, 90);

// What the window's next erase and paint do.
std::function<void(HDC)> EraseExtra;
std::function<void(HWND, HDC)> PaintCase;

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A picture of the picture colour copied onto (x, y, w, h) of dc.
void CopyPicture(HDC dc, int x, int y, int w, int h) {
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  Fill(memory, RECT{0, 0, w, h}, kPicture);
  BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

class ErasingProc : public platform::ClassProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      HDC dc = reinterpret_cast<HDC>(wParam);
      Fill(dc, RECT{0, 0, W, H}, kGround);
      if (EraseExtra) EraseExtra(dc);
      return TRUE;
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (PaintCase) PaintCase(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

// The window's pixels, one letter each: g ground, p picture, m mark, o old, ? other.
std::string Letters(HWND hwnd) {
  const platform::test::WindowSnapshot shown(hwnd);
  std::string s;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      const COLORREF c = shown.At(x, y);
      s += c == kGround ? 'g' : c == kPicture ? 'p' : c == kMark ? 'm' : c == kOld ? 'o' : '?';
    }
    s += '\n';
  }
  return s;
}

// Rows of the expected picture: `left` letters of one kind then the rest of another.
std::string Halves(char left, char right) {
  std::string row = std::string(W / 2, left) + std::string(W / 2, right) + "\n";
  std::string s;
  for (int y = 0; y < H; ++y) s += row;
  return s;
}

std::string With(std::string picture, int x, int y, char c) {
  picture[static_cast<size_t>(y) * (W + 1) + x] = c;
  return picture;
}

TEST(HeldErase, WhateverThePaintDoesTheWindowShowsTheEraseDrawnFirst) {
  struct Case {
    const char* Name;
    std::function<void(HDC)> Erase;
    std::function<void(HWND, HDC)> Paint;
    std::string Expected;
  };
  COLORREF read = 0;
  const Case kCases[] = {
      {"a picture over the whole client", nullptr, [](HWND, HDC dc) { CopyPicture(dc, 0, 0, W, H); },
       Halves('p', 'p')},
      {"a picture over the left half", nullptr, [](HWND, HDC dc) { CopyPicture(dc, 0, 0, W / 2, H); },
       Halves('p', 'g')},
      {"nothing painted", nullptr, nullptr, Halves('g', 'g')},
      {"a pixel read, then the picture over all", nullptr,
       [&read](HWND, HDC dc) {
         read = GetPixel(dc, 15, 5);
         CopyPicture(dc, 0, 0, W, H);
       },
       Halves('p', 'p')},
      {"a pixel set, then the picture over the right half", nullptr,
       [](HWND, HDC dc) {
         SetPixel(dc, 1, 1, kMark);
         CopyPicture(dc, W / 2, 0, W / 2, H);
       },
       With(Halves('g', 'p'), 1, 1, 'm')},
      {"GDI+ first, then the picture over all", nullptr,
       [](HWND, HDC dc) {
         Gdiplus::Graphics graphics(dc);
         Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 255));
         const Gdiplus::PointF square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
         graphics.FillPolygon(&brush, square, 4);
         CopyPicture(dc, 0, 0, W, H);
       },
       Halves('p', 'p')},
      {"a copy from the window to itself, then the picture over a strip", nullptr,
       [](HWND, HDC dc) {
         BitBlt(dc, W / 2, 0, W / 2, H, dc, 0, 0, SRCCOPY);
         CopyPicture(dc, 0, 0, 2, H);
       },
       [] {
         std::string s = Halves('g', 'g');
         for (int y = 0; y < H; ++y)
           for (int x : {0, 1}) s[static_cast<size_t>(y) * (W + 1) + x] = 'p';
         return s;
       }()},
      {"another context draws, then the picture over the left half", nullptr,
       [](HWND hwnd, HDC dc) {
         HDC other = GetDC(hwnd);
         SetPixel(other, 15, 2, kMark);
         ReleaseDC(hwnd, other);
         CopyPicture(dc, 0, 0, W / 2, H);
       },
       With(Halves('p', 'g'), 15, 2, 'm')},
      {"the erase draws after its fill", [](HDC dc) { SetPixel(dc, 3, 3, kMark); }, nullptr,
       With(Halves('g', 'g'), 3, 3, 'm')},
      {"the erase draws after its fill, then the picture over the right half",
       [](HDC dc) { SetPixel(dc, 3, 3, kMark); }, [](HWND, HDC dc) { CopyPicture(dc, W / 2, 0, W / 2, H); },
       With(Halves('g', 'p'), 3, 3, 'm')},
  };

  platform::WindowClassInfo info;
  info.Name = L"GfxTestHeldErase";
  info.MakeProc = [](HWND) { return std::make_unique<ErasingProc>(); };
  platform::RegisterWindowClass(std::move(info));
  HWND w = CreateWindowExW(0, L"GfxTestHeldErase", L"", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    // An old picture first, without an erase, so that a fill left out would show it.
    EraseExtra = nullptr;
    PaintCase = [](HWND, HDC dc) { Fill(dc, RECT{0, 0, W, H}, kOld); };
    InvalidateRect(w, nullptr, FALSE);
    PumpUntilIdle();
    ASSERT_EQ(Letters(w), Halves('o', 'o'));
    EraseExtra = c.Erase;
    PaintCase = c.Paint;
    InvalidateRect(w, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(Letters(w), c.Expected);
  }
  EXPECT_EQ(read, kGround) << "the pixel read in the paint is the erase's";
  EraseExtra = nullptr;
  PaintCase = nullptr;
  DestroyWindow(w);
}

}  // namespace
