// Byte layouts of the frames that carry command payloads over USB HID and TCP, and the
// parser that finds TCP frames in a received byte stream.
//
// Every frame carries one payload whose first byte is the command code, followed by a check
// byte: the 8-bit sum of the payload bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// One HID report with its report id: id, payload length, payload, sum, unused rest.
constexpr int kUsbReportSize = 65;
constexpr int kUsbMaxPayload = 62;

// A TCP frame: sync byte, payload length, payload, sum.
constexpr std::uint8_t kTcpOutSync = 0x5A;  // PC to device
constexpr std::uint8_t kTcpInSync = 0xA5;   // device to PC
constexpr int kTcpOutMaxPayload = 131;
constexpr int kTcpInMaxPayload = 62;
constexpr int kTcpOutFrameSize = kTcpOutMaxPayload + 3;
constexpr int kTcpInFrameSize = kTcpInMaxPayload + 3;

// The firmware block frame of the TCP link: 5A FF FD hi lo, 512 image bytes, sum of bytes 2..516.
constexpr int kFirmwareFrameSize = 518;
constexpr int kFirmwareFrameBlockSize = 512;
constexpr int kFirmwareFrameDataOffset = 5;
constexpr std::uint8_t kFirmwareFrameLengthMark = 0xFF;
constexpr std::uint8_t kFirmwareFrameCommand = 0xFD;
// Its payload, the bytes the sum covers: the command, the block number and the block's bytes.
constexpr int kFirmwareFramePayload = kFirmwareFrameSize - 3;

// The 8-bit sum of the bytes.
std::uint8_t PayloadSum(std::span<const std::uint8_t> bytes);

// Writes report id 0, the length, the payload and its sum into the report; the bytes after the
// sum keep what they held. Returns false and writes nothing when the payload is empty or longer
// than kUsbMaxPayload.
bool FrameUsbReport(std::span<std::uint8_t, kUsbReportSize> report, std::span<const std::uint8_t> payload);

// Why a received frame is refused.
enum class FrameFault {
  kNone,
  // A byte outside any frame: not a sync byte where a frame should start.
  kStray,
  // A payload length of 0 or above the bound.
  kLength,
  // A check byte that is not the payload's sum.
  kSum,
  // A firmware frame whose first payload byte is not the block command.
  kFirmwareCommand,
};

// A received report: its payload when it is good, else empty, and the reason.
struct UsbReportRead {
  std::span<const std::uint8_t> Payload;
  FrameFault Fault = FrameFault::kNone;
};

// Reads a received report (the report id is not examined): refused with kLength when the length
// byte is 0 or above kUsbMaxPayload, with kSum when the sum does not match.
UsbReportRead ReadUsbReport(std::span<const std::uint8_t, kUsbReportSize> report);
// The payload of a received report; empty when ReadUsbReport refuses it.
std::span<const std::uint8_t> UsbReportPayload(std::span<const std::uint8_t, kUsbReportSize> report);

// Writes an outgoing TCP frame (sync 0x5A) and returns its byte count, payload length + 3;
// returns 0 and writes nothing when the payload is empty or longer than kTcpOutMaxPayload.
int FrameTcpOut(std::span<std::uint8_t, kTcpOutFrameSize> frame, std::span<const std::uint8_t> payload);

// Writes an incoming TCP frame (sync 0xA5), as the device sends it; same results, with the
// bound kTcpInMaxPayload.
int FrameTcpIn(std::span<std::uint8_t, kTcpInFrameSize> frame, std::span<const std::uint8_t> payload);

// Fills the firmware frame of one block: 0xFF everywhere, then 5A FF FD hi lo, the block's image
// bytes (at most kFirmwareFrameBlockSize; more are cut) and the sum of bytes 2..516.
void FrameFirmwareBlock(std::span<std::uint8_t, kFirmwareFrameSize> frame, std::uint8_t hi, std::uint8_t lo,
                        std::span<const std::uint8_t> data);

// Whether a parser takes the firmware block frames that only the PC sends.
enum class FirmwareFrames { kRefused, kTaken };

// Finds frames in a TCP byte stream, one byte at a time: a sync byte, a length 1..maxPayload,
// the payload and its sum; with FirmwareFrames::kTaken also the firmware frame, whose length byte
// is kFirmwareFrameLengthMark and whose payload of kFirmwareFramePayload bytes starts with the
// block command. A frame with a bad length or a firmware frame of another command is abandoned;
// one with a bad sum is dropped; either way the search for the next sync byte starts with the
// following byte.
class TcpFrameParser {
 public:
  // maxPayload is cut to kTcpOutMaxPayload.
  TcpFrameParser(std::uint8_t sync, int maxPayload, FirmwareFrames firmware = FirmwareFrames::kRefused);

  // Takes the next byte. Returns true when it completed a frame with a good sum; Payload()
  // holds that frame's payload until the next call. When the byte lay outside any frame or ended
  // one refused, Fault() says why until the next call.
  bool Feed(std::uint8_t byte);
  std::span<const std::uint8_t> Payload() const;
  FrameFault Fault() const { return LastFault; }
  // Forgets a frame in progress.
  void Reset();

 private:
  enum class State { kSync, kLength, kPayload, kSum };

  void Refuse(FrameFault fault);

  std::uint8_t Sync;
  int MaxPayload;
  FirmwareFrames Firmware;
  State ParseState = State::kSync;
  bool FirmwareFrame = false;
  int Length = 0;
  int Index = 0;
  std::uint8_t Sum = 0;
  bool Complete = false;
  FrameFault LastFault = FrameFault::kNone;
  std::array<std::uint8_t, kFirmwareFramePayload> PayloadBytes{};
};
