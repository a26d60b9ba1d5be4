// A user's click on a control of a window, through the window's input queue.
#pragma once

#include "test_support/test_seams.h"

namespace main_window_test {

// A click near the top left corner of the child `id` of `window`.
inline void ClickButton(HWND window, int id) {
  platform::test::ClickWindow(platform::test::FindChild(window, id), POINT{4, 4});
}

}  // namespace main_window_test
