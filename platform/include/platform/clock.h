// The one clock of the layer: timers, GetTickCount, Sleep, double clicks and the time
// limits of the message-pumping waits all read it. Tests may replace it by a
// VirtualClock and move time by hand.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, never going back.
  virtual std::uint64_t NowMs() = 0;
  // Blocks the calling thread until NowMs() >= deadlineMs.
  virtual void SleepUntil(std::uint64_t deadlineMs) = 0;
  // True for a clock that moves only when told to (see VirtualClock).
  virtual bool IsVirtual() const { return false; }
  // Called by the message loop when its thread has nothing to do before deadlineMs.
  // A virtual clock in auto-advance mode jumps to the deadline and returns true; every
  // other clock returns false and the loop waits for real.
  virtual bool AdvanceWhenIdle(std::uint64_t /*deadlineMs*/) { return false; }
};

// The monotonic clock of the machine (steady_clock), about 1 ms resolution.
class RealClock : public Clock {
 public:
  std::uint64_t NowMs() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
};

// Time that moves only by Advance/AdvanceTo, or — with auto-advance on — when a message
// loop is idle and waits for its next timer (then time jumps straight to that timer).
// Sleep on a virtual clock waits until another thread advances the time far enough.
// Thread-safe.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint64_t startMs = 1000) : Now(startMs) {}
  std::uint64_t NowMs() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  bool IsVirtual() const override { return true; }
  bool AdvanceWhenIdle(std::uint64_t deadlineMs) override;

  void Advance(std::uint64_t ms);
  void AdvanceTo(std::uint64_t ms);
  void SetAutoAdvance(bool on);
  bool AutoAdvance() const;

 private:
  mutable std::mutex Mutex;
  std::condition_variable Moved;
  std::uint64_t Now;
  bool Auto = false;
};

// The clock in use; the real clock unless a test installed another.
Clock& GetClock();
// Installs a clock (nullptr: back to the real one). The caller keeps it alive while it
// is installed. Install before the windows and timers of a test are made: timers that
// exist keep the due times they got from the previous clock.
void SetClock(Clock* clock);

// Shorthand for GetClock().NowMs().
std::uint64_t NowMs();

}  // namespace platform
