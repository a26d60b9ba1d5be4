/*
 * Frames command payloads for USB reports and TCP streams and takes them out again, with a length
 * byte in front and a sum byte behind. A USB report is checked whole, while TCP bytes pass one at
 * a time through TcpFrameParser, which keeps its place between calls. Firmware block frames have a
 * fixed size and carry a mark where others have their length, and a parser takes them only when
 * constructed to.
 */
#include "protocol/frames.h"

#include <algorithm>

// The sum is kept modulo 256: 0xF0 and 0x20 add up to 0x110 and give 0x10.
std::uint8_t PayloadSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum);
}

// On false the report is untouched. On success only the first payload size + 3 bytes are written,
// and the rest keep what the caller had there.
bool FrameUsbReport(std::span<std::uint8_t, kUsbReportSize> report, std::span<const std::uint8_t> payload) {
  if (payload.empty() || payload.size() > static_cast<std::size_t>(kUsbMaxPayload)) return false;
  const auto n = payload.size();
  report[0] = 0;
  report[1] = static_cast<std::uint8_t>(n);
  std::copy(payload.begin(), payload.end(), report.begin() + 2);
  report[2 + n] = PayloadSum(payload);
  return true;
}

// The payload returned is a view into report, so it lasts no longer than the report's buffer.
UsbReportRead ReadUsbReport(std::span<const std::uint8_t, kUsbReportSize> report) {
  const int n = report[1];
  // Both the payload's extent and the place of the sum depend on this byte, so it is tested before
  // either is read.
  if (n < 1 || n > kUsbMaxPayload) return {{}, FrameFault::kLength};
  auto payload = report.subspan(2, n);
  if (PayloadSum(payload) != report[2 + n]) return {{}, FrameFault::kSum};
  return {payload, FrameFault::kNone};
}

std::span<const std::uint8_t> UsbReportPayload(std::span<const std::uint8_t, kUsbReportSize> report) {
  return ReadUsbReport(report).Payload;
}

namespace {

// Returns the bytes to send, payload plus sync, length and sum, or 0 with the frame untouched when
// the payload is empty or does not fit.
int FrameTcp(std::span<std::uint8_t> frame, std::uint8_t sync, std::span<const std::uint8_t> payload) {
  if (payload.empty() || payload.size() + 3 > frame.size()) return 0;
  const auto n = payload.size();
  frame[0] = sync;
  frame[1] = static_cast<std::uint8_t>(n);
  std::copy(payload.begin(), payload.end(), frame.begin() + 2);
  frame[2 + n] = PayloadSum(payload);
  return static_cast<int>(n + 3);
}

}  // namespace

int FrameTcpOut(std::span<std::uint8_t, kTcpOutFrameSize> frame, std::span<const std::uint8_t> payload) {
  return FrameTcp(frame, kTcpOutSync, payload);
}

int FrameTcpIn(std::span<std::uint8_t, kTcpInFrameSize> frame, std::span<const std::uint8_t> payload) {
  return FrameTcp(frame, kTcpInSync, payload);
}

void FrameFirmwareBlock(std::span<std::uint8_t, kFirmwareFrameSize> frame, std::uint8_t hi, std::uint8_t lo,
                        std::span<const std::uint8_t> data) {
  // Filling first pads a short block, and it must come before the sum, which covers the padding
  // too.
  std::fill(frame.begin(), frame.end(), std::uint8_t{0xFF});
  frame[0] = kTcpOutSync;
  frame[1] = kFirmwareFrameLengthMark;
  frame[2] = kFirmwareFrameCommand;
  frame[3] = hi;
  frame[4] = lo;
  const auto count = std::min(data.size(), static_cast<std::size_t>(kFirmwareFrameBlockSize));
  std::copy_n(data.begin(), count, frame.begin() + kFirmwareFrameDataOffset);
  // As in the other frames, the sum leaves out the first two bytes; it runs from the command to
  // the byte before the last.
  frame[kFirmwareFrameSize - 1] = PayloadSum(frame.subspan(2, kFirmwareFrameSize - 3));
}

TcpFrameParser::TcpFrameParser(std::uint8_t sync, int maxPayload, FirmwareFrames firmware)
    : Sync(sync), MaxPayload(std::clamp(maxPayload, 1, kTcpOutMaxPayload)), Firmware(firmware) {}

// Returns true only on the byte that ends a frame with a matching sum: after sync, 2, 5, 6 that
// byte is 11. LastFault speaks of the current byte alone, so a caller must read it before the next
// Feed.
bool TcpFrameParser::Feed(std::uint8_t byte) {
  Complete = false;
  LastFault = FrameFault::kNone;
  switch (ParseState) {
    case State::kSync:
      if (byte == Sync) {
        ParseState = State::kLength;
      } else {
        LastFault = FrameFault::kStray;
      }
      break;
    case State::kLength:
      // The mark is tested before the range, so a parser that takes firmware frames never reads it
      // as an ordinary length.
      FirmwareFrame = Firmware == FirmwareFrames::kTaken && byte == kFirmwareFrameLengthMark;
      if (FirmwareFrame || (byte >= 1 && byte <= MaxPayload)) {
        Length = FirmwareFrame ? kFirmwareFramePayload : byte;
        Index = 0;
        Sum = 0;
        ParseState = State::kPayload;
      } else {
        Refuse(FrameFault::kLength);
      }
      break;
    case State::kPayload:
      // A wrong command is refused at once, before the parser has taken in a whole block under a
      // mistaken length.
      if (FirmwareFrame && Index == 0 && byte != kFirmwareFrameCommand) {
        Refuse(FrameFault::kFirmwareCommand);
        break;
      }
      PayloadBytes[Index++] = byte;
      Sum = static_cast<std::uint8_t>(Sum + byte);
      if (Index == Length) ParseState = State::kSum;
      break;
    case State::kSum:
      Complete = byte == Sum;
      if (!Complete) LastFault = FrameFault::kSum;
      ParseState = State::kSync;
      break;
  }
  return Complete;
}

// The view points into the parser's own buffer, which the next frame overwrites; use or copy it
// before feeding on.
std::span<const std::uint8_t> TcpFrameParser::Payload() const {
  if (!Complete) return {};
  return std::span<const std::uint8_t>(PayloadBytes).first(Length);
}

// Drops a half-read frame. Length, Index and Sum may stay as they are, since the next accepted
// length byte sets them.
void TcpFrameParser::Reset() {
  ParseState = State::kSync;
  Complete = false;
  LastFault = FrameFault::kNone;
}

// The refused byte is not tried as a sync; the search goes on with the byte after it.
void TcpFrameParser::Refuse(FrameFault fault) {
  LastFault = fault;
  ParseState = State::kSync;
}
