// The replies a transport owes the program, paced as the device sends them: each frame after
// the delay a fault gave it and the gap between frames, then what becomes of the link.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "simulator.h"

namespace dspsim {

class ReplySchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ReplySchedule(uint32_t frame_gap_ms) : frame_gap_(frame_gap_ms) {}

  void Add(Delivery delivery);
  void Clear() { steps_.clear(); }
  bool empty() const { return steps_.empty(); }
  // How long until the next step is due (zero when it is due now); nullopt when none waits.
  std::optional<std::chrono::milliseconds> TimeToNext() const;
  // Sends the frames that are due, oldest first. `send` returns false when the link failed: the
  // frame stays queued and nothing more is sent. Returns the end of a delivery when one is
  // reached (the queue is then empty), else kNothing.
  AfterDelivery SendDue(const std::function<bool(const std::vector<uint8_t>&)>& send);

 private:
  struct Step {
    std::vector<uint8_t> bytes;
    uint32_t delay_ms = 0;
    AfterDelivery after = AfterDelivery::kNothing;
  };

  std::chrono::milliseconds frame_gap_;
  std::deque<Step> steps_;
  Clock::time_point next_send_{};
};

}  // namespace dspsim
