// What tests read of the standard controls without running a window procedure.
#pragma once

#include "platform/cstring.h"
#include "platform/winuser.h"

#include <vector>

namespace platform::test {

// Reading controls: call on the UI thread, or while it is not handling messages. A
// window of another class gives the empty answer (-1, false, null).
struct Selection {
  int Start = -1;
  int End = -1;
  int Caret = -1;
};
Selection EditSelection(HWND edit);
// The trackbar's or progress bar's position.
int ControlPos(HWND control);
int ComboSelection(HWND combo);
// The drop list of a combo box while it is down, else nullptr.
HWND ComboDropList(HWND combo);
// The texts of a list box's items, in its order.
std::vector<CString> ListBoxTexts(HWND list);
bool ButtonPressed(HWND button);
// The thumb of a trackbar, client coordinates.
RECT TrackbarThumb(HWND trackbar);

}  // namespace platform::test
