// Faults the simulated device can be told to commit on its replies, so the program's handling of
// a misbehaving device can be tested: lost, corrupted, shortened, padded or late packets, a
// connection that closes, a device that stops answering or is busy for a while, requests it does
// not act on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dspsim/device.h"
#include "dspsim/frame_codec.h"

namespace dspsim {

enum class FaultAction {
  kDrop,       // the reply is not sent
  kCorrupt,    // the reply is sent with a wrong checksum
  kTruncate,   // the reply is sent one payload byte short, correctly framed
  kBadLength,  // the reply's frame carries a length byte no frame may have
  kDelay,      // the reply (and so every later one) waits delay_ms first
  kClose,      // the reply is not sent; the connection closes (a HID device is unplugged)
  kStall,      // this reply and every later one are withheld until the faults are cleared
  kPause,      // the device is busy until the faults are cleared: this reply and every later one
               // wait, and so does every frame the program sends meanwhile; then the replies go
               // out and the frames are carried out, in the order they came
  kPad,        // the reply's payload carries pad_bytes zero bytes after its data, as a fixed-size
               // report does
  kIgnore,     // acts on the program's requests, not on replies: the device neither acts on nor
               // answers a request whose command matches
};

struct FaultRule {
  FaultAction Action = FaultAction::kDrop;
  // The reply's command code; none matches every reply.
  std::optional<uint8_t> Command;
  // The packet index of an image, system block or name reply, or the block number of a firmware
  // block request; none matches any.
  std::optional<uint32_t> Index;
  // How many matching replies the rule acts on; 0 means all of them.
  uint32_t Count = 1;
  uint32_t DelayMs = 0;
  uint32_t PadBytes = 0;
};

// What becomes of one reply.
struct FaultDecision {
  bool Send = true;
  dspsim::Spoil Spoil = dspsim::Spoil::kNone;
  bool Truncate = false;
  uint32_t PadBytes = 0;
  uint32_t DelayMs = 0;
  bool Close = false;
  // The device is busy: the reply is not sent now but kept until the pause ends.
  bool Hold = false;
  // The rules that acted, for the log.
  std::vector<std::string> Applied;
};

// Reads a rule written as "<action> [cmd=HH] [index=N] [count=N] [ms=N] [bytes=N]", for example
// "drop cmd=04 index=10", "stall cmd=04 index=40", "pause cmd=04 index=0", "delay ms=300 count=0",
// "pad cmd=04 index=74 bytes=29", "ignore cmd=0F count=3". Returns the reason in error when the
// text is not a rule.
std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string& error);
std::string DescribeFaultRule(const FaultRule& rule);

class FaultScript {
 public:
  void Add(FaultRule rule);
  void Clear();
  bool Stalled() const { return IsStalled; }
  bool Paused() const { return IsPaused; }
  size_t ActiveRules() const { return Rules.size(); }

  // Decides the fate of one reply; rules that have acted their count times are removed.
  // Ignore rules are left to Ignores.
  FaultDecision Apply(const Payload& reply);
  // Whether the device leaves the program's request alone (an ignore rule matches its
  // command); the rule counts the request. The names of the rules that acted go to applied.
  bool Ignores(const Payload& request, std::vector<std::string>& applied);

 private:
  std::vector<FaultRule> Rules;
  bool IsStalled = false;
  bool IsPaused = false;
};

}  // namespace dspsim
