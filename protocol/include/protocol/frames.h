// Byte layouts of the frames that carry command payloads over USB HID and TCP, and the
// parser that finds TCP frames in a received byte stream.
//
// Every frame carries one payload whose first byte is the command code, followed by a check
// byte: the 8-bit sum of the payload bytes.
#pragma once

#include "platform/wintypes.h"

#include <array>
#include <span>

// One HID report with its report id: id, payload length, payload, sum, unused rest.
constexpr int kUsbReportSize = 65;
constexpr int kUsbMaxPayload = 62;

// A TCP frame: sync byte, payload length, payload, sum.
constexpr BYTE kTcpOutSync = 0x5A;  // PC to device
constexpr BYTE kTcpInSync = 0xA5;   // device to PC
constexpr int kTcpOutMaxPayload = 131;
constexpr int kTcpInMaxPayload = 62;
constexpr int kTcpOutFrameSize = kTcpOutMaxPayload + 3;
constexpr int kTcpInFrameSize = kTcpInMaxPayload + 3;

// The firmware block frame of the TCP link: 5A FF FD hi lo, 512 image bytes, sum of bytes 2..516.
constexpr int kFirmwareFrameSize = 518;
constexpr int kFirmwareFrameBlockSize = 512;
constexpr int kFirmwareFrameDataOffset = 5;
constexpr BYTE kFirmwareFrameLengthMark = 0xFF;
constexpr BYTE kFirmwareFrameCommand = 0xFD;

// The 8-bit sum of the bytes.
BYTE PayloadSum(std::span<const BYTE> bytes);

// Writes report id 0, the length, the payload and its sum into the report; the bytes after the
// sum keep what they held. Returns false and writes nothing when the payload is empty or longer
// than kUsbMaxPayload.
bool FrameUsbReport(std::span<BYTE, kUsbReportSize> report, std::span<const BYTE> payload);

// The payload of a received report (the report id is not examined); empty when the length byte
// is 0 or above kUsbMaxPayload or the sum does not match.
std::span<const BYTE> UsbReportPayload(std::span<const BYTE, kUsbReportSize> report);

// Writes an outgoing TCP frame (sync 0x5A) and returns its byte count, payload length + 3;
// returns 0 and writes nothing when the payload is empty or longer than kTcpOutMaxPayload.
int FrameTcpOut(std::span<BYTE, kTcpOutFrameSize> frame, std::span<const BYTE> payload);

// Writes an incoming TCP frame (sync 0xA5), as the device sends it; same results, with the
// bound kTcpInMaxPayload.
int FrameTcpIn(std::span<BYTE, kTcpInFrameSize> frame, std::span<const BYTE> payload);

// Fills the firmware frame of one block: 0xFF everywhere, then 5A FF FD hi lo, the block's image
// bytes (at most kFirmwareFrameBlockSize; more are cut) and the sum of bytes 2..516.
void FrameFirmwareBlock(std::span<BYTE, kFirmwareFrameSize> frame, BYTE hi, BYTE lo,
                        std::span<const BYTE> data);

// Finds frames in a TCP byte stream, one byte at a time: a sync byte, a length 1..maxPayload,
// the payload and its sum. A frame with a bad length is abandoned; one with a bad sum is
// dropped; either way the search for the next sync byte starts with the following byte.
class TcpFrameParser {
 public:
  // maxPayload is cut to kTcpOutMaxPayload.
  TcpFrameParser(BYTE sync, int maxPayload);

  // Takes the next byte. Returns true when it completed a frame with a good sum; Payload()
  // holds that frame's payload until the next call.
  bool Feed(BYTE byte);
  std::span<const BYTE> Payload() const;
  // Forgets a frame in progress.
  void Reset();

 private:
  enum class State { kSync, kLength, kPayload, kSum };
  BYTE Sync;
  int MaxPayload;
  State ParseState = State::kSync;
  int Length = 0;
  int Index = 0;
  BYTE Sum = 0;
  bool Complete = false;
  std::array<BYTE, kTcpOutMaxPayload> PayloadBytes{};
};
