// The simulated DSP at payload level: one command payload in, the device's reply payloads out.
// Framing and transports are elsewhere; this class knows only the command set.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dspsim/device_state.h"

namespace dspsim {

using Payload = std::vector<uint8_t>;

// The link a command arrived on. Firmware blocks are 56 bytes on USB and 512 on TCP, and the
// device enters upgrade mode differently on each.
enum class Link { kUsb, kTcp };

// What the device does besides replying.
enum class DeviceEvent {
  kNone,
  // The device reboots: a TCP connection closes, a HID device leaves and comes back with the
  // product id of the mode it is now in.
  kRestart,
};

struct Answer {
  std::vector<Payload> Replies;
  DeviceEvent Event = DeviceEvent::kNone;
  // Set when the payload is not a command the device accepts in its present mode; it is then
  // ignored and counted.
  std::string Error;
};

// The progress of a firmware transfer as the device sees it.
struct FirmwareStatus {
  bool UpgradeMode = false;
  bool Receiving = false;
  uint32_t NextBlock = 0;
  uint32_t BlocksReceived = 0;
  std::vector<uint8_t> Data;
  // Result of the last completed transfer: 0 none yet, 1 checksum good, -1 checksum bad.
  int LastResult = 0;
  uint32_t TransfersCompleted = 0;
};

class Device {
 public:
  explicit Device(DeviceState state);

  Answer Handle(std::span<const uint8_t> payload, Link link);

  const DeviceState& State() const { return CurrentState; }
  DeviceState& MutableState() { return CurrentState; }
  const FirmwareStatus& Firmware() const { return FirmwareProgress; }
  bool UpgradeMode() const { return FirmwareProgress.UpgradeMode; }
  // Normal commands that arrived while the device was in upgrade mode; the device ignores them.
  uint64_t IgnoredInUpgrade() const { return IgnoredInUpgradeCount; }

  // The replies of a parameter read: 75 image packets, then 5 system block packets.
  std::vector<Payload> ReadReplies() const;
  Payload InfoReply() const;

 private:
  Answer HandleNormal(std::span<const uint8_t> p, Link link);
  Answer HandleFirmware(std::span<const uint8_t> p, Link link);
  Answer StoreMode(std::span<const uint8_t> p);
  Answer ReadImage(std::span<const uint8_t> p);
  Answer WriteChunk(std::span<const uint8_t> p, std::span<uint8_t> target);
  Answer SetModeName(std::span<const uint8_t> p);
  Answer SetChannelName(std::span<const uint8_t> p);
  Payload ModeNameReply(size_t slot) const;
  Payload ChannelNameReply(size_t output) const;
  Answer ReceiveBlock(std::span<const uint8_t> p, Link link);
  Answer FinishTransfer(std::span<const uint8_t> p, Link link);

  DeviceState CurrentState;
  FirmwareStatus FirmwareProgress;
  uint64_t IgnoredInUpgradeCount = 0;
};

}  // namespace dspsim
