// A virtual clock for a test about the program's own timing against the simulated device. It keeps
// pace with real time while the UI thread waits, except while the test holds it (HoldWhile, asked
// on the UI thread): then it stands still, no timer of the window fires, and the UI thread waits
// in real time for what the worker threads bring. A timer of the program (the read's watchdog)
// then counts only the time in which the test lets it count, whatever the machine's speed.
#pragma once

#include "platform/clock.h"
#include "test_support/test_seams.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace main_window_test {

class HeldClock : public platform::VirtualClock {
 public:
  std::function<bool()> HoldWhile;

  bool AdvanceWhenIdle(std::uint64_t deadlineMs) override {
    // Another thread's timers move with the UI thread's time.
    if (!platform::test::IsUiThread()) return false;
    const std::uint64_t real = RealMs();
    const std::uint64_t elapsed = LastRealMs == 0 ? 0 : real - LastRealMs;
    LastRealMs = real;
    if (HoldWhile && HoldWhile()) return false;
    const std::uint64_t now = NowMs() + elapsed;
    AdvanceTo(now < deadlineMs ? now : deadlineMs);
    return now >= deadlineMs;
  }

 private:
  static std::uint64_t RealMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  std::uint64_t LastRealMs = 0;
};

}  // namespace main_window_test
