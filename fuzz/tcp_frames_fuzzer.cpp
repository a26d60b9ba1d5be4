// The TCP frame parser fed arbitrary bytes. Byte 0 chooses the parser: bit 0 the direction
// (device to PC, or PC to device with its longer frames), the rest a maximum payload length that
// the parser bounds itself. Every frame it yields must be a sync byte, a length within that
// bound, the payload and its sum, exactly as they stand in the input; a parser that is reset and
// then given a framed payload must yield that payload once, whatever it read before. The device's
// parser, which also takes the firmware frame, must yield frames of either kind and no other.
#include "fuzz_check.h"
#include "protocol/frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

struct Direction {
  std::uint8_t Sync;
  int MaxPayload;
};

// A frame ends at input index end; it must lie wholly in the input as sync, n, payload, sum.
void CheckYielded(std::span<const std::uint8_t> input, std::size_t end, std::span<const std::uint8_t> payload,
                  const Direction& d, int bound) {
  const std::size_t n = payload.size();
  FUZZ_CHECK(n >= 1 && n <= static_cast<std::size_t>(bound));
  FUZZ_CHECK(end >= n + 2);
  const std::size_t start = end - n - 2;
  FUZZ_CHECK(input[start] == d.Sync);
  FUZZ_CHECK(input[start + 1] == n);
  FUZZ_CHECK(std::equal(payload.begin(), payload.end(), input.begin() + start + 2));
  FUZZ_CHECK(input[end] == PayloadSum(payload));
}

// Frames part of the input as the device (or the program) would send it and checks that a reset
// parser finds exactly that payload on the frame's last byte.
void CheckFramedPayload(TcpFrameParser& parser, std::span<const std::uint8_t> payload, const Direction& d,
                        int bound) {
  std::array<std::uint8_t, kTcpOutFrameSize> frame{};
  const std::size_t n = std::min<std::size_t>(payload.size(), bound);
  if (n == 0) return;
  frame[0] = d.Sync;
  frame[1] = static_cast<std::uint8_t>(n);
  std::copy_n(payload.begin(), n, frame.begin() + 2);
  frame[2 + n] = PayloadSum(payload.first(n));
  parser.Reset();
  for (std::size_t i = 0; i < n + 3; ++i) {
    const bool complete = parser.Feed(frame[i]);
    FUZZ_CHECK(complete == (i == n + 2));
  }
  const auto found = parser.Payload();
  FUZZ_CHECK(std::equal(found.begin(), found.end(), payload.begin(), payload.begin() + n) &&
             found.size() == n);
}

// The builders' frames must be what the parser reads.
void CheckBuilders(std::span<const std::uint8_t> payload) {
  std::array<std::uint8_t, kTcpInFrameSize> in{};
  const int inLength = FrameTcpIn(in, payload);
  const bool inFits = !payload.empty() && payload.size() <= static_cast<std::size_t>(kTcpInMaxPayload);
  FUZZ_CHECK(inLength == (inFits ? static_cast<int>(payload.size()) + 3 : 0));
  std::array<std::uint8_t, kTcpOutFrameSize> out{};
  const int outLength = FrameTcpOut(out, payload);
  const bool outFits = !payload.empty() && payload.size() <= static_cast<std::size_t>(kTcpOutMaxPayload);
  FUZZ_CHECK(outLength == (outFits ? static_cast<int>(payload.size()) + 3 : 0));
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload);
  int frames = 0;
  for (int i = 0; i < outLength; ++i) frames += parser.Feed(out[i]) ? 1 : 0;
  FUZZ_CHECK(frames == (outFits ? 1 : 0));
}

// The device's side reads the program's stream with firmware frames taken: a frame it yields is an
// ordinary one, or a firmware frame: sync, length mark, the block command and the rest of its
// kFirmwareFramePayload bytes, sum.
void CheckDeviceSide(std::span<const std::uint8_t> input) {
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload, FirmwareFrames::kTaken);
  for (std::size_t i = 0; i < input.size(); ++i) {
    const bool complete = parser.Feed(input[i]);
    const auto payload = parser.Payload();
    FUZZ_CHECK(complete == !payload.empty());
    FUZZ_CHECK(!complete || parser.Fault() == FrameFault::kNone);
    if (!complete) continue;
    if (payload.size() != static_cast<std::size_t>(kFirmwareFramePayload)) {
      CheckYielded(input, i, payload, {kTcpOutSync, kTcpOutMaxPayload}, kTcpOutMaxPayload);
      continue;
    }
    FUZZ_CHECK(i >= static_cast<std::size_t>(kFirmwareFrameSize - 1));
    const std::size_t start = i + 1 - kFirmwareFrameSize;
    FUZZ_CHECK(input[start] == kTcpOutSync);
    FUZZ_CHECK(input[start + 1] == kFirmwareFrameLengthMark);
    FUZZ_CHECK(payload[0] == kFirmwareFrameCommand);
    FUZZ_CHECK(std::equal(payload.begin(), payload.end(), input.begin() + start + 2));
    FUZZ_CHECK(input[i] == PayloadSum(payload));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  const Direction d = (data[0] & 1) != 0 ? Direction{kTcpOutSync, kTcpOutMaxPayload}
                                         : Direction{kTcpInSync, kTcpInMaxPayload};
  const int requested = (data[0] >> 1) == 0 ? d.MaxPayload : data[0] >> 1;
  const int bound = std::clamp(requested, 1, kTcpOutMaxPayload);
  TcpFrameParser parser(d.Sync, requested);
  for (std::size_t i = 0; i < input.size(); ++i) {
    const bool complete = parser.Feed(input[i]);
    const auto payload = parser.Payload();
    FUZZ_CHECK(complete == !payload.empty());
    FUZZ_CHECK(!complete || parser.Fault() == FrameFault::kNone);
    if (complete) CheckYielded(input, i, payload, d, bound);
  }
  CheckFramedPayload(parser, input, d, bound);
  CheckDeviceSide(input);
  CheckBuilders(input);
  return 0;
}
