/*
 * Checks how payloads are wrapped into USB reports, TCP frames and firmware frames, and how
 * TcpFrameParser gets them back out of a byte stream. The frames share one scheme: a length or
 * marker byte, the payload, then the low byte of the payload's sum, so 0x01 and 0x8A end in 0x8B.
 * The parser is fed one byte at a time; when Feed returns true, Payload holds a complete frame,
 * and Fault tells what was wrong with the byte just fed. Its state lasts between calls, so most
 * tests that list cases give each case a new parser.
 */
#include "protocol/frames.h"

#include "protocol/commands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

TEST(UsbReport, FramesPayloadWithIdLengthAndSum) {
  std::array<std::uint8_t, kUsbReportSize> report;
  // A filler that the expected bytes don't contain, so an untouched byte can be told from a
  // written one.
  report.fill(0xEE);
  const std::uint8_t payload[] = {0x01, 0x8A};
  ASSERT_TRUE(FrameUsbReport(report, payload));
  EXPECT_EQ(Bytes(std::span(report).first(5)), (std::vector<std::uint8_t>{0x00, 0x02, 0x01, 0x8A, 0x8B}));
  EXPECT_EQ(report[5], 0xEE) << "the rest of the report keeps what it held";
}

TEST(UsbReport, LengthBounds) {
  std::array<std::uint8_t, kUsbReportSize> report{};
  // The longest payload: id, length, 62 bytes and sum take 1 + 1 + 62 + 1 = 65 bytes, which puts
  // the sum at index 64.
  std::vector<std::uint8_t> payload(62, 0x01);
  ASSERT_TRUE(FrameUsbReport(report, payload));
  EXPECT_EQ(report[1], 62);
  EXPECT_EQ(report[64], 62) << "the sum is the report's last byte";
  payload.push_back(0x01);
  // Refilled so that a write made before the refusal would show.
  report.fill(0x33);
  EXPECT_FALSE(FrameUsbReport(report, payload));
  EXPECT_FALSE(FrameUsbReport(report, {}));
  EXPECT_EQ(report[1], 0x33) << "a refused payload writes nothing";
}

TEST(UsbReport, ReceivedPayloadChecked) {
  struct Case {
    const char* Name;
    int Length;
    int SumDelta;
    bool Good;
    FrameFault Fault;
  };
  const Case cases[] = {
      {"good", 3, 0, true, FrameFault::kNone},
      {"good longest", 62, 0, true, FrameFault::kNone},
      {"length zero", 0, 0, false, FrameFault::kLength},
      {"length 63", 63, 0, false, FrameFault::kLength},
      {"length 255", 255, 0, false, FrameFault::kLength},
      {"bad sum", 3, 1, false, FrameFault::kSum},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, kUsbReportSize> report{};
    report[0] = 0x7;  // the report id is not examined
    report[1] = static_cast<std::uint8_t>(c.Length);
    unsigned sum = 0;
    // The second condition stops at the report's end, since the bad lengths 63 and 255 would
    // otherwise run past it.
    for (int i = 0; i < c.Length && 2 + i < kUsbReportSize; ++i) {
      report[2 + i] = static_cast<std::uint8_t>(0x40 + i);
      sum += report[2 + i];
    }
    // Only a valid length has room for a sum: with 63 it would land at index 65, one past the last
    // byte.
    if (c.Length >= 1 && c.Length <= 62) report[2 + c.Length] = static_cast<std::uint8_t>(sum + c.SumDelta);
    auto payload = UsbReportPayload(report);
    EXPECT_EQ(!payload.empty(), c.Good) << c.Name;
    const UsbReportRead read = ReadUsbReport(report);
    EXPECT_EQ(read.Fault, c.Fault) << c.Name;
    // Both readers must give the same view down to its address, for refused reports as well.
    EXPECT_EQ(read.Payload.data(), payload.data()) << c.Name;
    EXPECT_EQ(read.Payload.size(), payload.size()) << c.Name;
    if (c.Good) {
      EXPECT_EQ(payload.size(), static_cast<std::size_t>(c.Length)) << c.Name;
      EXPECT_EQ(payload[0], 0x40) << c.Name;
    }
  }
}

