// The default window procedure's answers that need device contexts: the standard text
// and background colours of WM_CTLCOLOR* with the matching system brush (grey text for
// a disabled control); WM_PAINT
// through BeginPaint, so that the erase goes through WM_ERASEBKGND; and a dialog's erase
// with the brush it answers to WM_CTLCOLORDLG, as the dialog manager does.
#include "platform/dc.h"
#include "platform/paint_dc.h"
#include "platform/sys_colors.h"
#include "platform/window_class.h"

namespace {

// A disabled control's text is grey unless its parent's handler sets another colour.
LRESULT DefaultColours(UINT message, HDC hdc, HWND control) {
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int ground = window ? COLOR_WINDOW : COLOR_BTNFACE;
  const bool disabled = control && !IsWindowEnabled(control);
  SetTextColor(hdc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(ground));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(ground));
}

void EraseDialog(HWND dialog, HDC hdc) {
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
  if (!brush || brush == static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) return;
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(hdc, &client, brush);
}

bool DefaultDrawing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    *result = DefaultColours(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    return true;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
    *result = 0;
    return true;
  }
  if ((message == WM_ERASEBKGND || message == WM_ICONERASEBKGND) &&
      platform::GetWindowClassName(hwnd) == WC_DIALOG) {
    EraseDialog(hwnd, reinterpret_cast<HDC>(wParam));
    *result = TRUE;
    return true;
  }
  return false;
}

}  // namespace

namespace platform {
// Installed with the window contexts (window_dc.cpp), which every painting program links.
void InstallDefaultDrawing() {
  SetDefaultProcHook(DefaultDrawing);
}
}  // namespace platform
