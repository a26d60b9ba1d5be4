#include "frame_codec.h"

#include <array>

namespace dspsim {

namespace {

// A firmware frame carries the block command, the block number and 512 image bytes.
constexpr size_t kFirmwarePayload = 3 + kFirmwareFrameBlockSize;

// Spoils a framed reply as the fault asks: its check byte or its length byte (at 1 in both
// frame kinds) becomes wrong.
void ApplySpoil(std::vector<uint8_t>& frame, size_t sum_offset, Spoil spoil) {
  switch (spoil) {
    case Spoil::kNone:
      return;
    case Spoil::kBadChecksum:
      frame[sum_offset] = static_cast<uint8_t>(frame[sum_offset] + 1);
      return;
    case Spoil::kBadLength:
      frame[1] = kTcpInMaxPayload + 1;
      return;
  }
}

}  // namespace

InboundFrame DecodeUsbReport(std::span<const uint8_t> report) {
  InboundFrame frame;
  frame.raw.assign(report.begin(), report.end());
  if (report.size() != kUsbReportSize) {
    frame.error = "report of " + std::to_string(report.size()) + " bytes";
    return frame;
  }
  const size_t n = report[1];
  if (n == 0 || n > kUsbMaxPayload) {
    frame.error = "report with payload length " + std::to_string(n);
    return frame;
  }
  const auto payload = report.subspan(2, n);
  if (PayloadSum(payload) != report[2 + n]) {
    frame.error = "report with a bad checksum";
    return frame;
  }
  frame.payload.assign(payload.begin(), payload.end());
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
  stage_ = Stage::kSync;
  payload_.clear();
  raw_.clear();
  stray_.clear();
}

void TcpStreamParser::Step(uint8_t byte, const Sink& sink) {
  switch (stage_) {
    case Stage::kSync:
      if (byte != kTcpOutSync) {
        stray_.push_back(byte);
        return;
      }
      FlushStray(sink);
      raw_ = {byte};
      stage_ = Stage::kLength;
      return;
    case Stage::kLength:
      raw_.push_back(byte);
      firmware_ = byte == kFirmwareFrameLengthMark;
      if (firmware_) {
        expected_ = kFirmwarePayload;
      } else if (byte >= 1 && byte <= kTcpOutMaxPayload) {
        expected_ = byte;
      } else {
        Fail("frame with payload length " + std::to_string(byte), sink);
        return;
      }
      payload_.clear();
      stage_ = Stage::kBody;
      return;
    case Stage::kBody:
      raw_.push_back(byte);
      payload_.push_back(byte);
      if (firmware_ && payload_.size() == 1 && byte != CMD_UPGRADE_BLOCK) {
        Fail("firmware frame without the block command", sink);
        return;
      }
      if (payload_.size() == expected_) stage_ = Stage::kSum;
      return;
    case Stage::kSum:
      raw_.push_back(byte);
      if (byte != PayloadSum(payload_)) {
        Fail("frame with a bad checksum", sink);
        return;
      }
      sink(InboundFrame{std::move(payload_), std::move(raw_), {}});
      Reset();
      return;
  }
}

void TcpStreamParser::Fail(std::string reason, const Sink& sink) {
  sink(InboundFrame{{}, std::move(raw_), std::move(reason)});
  Reset();
}

void TcpStreamParser::FlushStray(const Sink& sink) {
  if (stray_.empty()) return;
  std::string reason = std::to_string(stray_.size()) + " bytes outside any frame";
  sink(InboundFrame{{}, std::move(stray_), std::move(reason)});
  stray_.clear();
}

}  // namespace dspsim
