// The replies a transport owes the program, paced as the device sends them: each frame after
// the delay a fault gave it and the gap between frames, then what becomes of the link.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "dspsim/simulator.h"

namespace dspsim {

class ReplySchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ReplySchedule(uint32_t frameGapMs) : FrameGap(frameGapMs) {}

  void Add(Delivery delivery);
  void Clear() { Steps.clear(); }
  bool Empty() const { return Steps.empty(); }
  // How long until the next step is due (zero when it is due now); nullopt when none waits.
  std::optional<std::chrono::milliseconds> TimeToNext() const;
  // Sends the frames that are due, oldest first. `send` returns false when the link failed: the
  // frame stays queued and nothing more is sent. Returns the end of a delivery when one is
  // reached (the queue is then empty), else kNothing.
  AfterDelivery SendDue(const std::function<bool(const std::vector<uint8_t>&)>& send);

 private:
  struct Step {
    std::vector<uint8_t> Bytes;
    uint32_t DelayMs = 0;
    AfterDelivery After = AfterDelivery::kNothing;
  };

  std::chrono::milliseconds FrameGap;
  std::deque<Step> Steps;
  Clock::time_point NextSend{};
};

}  // namespace dspsim