TEST(TcpFrame, OutgoingAndIncomingFraming) {
  const std::uint8_t payload[] = {0x01, 0x8A};
  std::array<std::uint8_t, kTcpOutFrameSize> out{};
  // The size returned counts sync byte, length, two payload bytes and sum. The two directions
  // differ only in the sync byte, 0x5A out and 0xA5 in.
  ASSERT_EQ(FrameTcpOut(out, payload), 5);
  EXPECT_EQ(Bytes(std::span(out).first(5)), (std::vector<std::uint8_t>{0x5A, 0x02, 0x01, 0x8A, 0x8B}));
  std::array<std::uint8_t, kTcpInFrameSize> in{};
  ASSERT_EQ(FrameTcpIn(in, payload), 5);
  EXPECT_EQ(Bytes(std::span(in).first(5)), (std::vector<std::uint8_t>{0xA5, 0x02, 0x01, 0x8A, 0x8B}));
}

TEST(TcpFrame, LengthBounds) {
  std::array<std::uint8_t, kTcpOutFrameSize> out{};
  std::vector<std::uint8_t> payload(131, 0x02);
  EXPECT_EQ(FrameTcpOut(out, payload), 134);
  // 131 * 2 = 262, of which the low byte, 6, is kept.
  EXPECT_EQ(out[133], static_cast<std::uint8_t>(131 * 2));
  payload.push_back(0x02);
  // A return of 0 means no frame was made: 132 is one over the outgoing limit, as 63 is for the
  // incoming one below.
  EXPECT_EQ(FrameTcpOut(out, payload), 0);
  std::array<std::uint8_t, kTcpInFrameSize> in{};
  EXPECT_EQ(FrameTcpIn(in, std::span(payload).first(62)), 65);
  EXPECT_EQ(FrameTcpIn(in, std::span(payload).first(63)), 0);
  EXPECT_EQ(FrameTcpOut(out, {}), 0);
}

TEST(FirmwareFrame, HeaderDataPaddingAndSum) {
  std::array<std::uint8_t, kFirmwareFrameSize> frame{};
  // 25 bytes short of the 512 data bytes a frame holds, so data and padding both appear.
  std::vector<std::uint8_t> data(487, 0x01);
  FrameFirmwareBlock(frame, 0x00, 0x01, data);
  // The payload of 3 + 512 = 515 bytes doesn't fit a length byte, so 0xFF stands in its place as a
  // marker.
  EXPECT_EQ(Bytes(std::span(frame).first(5)), (std::vector<std::uint8_t>{0x5A, 0xFF, 0xFD, 0x00, 0x01}));
  EXPECT_EQ(frame[5], 0x01);
  EXPECT_EQ(frame[5 + 486], 0x01);
  EXPECT_EQ(frame[5 + 487], 0xFF);
  EXPECT_EQ(frame[516], 0xFF);
  // The sum leaves out the sync byte and the marker but counts the padding: 253 + 0 + 1 + 487 +
  // 6375 = 7116, whose low byte is 0xCC.
  const unsigned sum = 0xFD + 0x00 + 0x01 + 487 * 0x01 + 25 * 0xFF;
  EXPECT_EQ(frame[517], static_cast<std::uint8_t>(sum));
}

// Copies each payload as soon as Feed reports it. The parser is the caller's, so a frame left half
// read stays in progress for the next call.
std::vector<std::vector<std::uint8_t>> ParseAll(TcpFrameParser& parser,
                                                const std::vector<std::uint8_t>& stream) {
  std::vector<std::vector<std::uint8_t>> frames;
  for (std::uint8_t b : stream) {
    if (parser.Feed(b)) frames.push_back(Bytes(parser.Payload()));
  }
  return frames;
}

