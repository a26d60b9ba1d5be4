// The class procedure of "msctls_trackbar32".
#pragma once

#include "control_base.h"
#include "trackbar_geometry.h"

namespace platform::ui {

class TrackbarProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  int Pos() const { return Position; }
  TrackbarGeometry Geometry(HWND hwnd) const;

 private:
  int PageSize() const;
  void SetRange(HWND hwnd, int minimum, int maximum, bool redraw);
  // Moves to pos (clamped) and tells the parent with code; the thumb codes carry pos.
  void UserMove(HWND hwnd, int pos, UINT code);
  // WM_HSCROLL / WM_VSCROLL to the parent; the thumb codes carry pos. Touches no member,
  // so it may run after a handler destroyed the trackbar.
  static void Notify(HWND hwnd, UINT code, int pos);
  // A press on a child window lying over the thumb (a skin's picture of it) counts as a
  // press on the thumb.
  static bool OnThumbPicture(HWND hwnd, const RECT& thumb, POINT point);
  void OnButtonDown(HWND hwnd, POINT point);
  void OnKeyDown(HWND hwnd, UINT vk);
  void Paint(HWND hwnd) override;

  int Minimum = 0;
  int Maximum = 100;
  int Position = 0;
  int LineSize = 1;
  int FixedPageSize = 0;  // 0: a fifth of the range
  bool Dragging = false;
  bool Paging = false;
  bool KeyMoved = false;
  int GrabOffset = 0;  // the press's distance from the thumb's leading edge
  int WheelRest = 0;   // wheel delta below a whole notch
};

}  // namespace platform::ui
