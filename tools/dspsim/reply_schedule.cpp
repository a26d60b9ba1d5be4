#include "reply_schedule.h"

#include <algorithm>

namespace dspsim {

void ReplySchedule::Add(Delivery delivery) {
  for (Outgoing& out : delivery.frames) steps_.push_back({std::move(out.bytes), out.delay_ms, {}});
  if (delivery.after != AfterDelivery::kNothing) steps_.push_back({{}, 0, delivery.after});
}

std::optional<std::chrono::milliseconds> ReplySchedule::TimeToNext() const {
  if (steps_.empty()) return std::nullopt;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_send_ - Clock::now());
  return std::max(wait, std::chrono::milliseconds(0));
}

AfterDelivery ReplySchedule::SendDue(const std::function<bool(const std::vector<uint8_t>&)>& send) {
  while (!steps_.empty() && Clock::now() >= next_send_) {
    Step& step = steps_.front();
    if (step.delay_ms > 0) {
      next_send_ = Clock::now() + std::chrono::milliseconds(step.delay_ms);
      step.delay_ms = 0;
      continue;
    }
    if (step.after != AfterDelivery::kNothing) {
      const AfterDelivery after = step.after;
      steps_.clear();
      return after;
    }
    if (!send(step.bytes)) return AfterDelivery::kNothing;
    steps_.pop_front();
    next_send_ = Clock::now() + frame_gap_;
  }
  return AfterDelivery::kNothing;
}

}  // namespace dspsim