TEST(TcpFrameParser, StreamsOfGoodAndMalformedFrames) {
  using FrameList = std::vector<std::vector<std::uint8_t>>;
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Stream;
    FrameList Frames;
  };
  std::vector<std::uint8_t> longest = {0xA5, 62};
  for (int i = 0; i < 62; ++i) longest.push_back(1);
  longest.push_back(62);
  // 63 is one over the incoming limit, so the frame is dropped at its length byte and the 0x11
  // bytes are passed over as noise until the next sync byte.
  std::vector<std::uint8_t> overrun = {0xA5, 63};
  for (int i = 0; i < 70; ++i) overrun.push_back(0x11);
  overrun.insert(overrun.end(), {0xA5, 0x01, 0x0A, 0x0A});
  // Some sums are chosen to be awkward: 0xFF + 0x01 wraps to 0x00, and 0xA5 + 0x00 gives a sum
  // equal to the sync byte, which must not start a new frame there.
  const Case cases[] = {
      {"noise then a frame", {0x00, 0xA5, 0x02, 0x01, 0x8A, 0x8B}, {{0x01, 0x8A}}},
      {"bad sum", {0xA5, 0x02, 0x01, 0x8A, 0x8C}, {}},
      {"bad sum then a good frame", {0xA5, 0x01, 0x0A, 0x0B, 0xA5, 0x01, 0x0A, 0x0A}, {{0x0A}}},
      {"length zero", {0xA5, 0x00, 0xA5, 0x01, 0x0A, 0x0A}, {{0x0A}}},
      {"length above a slot, bytes searched for sync", overrun, {{0x0A}}},
      {"longest frame", longest, {std::vector<std::uint8_t>(62, 1)}},
      {"outgoing sync is not ours", {0x5A, 0x01, 0x0A, 0x0A}, {}},
      {"two frames back to back",
       {0xA5, 0x01, 0x0A, 0x0A, 0xA5, 0x02, 0xFF, 0x01, 0x00},
       {{0x0A}, {0xFF, 0x01}}},
      {"sync byte inside a payload", {0xA5, 0x02, 0xA5, 0x00, 0xA5}, {{0xA5, 0x00}}},
      {"truncated frame", {0xA5, 0x04, 0x01, 0x02}, {}},
  };
  for (const auto& c : cases) {
    TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
    EXPECT_EQ(ParseAll(parser, c.Stream), c.Frames) << c.Name;
  }
}

// A firmware frame as the program sends it, its command byte and its sum offset as asked.
std::vector<std::uint8_t> FirmwareFrame(std::uint8_t command, int sumDelta) {
  std::array<std::uint8_t, kFirmwareFrameSize> frame{};
  const std::uint8_t block[] = {0x12, 0x34};
  FrameFirmwareBlock(frame, 0x00, 0x02, block);
  // Changed after framing, so the sum is taken again below, from offset 2 past the sync byte and
  // marker. With sumDelta 0 a frame of another command therefore still has a right sum.
  frame[2] = command;
  frame[kFirmwareFrameSize - 1] =
      static_cast<std::uint8_t>(PayloadSum(std::span(frame).subspan(2, kFirmwareFramePayload)) + sumDelta);
  return Bytes(frame);
}

