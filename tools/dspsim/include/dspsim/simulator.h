// The simulated device as the transports see it: frames in, framed replies out, with the fault
// script, the frame log, the counters and the optional state file in between. Thread-safe: the
// TCP server, the HID device and the control commands may call it from their own threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dspsim/device.h"
#include "dspsim/fault_script.h"
#include "dspsim/frame_codec.h"
#include "dspsim/frame_log.h"
#include "dspsim/state_json.h"

namespace dspsim {

struct Outgoing {
  std::vector<uint8_t> Bytes;
  // Time to wait before this frame, on top of the transport's usual gap between frames.
  uint32_t DelayMs = 0;
};

// What the transport does after sending the frames of one delivery.
enum class AfterDelivery {
  kNothing,
  // A fault closes the connection; a HID device is unplugged and stays away until plugged in.
  kDisconnect,
  // The device reboots: a TCP connection closes, a HID device leaves and comes back.
  kRestart,
};

struct Delivery {
  std::vector<Outgoing> Frames;
  AfterDelivery After = AfterDelivery::kNothing;
};

std::string_view LinkName(Link link);

class Simulator {
 public:
  explicit Simulator(DeviceState state);

  // Handles one frame read from the program and gives the framed replies.
  Delivery Receive(const InboundFrame& frame, Link link);
  // The transport reports each frame it has written.
  void NoteSent(Link link, std::span<const uint8_t> bytes);
  void Note(std::string_view where, std::string_view text);

  void AddFault(const FaultRule& rule);
  void ClearFaults();

  // Saves the state to the file after every change, and once now.
  bool SetStateFile(const std::string& path, std::string& error);

  DeviceState State() const;
  FirmwareStatus Firmware() const;
  FrameCounters Counters() const;
  bool UpgradeMode() const;
  std::string DumpJson() const;
  FrameLog& Log() { return TrafficLog; }

 private:
  void CountProtocolError(Link link, std::span<const uint8_t> raw, const std::string& reason);
  void Persist();

  mutable std::mutex Mutex;
  Device EmulatedDevice;
  FaultScript Faults;
  FrameCounters Tally;
  FrameLog TrafficLog;
  std::optional<std::string> StateFile;
};

}  // namespace dspsim
