/*
 * Checks both directions of the link framing: bytes from the program are parsed into InboundFrame
 * values, and device replies are encoded into frames and reports. For TCP a parser keeps state
 * between Feed calls and hands frames and refusals to a callback, so the tests feed it streams
 * whole, byte by byte and at random. USB reports have a fixed size and are decoded one at a time
 * without such state. A refusal shows as a filled error text, which Ok reports as false.
 */
#include "dspsim/frame_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace dspsim {
namespace {

// Builds 518 bytes: sync, the FF length mark, 515 payload bytes and the sum. The payload is the
// command, a two-byte block number (2 here) and 512 data bytes. A sumOffset of 0 gives a valid
// frame, 1 a bad sum.
std::vector<uint8_t> FirmwareFrame(uint8_t command, uint8_t sumOffset) {
  std::vector<uint8_t> frame = {0x5A, 0xFF, command, 0x00, 0x02};
  frame.resize(517, 0xFF);
  frame[5] = 0x12;
  uint8_t sum = 0;
  // The sum covers the payload only, so it starts after the sync and length bytes.
  for (size_t i = 2; i < 517; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  frame.push_back(static_cast<uint8_t>(sum + sumOffset));
  return frame;
}

struct StreamCase {
  const char* What;
  std::vector<uint8_t> Bytes;
  // One entry per reported frame: the payload size of a good one, or -1 for an error.
  std::vector<int> Frames;
};

class TcpStream : public testing::TestWithParam<StreamCase> {};

std::vector<int> Parse(const std::vector<uint8_t>& bytes, bool byteByByte,
                       std::vector<InboundFrame>* out = nullptr) {
  TcpStreamParser parser;
  std::vector<int> seen;
  const auto sink = [&](InboundFrame frame) {
    // The size is read before the frame may be moved into out.
    seen.push_back(frame.Ok() ? static_cast<int>(frame.Payload.size()) : -1);
    if (out != nullptr) out->push_back(std::move(frame));
  };
  if (byteByByte) {
    // The span points at the loop variable, which changes with the next byte, so the parser has to
    // keep its own copy of an unfinished frame.
    for (uint8_t byte : bytes) parser.Feed(std::span(&byte, 1), sink);
  } else {
    parser.Feed(bytes, sink);
  }
  return seen;
}

TEST_P(TcpStream, FindsTheFramesAndReportsTheRest) {
  EXPECT_EQ(Parse(GetParam().Bytes, false), GetParam().Frames);
}

TEST_P(TcpStream, GivesTheSameWhenBytesArriveOneByOne) {
  const StreamCase& c = GetParam();
  // Stray bytes are reported per call, so only frame results are compared for stray runs.
  std::vector<int> expected;
  std::vector<int> seen;
  for (int f : c.Frames) {
    if (f >= 0) expected.push_back(f);
  }
  for (int f : Parse(c.Bytes, true)) {
    if (f >= 0) seen.push_back(f);
  }
  EXPECT_EQ(seen, expected);
}

// After a bad length the search goes on at the next sync byte, so the following frame is found. A
// bad sum uses up the whole frame and gives one error. The firmware frame with command 11 gives
// two: its first three bytes are refused, then the other 515 are reported as one stray run.
INSTANTIATE_TEST_SUITE_P(
    Streams, TcpStream,
    testing::Values(StreamCase{"poll", {0x5A, 0x02, 0x01, 0x8A, 0x8B}, {2}},
                    StreamCase{"stray byte first", {0x00, 0x5A, 0x02, 0x01, 0x8A, 0x8B}, {-1, 2}},
                    StreamCase{"bad sum then good frame",
                               {0x5A, 0x02, 0x01, 0x8A, 0x8C, 0x5A, 0x01, 0x13, 0x13},
                               {-1, 1}},
                    StreamCase{"length 0", {0x5A, 0x00, 0x5A, 0x01, 0x13, 0x13}, {-1, 1}},
                    StreamCase{"length 132", {0x5A, 0x84, 0x5A, 0x01, 0x13, 0x13}, {-1, 1}},
                    StreamCase{"device sync byte is not a frame", {0xA5, 0x01, 0x13, 0x13}, {-1}},
                    StreamCase{"firmware frame", FirmwareFrame(0xFD, 0), {515}},
                    StreamCase{"firmware frame with a bad sum", FirmwareFrame(0xFD, 1), {-1}},
                    StreamCase{"firmware frame of another command", FirmwareFrame(0x11, 0), {-1, -1}}));

TEST(TcpStreamParser, EachRefusalSaysWhyWithTheBytesItRefused) {
  std::vector<InboundFrame> frames;
  // The last three bytes are refused as soon as the command is seen, without waiting for the rest
  // of a block.
  Parse({0x00, 0x11, 0x5A, 0x00, 0x5A, 0x02, 0x01, 0x8A, 0x8C, 0x5A, 0xFF, 0x11}, false, &frames);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seen;
  for (const InboundFrame& frame : frames) seen.emplace_back(frame.Error, frame.Raw);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::vector<uint8_t>>>{
                      {"2 bytes outside any frame", {0x00, 0x11}},
                      {"frame with payload length 0", {0x5A, 0x00}},
                      {"frame with a bad checksum", {0x5A, 0x02, 0x01, 0x8A, 0x8C}},
                      {"firmware frame without the block command", {0x5A, 0xFF, 0x11}},
                  }));
}

