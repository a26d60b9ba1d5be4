// The paint tests' message loop: everything waiting handled, as the window's own loop would.
#pragma once

#include "platform/winuser.h"

inline void PumpUntilIdle() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}
