// The device's side of the frames: it reads what the program sends (USB output reports, TCP
// frames with sync 0x5A and the 518-byte firmware frame) with the protocol's parsers and frames
// its replies (USB input reports, TCP frames with sync 0xA5). Every frame it cannot accept is
// reported with the parser's reason, not dropped silently, so faults of the program show up as
// protocol errors.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dspsim/device.h"
#include "protocol/frames.h"

namespace dspsim {

// One frame read from the program: the payload when it was good, else the reason it was not.
struct InboundFrame {
  dspsim::Payload Payload;
  std::vector<uint8_t> Raw;
  std::string Error;

  bool Ok() const { return Error.empty(); }
};

// How a reply frame is spoiled when a fault asks for it.
enum class Spoil {
  kNone,
  kBadChecksum,
  // The length byte reads 63, one more than any frame from the device may carry.
  kBadLength,
};

// Reads one 65-byte output report (report id first).
InboundFrame DecodeUsbReport(std::span<const uint8_t> report);
// Builds the 65-byte input report that carries the payload; empty when the payload does not fit.
std::vector<uint8_t> EncodeUsbReport(std::span<const uint8_t> payload, Spoil spoil = Spoil::kNone);
// Builds the TCP frame A5 n payload sum; empty when the payload does not fit.
std::vector<uint8_t> EncodeTcpFrame(std::span<const uint8_t> payload, Spoil spoil = Spoil::kNone);

// Splits the program's TCP byte stream into frames with the protocol's parser, firmware frames
// taken. Frames may arrive in any pieces; bytes that belong to no frame are reported together,
// once per run within one call of Feed.
class TcpStreamParser {
 public:
  using Sink = std::function<void(InboundFrame)>;

  void Feed(std::span<const uint8_t> bytes, const Sink& sink);
  // The program closed the connection: a frame it left half sent is reported as cut off, then
  // the parser starts afresh.
  void End(const Sink& sink);
  // Forgets a half-read frame, as when the device drops the connection.
  void Reset();

 private:
  void FlushStray(const Sink& sink);

  TcpFrameParser Parser{kTcpOutSync, kTcpOutMaxPayload, FirmwareFrames::kTaken};
  // The bytes of the frame in progress, from its sync byte on.
  std::vector<uint8_t> Raw;
  std::vector<uint8_t> Stray;
};

}  // namespace dspsim
