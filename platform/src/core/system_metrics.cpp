// GetSystemMetrics: the screen's size, and the icon sizes of the display's DPI (32 and
// 16 pixels at 96 DPI, as a DPI-aware program is told).
#include "platform/display.h"
#include "platform/winuser.h"

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: {
      RECT r = platform::GetDisplay().ScreenRect();
      return r.right - r.left;
    }
    case SM_CYSCREEN: {
      RECT r = platform::GetDisplay().ScreenRect();
      return r.bottom - r.top;
    }
    case SM_CXICON:
    case SM_CYICON:
      return MulDiv(32, platform::GetDpi(), 96);
    case SM_CXSMICON:
    case SM_CYSMICON:
      return MulDiv(16, platform::GetDpi(), 96);
  }
  return 0;
}
