// The real-window tests' message loop: runs the thread's messages and the display's events until
// a condition holds, for as long as the shared patience allows.
#pragma once

#include <chrono>
#include <functional>

#include "platform/display.h"
#include "platform/paint.h"
#include "platform/winuser.h"
#include "test_patience.h"

// True once done() holds; false when the patience runs out first.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + TestPatience();
  while (std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    platform::FlushDisplay();
    if (done()) return true;
    platform::GetDisplay().WaitForEvents(20);
  }
  return false;
}
