/*
 * Queues frames and link endings as steps in one line and releases each when its send time has
 * come; TimeToNext tells the caller how long to sleep before SendDue has work again.
 */
#include "dspsim/reply_schedule.h"

#include <algorithm>

namespace dspsim {

void ReplySchedule::Add(Delivery delivery) {
  for (Outgoing& out : delivery.Frames) Steps.push_back({std::move(out.Bytes), out.DelayMs, {}});
  if (delivery.After != AfterDelivery::kNothing) Steps.push_back({{}, 0, delivery.After});
}

std::optional<std::chrono::milliseconds> ReplySchedule::TimeToNext() const {
  if (Steps.empty()) return std::nullopt;
  // Rounded up, because 0.4 ms cut down to 0 would wake the caller before the step is due.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(NextSend - Clock::now());
  return std::max(wait, std::chrono::milliseconds(0));
}

AfterDelivery ReplySchedule::SendDue(const std::function<bool(const std::vector<uint8_t>&)>& send) {
  while (!Steps.empty() && Clock::now() >= NextSend) {
    Step& step = Steps.front();
    // A delay is spent once: it moves the send time on and is zeroed, so a later pass sends the
    // same step.
    if (step.DelayMs > 0) {
      NextSend = Clock::now() + std::chrono::milliseconds(step.DelayMs);
      step.DelayMs = 0;
      continue;
    }
    if (step.After != AfterDelivery::kNothing) {
      const AfterDelivery after = step.After;
      Steps.clear();
      return after;
    }
    if (!send(step.Bytes)) return AfterDelivery::kNothing;
    Steps.pop_front();
    NextSend = Clock::now() + FrameGap;
  }
  return AfterDelivery::kNothing;
}

}  // namespace dspsim
