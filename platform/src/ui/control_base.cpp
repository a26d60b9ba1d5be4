/*
 * Gives the control procedures their common parts: notifying the parent, fetching colours, font
 * and text, scaling, measuring, and default handling with repaints. PaintPass and MeasureDC hold a
 * device context for their lifetime and give it back in their destructors. TextControlDefault
 * handles the messages that change a text control's look and passes the rest to PaintOrDefault,
 * which sends WM_PAINT to the virtual Paint.
 */
#include "control_base.h"

#include "platform/display.h"
#include "platform/paint_dc.h"

namespace platform::ui {

void NotifyParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH AskColours(HWND control, HDC dc, UINT ctlColorMessage) {
  // The font goes in before the parent is asked, so the parent can still select another one.
  SelectObject(dc, ControlFont(control));
  HWND parent = GetParent(control);
  LRESULT brush = 0;
  if (parent)
    brush = SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(control));
  // No parent, or one that returns 0, leaves the choice to the system's default colours.
  if (!brush)
    brush = DefWindowProcW(control, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(control));
  return reinterpret_cast<HBRUSH>(brush);
}

HFONT ControlFont(HWND control) {
  // Asks DefWindowProcW directly, so the control's own procedure is not entered again.
  auto font = reinterpret_cast<HFONT>(DefWindowProcW(control, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring ControlText(HWND control) {
  int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(control, text.data(), length + 1);
  // The reported length can be larger than the text, so the string is cut to what was really
  // copied, which also drops the terminator.
  text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
  return text;
}

int Scale(int pixels) {
  // MulDiv rounds to the nearest: 17 pixels at 144 DPI are 25.5 and become 26.
  return MulDiv(pixels, GetDpi(), 96);
}

void FillBackground(HDC dc, const RECT& rect, HBRUSH brush) {
  if (brush && brush != static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) FillRect(dc, &rect, brush);
}

void DrawFrame(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

PaintPass::PaintPass(HWND hwnd) : Hwnd(hwnd) {
  BeginPaint(hwnd, &Ps);
}

PaintPass::~PaintPass() {
  // BeginPaint leaves no DC when it fails, and then there is nothing to end.
  if (Ps.hdc) EndPaint(Hwnd, &Ps);
}

MeasureDC::MeasureDC(HWND control)
    : PaintDc(GetDC(nullptr)), OldFont(SelectObject(PaintDc, ControlFont(control))) {}

MeasureDC::~MeasureDC() {
  // The control's font must leave the shared screen DC before it is released.
  SelectObject(PaintDc, OldFont);
  ReleaseDC(nullptr, PaintDc);
}

int MeasureDC::Width(const std::wstring& text, size_t count) const {
  if (count == 0) return 0;
  SIZE size{0, 0};
  GetTextExtentPoint32W(PaintDc, text.c_str(), static_cast<int>(count < text.size() ? count : text.size()),
                        &size);
  return size.cx;
}

int MeasureDC::LineHeight() const {
  TEXTMETRICW metrics{};
  GetTextMetricsW(PaintDc, &metrics);
  // The fallback keeps heights built on this above 0.
  return metrics.tmHeight > 0 ? metrics.tmHeight : 13;
}

bool KeyHeld(int vk) {
  // The high bit means down; the low bit is only the toggle state.
  return (GetKeyState(vk) & 0x8000) != 0;
}

LRESULT ControlProc::RepaintThenDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  InvalidateRect(hwnd, nullptr, TRUE);
  return Default(hwnd, message, wParam, lParam);
}

LRESULT ControlProc::DefaultThenRepaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The default runs first, so the repaint shows the new text, state or size.
  const LRESULT result = Default(hwnd, message, wParam, lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

LRESULT ControlProc::TextControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT || message == WM_ENABLE || message == WM_SIZE) {
    return DefaultThenRepaint(hwnd, message, wParam, lParam);
  }
  return PaintOrDefault(hwnd, message, wParam, lParam);
}

LRESULT ControlProc::PaintOrDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      return RepaintThenDefault(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return Default(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