TEST(TcpStreamParser, KeepsTheFirmwareBlockBytes) {
  std::vector<InboundFrame> frames;
  Parse(FirmwareFrame(0xFD, 0), false, &frames);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Payload[0], 0xFD);
  // The payload starts after sync and length, so its byte 2 is byte 4 of the frame, the low half
  // of the block number.
  EXPECT_EQ(frames[0].Payload[2], 0x02);
  EXPECT_EQ(frames[0].Payload[3], 0x12);
  EXPECT_EQ(frames[0].Raw.size(), 518u);
}

TEST(TcpStreamParser, ArbitraryBytesGiveOnlyWellFormedFrames) {
  // A fixed seed repeats the same bytes on each run, so a failure can be reproduced.
  std::mt19937 random(99);
  // One parser serves all rounds, so frames may also begin in one chunk and end in a later one.
  TcpStreamParser parser;
  size_t good = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(1 + random() % 600);
    // At least a quarter of the bytes are sync bytes, which makes frame starts frequent enough for
    // some sums to match.
    for (uint8_t& byte : bytes) byte = random() % 4 == 0 ? 0x5A : static_cast<uint8_t>(random());
    parser.Feed(bytes, [&](InboundFrame frame) {
      if (!frame.Ok()) return;
      ++good;
      const size_t n = frame.Payload.size();
      EXPECT_TRUE((n >= 1 && n <= 131) || n == 515) << n;
      // Sync, length and sum are the three bytes around the payload.
      EXPECT_EQ(frame.Raw.size(), n + 3);
    });
  }
  EXPECT_GT(good, 0u) << "short frames with a matching sum turn up by chance";
}

// Length is the value written into the report, which need not fit Size; SumOffset is added to the
// right sum.
struct ReportCase {
  const char* What;
  size_t Size;
  uint8_t Length;
  int SumOffset;
  bool Ok;
};

class UsbReports : public testing::TestWithParam<ReportCase> {};

TEST_P(UsbReports, AreCheckedForLengthAndSum) {
  const ReportCase& c = GetParam();
  std::vector<uint8_t> report(c.Size, 0);
  report[0] = 0x00;
  report[1] = c.Length;
  uint8_t sum = 0;
  for (size_t i = 0; i < c.Length && 2 + i < c.Size; ++i) {
    report[2 + i] = static_cast<uint8_t>(0x10 + i);
    sum = static_cast<uint8_t>(sum + report[2 + i]);
  }
  // The sum follows the payload: for length 62 it takes byte 64, the last of 65. For 63 no room is
  // left, which is why 62 is the limit.
  if (2u + c.Length < c.Size) report[2 + c.Length] = static_cast<uint8_t>(sum + c.SumOffset);
  const InboundFrame frame = DecodeUsbReport(report);
  EXPECT_EQ(frame.Ok(), c.Ok) << frame.Error;
  if (c.Ok) {
    EXPECT_EQ(frame.Payload.size(), c.Length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UsbReports,
    testing::Values(ReportCase{"good", 65, 2, 0, true}, ReportCase{"longest", 65, 62, 0, true},
                    ReportCase{"bad sum", 65, 2, 1, false}, ReportCase{"length 0", 65, 0, 0, false},
                    ReportCase{"length 63", 65, 63, 0, false}, ReportCase{"short report", 64, 2, 0, false}));

TEST(UsbReports, EachRefusalSaysWhy) {
  // One report is changed step by step, so each check differs from the one before in a single
  // respect.
  std::vector<uint8_t> report(65, 0);
  report[1] = 63;
  EXPECT_EQ(DecodeUsbReport(report).Error, "report with payload length 63");
  report[1] = 2;
  report[2] = 0x01;
  report[3] = 0x8A;
  report[4] = 0x8C;
  EXPECT_EQ(DecodeUsbReport(report).Error, "report with a bad checksum");
  report[4] = 0x8B;
  EXPECT_EQ(DecodeUsbReport(report).Error, "");
  EXPECT_EQ(DecodeUsbReport(report).Payload, (Payload{0x01, 0x8A}));
  // The payload and sum are still intact here, so the size alone causes the refusal.
  report.pop_back();
  EXPECT_EQ(DecodeUsbReport(report).Error, "report of 64 bytes");
}

TEST(Encode, RepliesAreFramedAsTheDeviceSendsThem) {
  const Payload pollReply = {0x01, 0x8A};
  // Replies start with A5, whereas frames from the program start with 5A. The sum is 01 + 8A = 8B,
  // and the spoiled one is one higher.
  EXPECT_EQ(EncodeTcpFrame(pollReply), (std::vector<uint8_t>{0xA5, 0x02, 0x01, 0x8A, 0x8B}));
  EXPECT_EQ(EncodeTcpFrame(pollReply, Spoil::kBadChecksum),
            (std::vector<uint8_t>{0xA5, 0x02, 0x01, 0x8A, 0x8C}));
  const std::vector<uint8_t> report = EncodeUsbReport(pollReply);
  ASSERT_EQ(report.size(), 65u);
  EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + 5),
            (std::vector<uint8_t>{0x00, 0x02, 0x01, 0x8A, 0x8B}));
}

}  // namespace
}  // namespace dspsim
