#include "progress_proc.h"

#include <algorithm>

namespace platform::ui {

int ProgressProc::FilledWidth(int width) const {
  long long range = static_cast<long long>(maximum_) - minimum_;
  if (range <= 0 || width <= 0) return 0;
  return static_cast<int>((static_cast<long long>(pos_) - minimum_) * width / range);
}

int ProgressProc::SetPos(HWND hwnd, int pos) {
  int previous = pos_;
  pos_ = std::clamp(pos, minimum_, maximum_);
  if (pos_ != previous) InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

void ProgressProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH ground = CreateSolidBrush(RGB(230, 230, 230));
  FillRect(dc, &client, ground);
  DeleteObject(ground);
  RECT inner = client;
  InflateRect(&inner, -1, -1);
  bool vertical = GetWindowLongW(hwnd, GWL_STYLE) & PBS_VERTICAL;
  RECT bar = inner;
  if (vertical) {
    bar.top = inner.bottom - FilledWidth(inner.bottom - inner.top);
  } else {
    bar.right = inner.left + FilledWidth(inner.right - inner.left);
  }
  if (!IsRectEmpty(&bar)) {
    HBRUSH fill = CreateSolidBrush(RGB(6, 176, 37));
    FillRect(dc, &bar, fill);
    DeleteObject(fill);
  }
  DrawFrame(dc, client, RGB(188, 188, 188));
}

LRESULT ProgressProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT previous = MAKELONG(static_cast<WORD>(minimum_), static_cast<WORD>(maximum_));
      if (message == PBM_SETRANGE) {
        minimum_ = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        maximum_ = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      } else {
        minimum_ = static_cast<int>(static_cast<INT_PTR>(wParam));
        maximum_ = static_cast<int>(lParam);
      }
      maximum_ = std::max(minimum_, maximum_);
      pos_ = std::clamp(pos_, minimum_, maximum_);
      InvalidateRect(hwnd, nullptr, TRUE);
      return previous;
    }
    case PBM_GETRANGE:
      if (lParam) {
        auto* range = reinterpret_cast<int*>(lParam);
        range[0] = minimum_;
        range[1] = maximum_;
      }
      return wParam ? minimum_ : maximum_;
    case PBM_SETPOS:
      return SetPos(hwnd, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_DELTAPOS:
      return SetPos(hwnd, pos_ + static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_GETPOS:
      return pos_;
    case PBM_SETSTEP: {
      int previous = step_;
      step_ = static_cast<int>(static_cast<INT_PTR>(wParam));
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end wraps to the start, as the platform's bar does.
      int next = pos_ + step_;
      if (next > maximum_) next = minimum_ + (next - maximum_);
      return SetPos(hwnd, next);
    }
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return Default(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return Default(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
