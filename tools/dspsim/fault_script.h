// Faults the simulated device can be told to commit on its replies, so the program's handling of
// a misbehaving device can be tested: lost, corrupted, shortened or late packets, a connection
// that closes, a device that stops answering.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device.h"
#include "frame_codec.h"

namespace dspsim {

enum class FaultAction {
  kDrop,       // the reply is not sent
  kCorrupt,    // the reply is sent with a wrong checksum
  kTruncate,   // the reply is sent one payload byte short, correctly framed
  kBadLength,  // the reply's frame carries a length byte no frame may have
  kDelay,      // the reply (and so every later one) waits delay_ms first
  kClose,      // the reply is not sent; the connection closes (a HID device is unplugged)
  kStall,      // this reply and every later one are withheld until the faults are cleared
};

struct FaultRule {
  FaultAction action = FaultAction::kDrop;
  // The reply's command code; none matches every reply.
  std::optional<uint8_t> command;
  // The packet index of an image, system block or name reply, or the block number of a firmware
  // block request; none matches any.
  std::optional<uint32_t> index;
  // How many matching replies the rule acts on; 0 means all of them.
  uint32_t count = 1;
  uint32_t delay_ms = 0;
};

// What becomes of one reply.
struct FaultDecision {
  bool send = true;
  Spoil spoil = Spoil::kNone;
  bool truncate = false;
  uint32_t delay_ms = 0;
  bool close = false;
  // The rules that acted, for the log.
  std::vector<std::string> applied;
};

// Reads a rule written as "<action> [cmd=HH] [index=N] [count=N] [ms=N]", for example
// "drop cmd=04 index=10", "stall cmd=04 index=40", "delay ms=300 count=0". Returns the reason
// in error when the text is not a rule.
std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string& error);
std::string DescribeFaultRule(const FaultRule& rule);

class FaultScript {
 public:
  void Add(FaultRule rule);
  void Clear();
  bool stalled() const { return stalled_; }
  size_t active_rules() const { return rules_.size(); }

  // Decides the fate of one reply; rules that have acted their count times are removed.
  FaultDecision Apply(const Payload& reply);

 private:
  std::vector<FaultRule> rules_;
  bool stalled_ = false;
};

}  // namespace dspsim
