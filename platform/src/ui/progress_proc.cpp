/*
 * Keeps the range, position and step of a progress bar and draws it. Handle turns the PBM messages
 * into changes of that state, and position changes go through SetPos, which clamps and repaints.
 * Paint asks FilledWidth how many pixels the position covers. Position stays within Minimum and
 * Maximum, so a change of range has to clamp it again.
 */
#include "progress_proc.h"

#include <algorithm>

namespace platform::ui {

// Scales in 64 bits so that neither the range nor the product overflows, and rounds down: position
// 25 of 0 to 100 on 198 pixels gives 4950 / 100 = 49. An empty range fills nothing.
int ProgressProc::FilledWidth(int width) const {
  long long range = static_cast<long long>(Maximum) - Minimum;
  if (range <= 0 || width <= 0) return 0;
  return static_cast<int>((static_cast<long long>(Position) - Minimum) * width / range);
}

// Returns the position before the change, which the position messages hand back to their sender.
int ProgressProc::SetPos(HWND hwnd, int pos) {
  int previous = Position;
  Position = std::clamp(pos, Minimum, Maximum);
  if (Position != previous) InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

void ProgressProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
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
    // A vertical bar grows upwards from the bottom edge, so its top moves and not its bottom.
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
      // The old range is returned as two 16-bit words, so limits beyond 16 bits are cut here;
      // PBM_GETRANGE gives them in full.
      LRESULT previous = MAKELONG(static_cast<WORD>(Minimum), static_cast<WORD>(Maximum));
      if (message == PBM_SETRANGE) {
        // The SHORT cast restores the sign: a word of 0xFFFF becomes -1, not 65535.
        Minimum = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        Maximum = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      } else {
        Minimum = static_cast<int>(static_cast<INT_PTR>(wParam));
        Maximum = static_cast<int>(lParam);
      }
      // A maximum below the minimum is raised to it. This keeps the bounds valid for std::clamp,
      // here and in SetPos.
      Maximum = std::max(Minimum, Maximum);
      Position = std::clamp(Position, Minimum, Maximum);
      InvalidateRect(hwnd, nullptr, TRUE);
      return previous;
    }
    case PBM_GETRANGE:
      if (lParam) {
        auto* range = reinterpret_cast<int*>(lParam);
        range[0] = Minimum;
        range[1] = Maximum;
      }
      // A nonzero wParam asks for the lower limit, zero for the upper one.
      return wParam ? Minimum : Maximum;
    case PBM_SETPOS:
      return SetPos(hwnd, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_DELTAPOS:
      return SetPos(hwnd, Position + static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_GETPOS:
      return Position;
    case PBM_SETSTEP: {
      int previous = Step;
      Step = static_cast<int>(static_cast<INT_PTR>(wParam));
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end wraps to the start, as the platform's bar does.
      int next = Position + Step;
      // With a range of 0 to 100, position 95 and step 10, next is 105 and becomes 0 + (105 - 100)
      // = 5. A negative step does not wrap; SetPos stops it at Minimum.
      if (next > Maximum) next = Minimum + (next - Maximum);
      return SetPos(hwnd, next);
    }
    default:
      return PaintOrDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
