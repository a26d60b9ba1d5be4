// What a window shows of its controls, for the tests that save pictures of it: the texts of its
// edits and labels that do not fit their controls, and the controls that reach outside it; and
// what a text needs of a control.
#pragma once

#include "platform/cstring.h"
#include "platform/geometry.h"
#include "platform/winuser.h"

#include <string>
#include <vector>

namespace main_window_test {

// An edit's text keeps this margin from each side of its frame.
constexpr int kEditMargin = 2;

// The text of the child `id` of `window`, and whether it is visible.
CString ItemText(HWND window, int id);
bool Shown(HWND window, int id);

// A rectangle as "(left, top, right, bottom)", for the failure messages.
std::string RectText(const CRect& r);

// One line for each visible child of `window` that reaches outside its window rectangle, and for
// each visible edit or label whose text, in the control's own font, is wider than the control (an
// edit less its margins; a label by the lines its height holds; a picture control has none).
std::vector<std::string> ControlsCutOrOutside(HWND window);

// The extent of `text` in the control's own font (WM_GETFONT): call on the UI thread.
SIZE TextSize(HWND control, const CString& text);

}  // namespace main_window_test
