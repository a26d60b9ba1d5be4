// The class procedure of "msctls_trackbar32".
#pragma once

#include "control_base.h"
#include "trackbar_geometry.h"

namespace platform::ui {

class TrackbarProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  int pos() const { return pos_; }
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
  void Paint(HWND hwnd);

  int minimum_ = 0;
  int maximum_ = 100;
  int pos_ = 0;
  int lineSize_ = 1;
  int pageSize_ = 0;  // 0: a fifth of the range
  bool dragging_ = false;
  bool paging_ = false;
  bool keyMoved_ = false;
  int grabOffset_ = 0;  // the press's distance from the thumb's leading edge
  int wheelRest_ = 0;   // wheel delta below a whole notch
};

}  // namespace platform::ui