TEST(TcpFrameParser, SaysWhyEachByteOutsideAFrameOrEndingARefusedOneIsNotAFrame) {
  // The index of a byte and what it said.
  using Fault = std::pair<int, FrameFault>;
  struct Case {
    const char* Name;
    FirmwareFrames Firmware;
    std::vector<std::uint8_t> Stream;
    std::vector<Fault> Faults;
    std::vector<std::size_t> Frames;  // the payload sizes of the frames found
  };
  const std::vector<std::uint8_t> firmware = FirmwareFrame(kFirmwareFrameCommand, 0);
  // The poll shows that the parser goes back to ordinary lengths after a firmware frame.
  std::vector<std::uint8_t> firmwareThenPoll = firmware;
  firmwareThenPoll.insert(firmwareThenPoll.end(), {0x5A, 0x02, 0x01, 0x8A, 0x8B});
  // A refused length is reported at the length byte itself, and the next byte is already searched
  // for sync: after a zero length, the 0x5A at index 2 opens a good frame. A marker with another
  // command is refused at index 2, without waiting for the 515 payload bytes.
  const Case cases[] = {
      {"a good frame", FirmwareFrames::kRefused, {0x5A, 0x02, 0x01, 0x8A, 0x8B}, {}, {2}},
      {"bytes before the sync byte",
       FirmwareFrames::kRefused,
       {0x00, 0xA5, 0x5A, 0x01, 0x13, 0x13},
       {{0, FrameFault::kStray}, {1, FrameFault::kStray}},
       {1}},
      {"a bad sum", FirmwareFrames::kRefused, {0x5A, 0x02, 0x01, 0x8A, 0x8C}, {{4, FrameFault::kSum}}, {}},
      {"length zero",
       FirmwareFrames::kRefused,
       {0x5A, 0x00, 0x5A, 0x01, 0x13, 0x13},
       {{1, FrameFault::kLength}},
       {1}},
      {"length 132",
       FirmwareFrames::kRefused,
       {0x5A, 0x84, 0x13},
       {{1, FrameFault::kLength}, {2, FrameFault::kStray}},
       {}},
      {"a firmware frame where none is taken",
       FirmwareFrames::kRefused,
       {0x5A, 0xFF},
       {{1, FrameFault::kLength}},
       {}},
      {"a firmware frame, then a poll",
       FirmwareFrames::kTaken,
       firmwareThenPoll,
       {},
       {static_cast<std::size_t>(kFirmwareFramePayload), 2}},
      {"a firmware frame with a bad sum",
       FirmwareFrames::kTaken,
       FirmwareFrame(kFirmwareFrameCommand, 1),
       {{kFirmwareFrameSize - 1, FrameFault::kSum}},
       {}},
      {"a firmware frame of another command",
       FirmwareFrames::kTaken,
       {0x5A, 0xFF, CMD_WRITE_IMAGE, 0x5A, 0x01, 0x13, 0x13},
       {{2, FrameFault::kFirmwareCommand}},
       {1}},
  };
  for (const Case& c : cases) {
    // Set up for the outgoing direction, so 0xA5 counts as a stray byte here.
    TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload, c.Firmware);
    std::vector<Fault> faults;
    std::vector<std::size_t> frames;
    for (std::size_t i = 0; i < c.Stream.size(); ++i) {
      if (parser.Feed(c.Stream[i])) frames.push_back(parser.Payload().size());
      // Read after each Feed, because the fault belongs to that byte alone and the next one
      // replaces it.
      if (parser.Fault() != FrameFault::kNone) faults.push_back({static_cast<int>(i), parser.Fault()});
    }
    EXPECT_EQ(faults, c.Faults) << c.Name;
    EXPECT_EQ(frames, c.Frames) << c.Name;
  }
}

TEST(TcpFrameParser, KeepsTheFirmwareFramesCommandBlockNumberAndBytes) {
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload, FirmwareFrames::kTaken);
  const std::vector<std::vector<std::uint8_t>> frames =
      ParseAll(parser, FirmwareFrame(kFirmwareFrameCommand, 0));
  ASSERT_EQ(frames.size(), 1u);
  // The payload starts at the command byte, without sync and marker; the block number and data
  // follow, and padding begins right after the two data bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(frames[0].begin(), frames[0].begin() + 6),
            (std::vector<std::uint8_t>{kFirmwareFrameCommand, 0x00, 0x02, 0x12, 0x34, 0xFF}));
}

TEST(TcpFrameParser, ResetForgetsAFrameInProgress) {
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  // Leaves a frame open with one of its three payload bytes read.
  ParseAll(parser, {0xA5, 0x03, 0x01});
  parser.Reset();
  // Without the Reset, 0x01 and 0x02 would complete the old payload and 0xA5 would be taken for
  // its sum, which should be 4.
  EXPECT_EQ(ParseAll(parser, {0x01, 0x02, 0xA5, 0x01, 0x07, 0x07}),
            (std::vector<std::vector<std::uint8_t>>{{0x07}}));
}

TEST(TcpFrameParser, RoundTripsEveryFramedLength) {
  // One parser serves all lengths, so each frame must also leave it ready for the next.
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload);
  for (int n = 1; n <= kTcpOutMaxPayload; ++n) {
    std::vector<std::uint8_t> payload(n);
    // The start value changes with n, so bytes left from the previous frame would show. For n = 12
    // the values run from 84 to 95 and include the sync byte, 90, inside the payload.
    for (int i = 0; i < n; ++i) payload[i] = static_cast<std::uint8_t>(n * 7 + i);
    std::array<std::uint8_t, kTcpOutFrameSize> frame{};
    const int size = FrameTcpOut(frame, payload);
    ASSERT_EQ(size, n + 3);
    auto frames = ParseAll(parser, Bytes(std::span(frame).first(size)));
    ASSERT_EQ(frames.size(), 1u) << n;
    EXPECT_EQ(frames[0], payload);
  }
}

}  // namespace
