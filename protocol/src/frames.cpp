#include "protocol/frames.h"

#include <algorithm>

BYTE PayloadSum(std::span<const BYTE> bytes) {
  unsigned sum = 0;
  for (BYTE b : bytes) sum += b;
  return static_cast<BYTE>(sum);
}

bool FrameUsbReport(std::span<BYTE, kUsbReportSize> report, std::span<const BYTE> payload) {
  if (payload.empty() || payload.size() > static_cast<std::size_t>(kUsbMaxPayload)) return false;
  const auto n = payload.size();
  report[0] = 0;
  report[1] = static_cast<BYTE>(n);
  std::copy(payload.begin(), payload.end(), report.begin() + 2);
  report[2 + n] = PayloadSum(payload);
  return true;
}

std::span<const BYTE> UsbReportPayload(std::span<const BYTE, kUsbReportSize> report) {
  const int n = report[1];
  if (n < 1 || n > kUsbMaxPayload) return {};
  auto payload = report.subspan(2, n);
  if (PayloadSum(payload) != report[2 + n]) return {};
  return payload;
}

namespace {

int FrameTcp(std::span<BYTE> frame, BYTE sync, std::span<const BYTE> payload) {
  if (payload.empty() || payload.size() + 3 > frame.size()) return 0;
  const auto n = payload.size();
  frame[0] = sync;
  frame[1] = static_cast<BYTE>(n);
  std::copy(payload.begin(), payload.end(), frame.begin() + 2);
  frame[2 + n] = PayloadSum(payload);
  return static_cast<int>(n + 3);
}

}  // namespace

int FrameTcpOut(std::span<BYTE, kTcpOutFrameSize> frame, std::span<const BYTE> payload) {
  return FrameTcp(frame, kTcpOutSync, payload);
}

int FrameTcpIn(std::span<BYTE, kTcpInFrameSize> frame, std::span<const BYTE> payload) {
  return FrameTcp(frame, kTcpInSync, payload);
}

void FrameFirmwareBlock(std::span<BYTE, kFirmwareFrameSize> frame, BYTE hi, BYTE lo,
                        std::span<const BYTE> data) {
  std::fill(frame.begin(), frame.end(), BYTE{0xFF});
  frame[0] = kTcpOutSync;
  frame[1] = kFirmwareFrameLengthMark;
  frame[2] = kFirmwareFrameCommand;
  frame[3] = hi;
  frame[4] = lo;
  const auto count = std::min(data.size(), static_cast<std::size_t>(kFirmwareFrameBlockSize));
  std::copy_n(data.begin(), count, frame.begin() + kFirmwareFrameDataOffset);
  frame[kFirmwareFrameSize - 1] = PayloadSum(frame.subspan(2, kFirmwareFrameSize - 3));
}

TcpFrameParser::TcpFrameParser(BYTE sync, int maxPayload)
    : Sync(sync), MaxPayload(std::clamp(maxPayload, 1, kTcpOutMaxPayload)) {}

bool TcpFrameParser::Feed(BYTE byte) {
  Complete = false;
  switch (ParseState) {
    case State::kSync:
      if (byte == Sync) ParseState = State::kLength;
      break;
    case State::kLength:
      if (byte >= 1 && byte <= MaxPayload) {
        Length = byte;
        Index = 0;
        Sum = 0;
        ParseState = State::kPayload;
      } else {
        ParseState = State::kSync;
      }
      break;
    case State::kPayload:
      PayloadBytes[Index++] = byte;
      Sum = static_cast<BYTE>(Sum + byte);
      if (Index == Length) ParseState = State::kSum;
      break;
    case State::kSum:
      Complete = byte == Sum;
      ParseState = State::kSync;
      break;
  }
  return Complete;
}

std::span<const BYTE> TcpFrameParser::Payload() const {
  if (!Complete) return {};
  return std::span<const BYTE>(PayloadBytes).first(Length);
}

void TcpFrameParser::Reset() {
  ParseState = State::kSync;
  Complete = false;
}
