// What the standard controls share: notifications to the parent, colours asked from the
// parent, the control's font, a paint pass and text measuring.
#pragma once

#include <string>

#include "platform/dc.h"
#include "platform/window_class.h"
#include "platform/winuser.h"

namespace platform::ui {

// WM_COMMAND (id, code) from the control to its parent, sent.
void NotifyParent(HWND control, UINT code);
// The parent's answer to WM_CTLCOLOR* for the control on dc (DefWindowProc's default
// colours when the parent gives no brush). The colours it set stay on dc.
HBRUSH AskColours(HWND control, HDC dc, UINT ctlColorMessage);
// The control's font (WM_SETFONT), else the default GUI font.
HFONT ControlFont(HWND control);
// The window text as the core keeps it.
std::wstring ControlText(HWND control);
// The dpi scaling of a 96-dpi pixel size.
int Scale(int pixels);

// Fills rect with brush unless it is the null brush.
void FillBackground(HDC dc, const RECT& rect, HBRUSH brush);
// A solid 1-pixel frame inside rect.
void DrawFrame(HDC dc, const RECT& rect, COLORREF colour);

// One WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class PaintPass {
 public:
  explicit PaintPass(HWND hwnd);
  ~PaintPass();
  PaintPass(const PaintPass&) = delete;
  PaintPass& operator=(const PaintPass&) = delete;
  HDC Dc() const { return Ps.hdc; }

 private:
  HWND Hwnd;
  PAINTSTRUCT Ps{};
};

// A measuring context with the control's font selected.
class MeasureDC {
 public:
  explicit MeasureDC(HWND control);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC Dc() const { return PaintDc; }
  // Width of the first count characters of text.
  int Width(const std::wstring& text, size_t count) const;
  int LineHeight() const;

 private:
  HDC PaintDc;
  HGDIOBJ OldFont;
};

// The class procedure base: the module's controls pass what they leave to DefWindowProcW.
class ControlProc : public ClassProc {
 protected:
  static LRESULT Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Marks the whole control for repainting, then passes the message on.
  static LRESULT RepaintThenDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Passes the message on, then marks the whole control for repainting: for a message whose
  // default changes what the control shows.
  static LRESULT DefaultThenRepaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // What a control does with a message its own cases leave: WM_PAINT paints it, WM_SIZE repaints
  // it whole, and the rest goes to DefWindowProcW.
  LRESULT PaintOrDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // PaintOrDefault for a control that draws its text and its state: WM_SETTEXT and WM_ENABLE
  // repaint it too, after the default, and so does WM_SIZE.
  LRESULT TextControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Draws the control in answer to WM_PAINT.
  virtual void Paint(HWND hwnd) = 0;
};

// Whether the key is held now.
bool KeyHeld(int vk);

}  // namespace platform::ui
