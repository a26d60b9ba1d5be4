/*
 * Converts between raw bytes and payloads for USB reports and TCP frames, and can spoil an
 * outgoing frame on request. Incoming data ends up as InboundFrame values that keep the raw bytes
 * beside the payload or the reason for refusal. A USB report is decoded in one call, while
 * TcpStreamParser gathers a frame over as many Feed calls as it takes, until End or Reset.
 */
#include "dspsim/frame_codec.h"

#include <array>

namespace dspsim {

namespace {

// Spoils a framed reply as the fault asks: its check byte or its length byte (at 1 in both
// frame kinds) becomes wrong.
void ApplySpoil(std::vector<uint8_t>& frame, size_t sumOffset, Spoil spoil) {
  switch (spoil) {
    case Spoil::kNone:
      return;
    case Spoil::kBadChecksum:
      // Adding 1 is certain to make the byte wrong, since 0xFF wraps to 0.
      frame[sumOffset] = static_cast<uint8_t>(frame[sumOffset] + 1);
      return;
    case Spoil::kBadLength:
      frame[1] = kTcpInMaxPayload + 1;
      return;
  }
}

// The log's words for a refused frame of the kind ("report" or "frame"), whose length byte is at 1.
std::string Refusal(FrameFault fault, const char* kind, std::span<const uint8_t> raw) {
  switch (fault) {
    case FrameFault::kLength:
      return std::string(kind) + " with payload length " + std::to_string(raw[1]);
    case FrameFault::kSum:
      return std::string(kind) + " with a bad checksum";
    case FrameFault::kFirmwareCommand:
      return "firmware frame without the block command";
    case FrameFault::kStray:
      return std::to_string(raw.size()) + " bytes outside any frame";
    case FrameFault::kNone:
      break;
  }
  return {};
}

}  // namespace

InboundFrame DecodeUsbReport(std::span<const uint8_t> report) {
  InboundFrame frame;
  frame.Raw.assign(report.begin(), report.end());
  // Must come before first<kUsbReportSize>(), which requires at least that many bytes.
  if (report.size() != kUsbReportSize) {
    frame.Error = "report of " + std::to_string(report.size()) + " bytes";
    return frame;
  }
  const UsbReportRead read = ReadUsbReport(report.first<kUsbReportSize>());
  frame.Error = Refusal(read.Fault, "report", report);
  frame.Payload.assign(read.Payload.begin(), read.Payload.end());
  return frame;
}

std::vector<uint8_t> EncodeUsbReport(std::span<const uint8_t> payload, Spoil spoil) {
  std::vector<uint8_t> report(kUsbReportSize, 0);
  if (!FrameUsbReport(std::span<uint8_t, kUsbReportSize>(report.data(), kUsbReportSize), payload)) return {};
  // The check byte follows two leading bytes and the payload: for 5 payload bytes it is at index
  // 7.
  ApplySpoil(report, 2 + payload.size(), spoil);
  return report;
}

std::vector<uint8_t> EncodeTcpFrame(std::span<const uint8_t> payload, Spoil spoil) {
  std::array<uint8_t, kTcpInFrameSize> buffer{};
  const int length = FrameTcpIn(buffer, payload);
  std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + length);
  // An empty frame must be skipped, as size() - 1 would wrap around to a huge index.
  if (length > 0) ApplySpoil(frame, frame.size() - 1, spoil);
  return frame;
}

void TcpStreamParser::Feed(std::span<const uint8_t> bytes, const Sink& sink) {
  for (uint8_t byte : bytes) {
    const bool framed = Parser.Feed(byte);
    // The fault belongs to the byte just fed, so it is read before the next one. Stray bytes are
    // collected so that a run is reported once, and flushed before a frame's first byte to keep
    // the reports in order.
    const FrameFault fault = Parser.Fault();
    if (fault == FrameFault::kStray) {
      Stray.push_back(byte);
      continue;
    }
    FlushStray(sink);
    Raw.push_back(byte);
    if (framed) {
      const std::span<const uint8_t> payload = Parser.Payload();
      sink(InboundFrame{Payload(payload.begin(), payload.end()), std::move(Raw), {}});
      // A moved-from vector has no guaranteed content, so it is cleared before the next frame is
      // gathered.
      Raw.clear();
    } else if (fault != FrameFault::kNone) {
      std::string reason = Refusal(fault, "frame", Raw);
      sink(InboundFrame{{}, std::move(Raw), std::move(reason)});
      Raw.clear();
    }
  }
  // Stray bytes are reported by the end of each call, but a half-received frame stays in Raw for
  // the next one.
  FlushStray(sink);
}

// To be called when the connection ends: a frame still incomplete is reported with its byte count,
// and the reset keeps its bytes out of the next connection.
void TcpStreamParser::End(const Sink& sink) {
  FlushStray(sink);
  if (!Raw.empty()) {
    std::string reason =
        "frame cut off by the end of the connection after " + std::to_string(Raw.size()) + " bytes";
    sink(InboundFrame{{}, std::move(Raw), std::move(reason)});
  }
  Reset();
}

void TcpStreamParser::Reset() {
  Parser.Reset();
  Raw.clear();
  Stray.clear();
}

void TcpStreamParser::FlushStray(const Sink& sink) {
  if (Stray.empty()) return;
  std::string reason = Refusal(FrameFault::kStray, "frame", Stray);
  sink(InboundFrame{{}, std::move(Stray), std::move(reason)});
  Stray.clear();
}

}  // namespace dspsim
