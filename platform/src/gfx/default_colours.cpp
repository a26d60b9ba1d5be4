// The default answer to WM_CTLCOLOR*: the standard text and background colours set on
// the control's device context and the matching system brush, as DefWindowProc gives.
#include "platform/dc.h"
#include "platform/sys_colors.h"
#include "platform/window_class.h"

namespace {

bool DefaultColours(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC) return false;
  HDC hdc = reinterpret_cast<HDC>(wParam);
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int ground = window ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(ground));
  *result = reinterpret_cast<LRESULT>(GetSysColorBrush(ground));
  return true;
}

}  // namespace

namespace platform {
// Installed with the window contexts (window_dc.cpp), which every painting program links.
void InstallDefaultColours() {
  SetDefaultProcHook(DefaultColours);
}
}  // namespace platform
