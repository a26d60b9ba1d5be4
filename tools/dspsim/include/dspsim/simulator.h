// The simulated device as the transports see it: frames in, framed replies out, with the fault
// script, the frame log, the counters and the optional state file in between. Thread-safe: the
// TCP server, the HID device and the control commands may call it from their own threads.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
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

  // Handles one frame read from the program and gives the framed replies. While a pause fault
  // holds, the frame is kept instead, and nothing is given.
  Delivery Receive(const InboundFrame& frame, Link link);
  // The replies a pause held for the link and those of the frames it kept, once the pause is
  // over (the frames were carried out when the faults were cleared); empty otherwise. The
  // transport takes them as it takes the answer to a frame.
  Delivery TakeResumed(Link link);
  // Whether a pause holds or its replies for the link still wait to be taken: the transport
  // looks again soon.
  bool Pausing(Link link) const;
  // The link's connection has gone: replies held for it are dropped. The frames it sent are
  // still carried out, as a device carries out what it has read, and their replies dropped.
  void ForgetReplies(Link link);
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
  // Whether a pause fault holds the device busy.
  bool Paused() const;
  std::string DumpJson() const;
  FrameLog& Log() { return TrafficLog; }

 private:
  struct KeptFrame {
    InboundFrame Frame;
    dspsim::Link Link;
    // The link's connection the frame came on (ConnectionsGone when it came).
    unsigned Connection = 0;
  };

  // Acts on one frame and gives its framed replies; replies of a paused device are held.
  Delivery CarryOut(const InboundFrame& frame, Link link);
  // Ends a pause: the frames kept meanwhile are carried out in order, their replies behind the
  // held ones.
  void Resume();
  void CountProtocolError(Link link, std::span<const uint8_t> raw, const std::string& reason);
  void Persist();

  mutable std::mutex Mutex;
  Device EmulatedDevice;
  FaultScript Faults;
  FrameCounters Tally;
  FrameLog TrafficLog;
  std::optional<std::string> StateFile;
  // What a pause holds: the frames received, and the replies for each link (held, or resumed and
  // not yet taken).
  std::deque<KeptFrame> KeptFrames;
  std::array<Delivery, 2> HeldReplies;
  std::array<Delivery, 2> ResumedReplies;
  // Counts the connections of each link that have gone, so the replies to a gone connection's
  // kept frames are not sent on the next one.
  std::array<unsigned, 2> ConnectionsGone{};
};

}  // namespace dspsim
