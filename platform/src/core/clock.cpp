// The layer's clock, and the time functions that read it.
#include "platform/clock.h"

#include "platform/sync.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

std::uint64_t RealClock::NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::SleepUntil(std::uint64_t deadlineMs) {
  std::uint64_t now = NowMs();
  // Testing first keeps the unsigned subtraction from wrapping: deadline 100 at time 105 would
  // otherwise give a huge wait.
  if (deadlineMs > now) std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs - now));
}

std::uint64_t VirtualClock::NowMs() {
  std::lock_guard lock(Mutex);
  return Now;
}

void VirtualClock::SleepUntil(std::uint64_t deadlineMs) {
  std::unique_lock lock(Mutex);
  // Each sleeper rechecks its own deadline when notified: a move from 10 to 30 frees one waiting
  // for 20, not one waiting for 50.
  Moved.wait(lock, [&] { return Now >= deadlineMs; });
}

// False means automatic advance is off and time stayed put; a deadline already passed returns true
// without moving time back.
bool VirtualClock::AdvanceWhenIdle(std::uint64_t deadlineMs) {
  {
    std::lock_guard lock(Mutex);
    if (!Auto) return false;
    if (deadlineMs > Now) Now = deadlineMs;
  }
  Moved.notify_all();
  return true;
}

void VirtualClock::Advance(std::uint64_t ms) {
  {
    std::lock_guard lock(Mutex);
    Now += ms;
  }
  Moved.notify_all();
}

void VirtualClock::AdvanceTo(std::uint64_t ms) {
  {
    std::lock_guard lock(Mutex);
    if (ms > Now) Now = ms;
  }
  Moved.notify_all();
}

void VirtualClock::SetAutoAdvance(bool on) {
  std::lock_guard lock(Mutex);
  Auto = on;
}

bool VirtualClock::AutoAdvance() const {
  std::lock_guard lock(Mutex);
  return Auto;
}

namespace {
RealClock& Real() {
  // Never deleted, so code running during static destruction can still read the time.
  static RealClock* real = new RealClock;
  return *real;
}
std::atomic<Clock*> Installed{nullptr};
}  // namespace

Clock& GetClock() {
  Clock* c = Installed.load();
  return c ? *c : Real();
}

// The clock is not owned here; nullptr brings the real one back.
void SetClock(Clock* clock) {
  Installed.store(clock);
}

std::uint64_t NowMs() {
  return GetClock().NowMs();
}

}  // namespace platform

void Sleep(DWORD milliseconds) {
  // One reference serves both calls, so a SetClock in between cannot mix two clocks' times.
  platform::Clock& clock = platform::GetClock();
  clock.SleepUntil(clock.NowMs() + milliseconds);
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return static_cast<DWORD>(platform::NowMs());
}
