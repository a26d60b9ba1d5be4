#include "dspsim/frame_codec.h"

#include <array>

namespace dspsim {

namespace {

// A firmware frame carries the block command, the block number and 512 image bytes.
constexpr size_t kFirmwarePayload = 3 + kFirmwareFrameBlockSize;

// Spoils a framed reply as the fault asks: its check byte or its length byte (at 1 in both
// frame kinds) becomes wrong.
void ApplySpoil(std::vector<uint8_t>& frame, size_t sumOffset, Spoil spoil) {
  switch (spoil) {
    case Spoil::kNone:
      return;
    case Spoil::kBadChecksum:
      frame[sumOffset] = static_cast<uint8_t>(frame[sumOffset] + 1);
      return;
    case Spoil::kBadLength:
      frame[1] = kTcpInMaxPayload + 1;
      return;
  }
}

}  // namespace

InboundFrame DecodeUsbReport(std::span<const uint8_t> report) {
  InboundFrame frame;
  frame.Raw.assign(report.begin(), report.end());
  if (report.size() != kUsbReportSize) {
    frame.Error = "report of " + std::to_string(report.size()) + " bytes";
    return frame;
  }
  const size_t n = report[1];
  if (n == 0 || n > kUsbMaxPayload) {
    frame.Error = "report with payload length " + std::to_string(n);
    return frame;
  }
  const auto payload = report.subspan(2, n);
  if (PayloadSum(payload) != report[2 + n]) {
    frame.Error = "report with a bad checksum";
    return frame;
  }
  frame.Payload.assign(payload.begin(), payload.end());
  return frame;
}

std::vector<uint8_t> EncodeUsbReport(std::span<const uint8_t> payload, Spoil spoil) {
  std::vector<uint8_t> report(kUsbReportSize, 0);
  if (!FrameUsbReport(std::span<BYTE, kUsbReportSize>(report.data(), kUsbReportSize), payload)) return {};
  ApplySpoil(report, 2 + payload.size(), spoil);
  return report;
}

std::vector<uint8_t> EncodeTcpFrame(std::span<const uint8_t> payload, Spoil spoil) {
  std::array<BYTE, kTcpInFrameSize> buffer{};
  const int length = FrameTcpIn(buffer, payload);
  std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + length);
  if (length > 0) ApplySpoil(frame, frame.size() - 1, spoil);
  return frame;
}

void TcpStreamParser::Feed(std::span<const uint8_t> bytes, const Sink& sink) {
  for (uint8_t byte : bytes) Step(byte, sink);
  FlushStray(sink);
}

void TcpStreamParser::Reset() {
  Stage = Stage::kSync;
  Body.clear();
  Raw.clear();
  Stray.clear();
}

void TcpStreamParser::Step(uint8_t byte, const Sink& sink) {
  switch (Stage) {
    case Stage::kSync:
      if (byte != kTcpOutSync) {
        Stray.push_back(byte);
        return;
      }
      FlushStray(sink);
      Raw = {byte};
      Stage = Stage::kLength;
      return;
    case Stage::kLength:
      Raw.push_back(byte);
      Firmware = byte == kFirmwareFrameLengthMark;
      if (Firmware) {
        Expected = kFirmwarePayload;
      } else if (byte >= 1 && byte <= kTcpOutMaxPayload) {
        Expected = byte;
      } else {
        Fail("frame with payload length " + std::to_string(byte), sink);
        return;
      }
      Body.clear();
      Stage = Stage::kBody;
      return;
    case Stage::kBody:
      Raw.push_back(byte);
      Body.push_back(byte);
      if (Firmware && Body.size() == 1 && byte != CMD_UPGRADE_BLOCK) {
        Fail("firmware frame without the block command", sink);
        return;
      }
      if (Body.size() == Expected) Stage = Stage::kSum;
      return;
    case Stage::kSum:
      Raw.push_back(byte);
      if (byte != PayloadSum(Body)) {
        Fail("frame with a bad checksum", sink);
        return;
      }
      sink(InboundFrame{std::move(Body), std::move(Raw), {}});
      Reset();
      return;
  }
}

void TcpStreamParser::Fail(std::string reason, const Sink& sink) {
  sink(InboundFrame{{}, std::move(Raw), std::move(reason)});
  Reset();
}

void TcpStreamParser::FlushStray(const Sink& sink) {
  if (Stray.empty()) return;
  std::string reason = std::to_string(Stray.size()) + " bytes outside any frame";
  sink(InboundFrame{{}, std::move(Stray), std::move(reason)});
  Stray.clear();
}

}  // namespace dspsim
