#include "protocol/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Bytes(std::span<const BYTE> s) {
  return {s.begin(), s.end()};
}

TEST(UsbReport, FramesPayloadWithIdLengthAndSum) {
  std::array<BYTE, kUsbReportSize> report;
  report.fill(0xEE);
  const BYTE payload[] = {0x01, 0x8A};
  ASSERT_TRUE(FrameUsbReport(report, payload));
  EXPECT_EQ(Bytes(std::span(report).first(5)), (std::vector<BYTE>{0x00, 0x02, 0x01, 0x8A, 0x8B}));
  EXPECT_EQ(report[5], 0xEE) << "the rest of the report keeps what it held";
}

TEST(UsbReport, LengthBounds) {
  std::array<BYTE, kUsbReportSize> report{};
  std::vector<BYTE> payload(62, 0x01);
  ASSERT_TRUE(FrameUsbReport(report, payload));
  EXPECT_EQ(report[1], 62);
  EXPECT_EQ(report[64], 62) << "the sum is the report's last byte";
  payload.push_back(0x01);
  report.fill(0x33);
  EXPECT_FALSE(FrameUsbReport(report, payload));
  EXPECT_FALSE(FrameUsbReport(report, {}));
  EXPECT_EQ(report[1], 0x33) << "a refused payload writes nothing";
}

TEST(UsbReport, ReceivedPayloadChecked) {
  struct Case {
    const char* Name;
    int length;
    int SumDelta;
    bool Good;
  };
  const Case cases[] = {
      {"good", 3, 0, true},        {"good longest", 62, 0, true}, {"length zero", 0, 0, false},
      {"length 63", 63, 0, false}, {"length 255", 255, 0, false}, {"bad sum", 3, 1, false},
  };
  for (const auto& c : cases) {
    std::array<BYTE, kUsbReportSize> report{};
    report[0] = 0x7;  // the report id is not examined
    report[1] = static_cast<BYTE>(c.length);
    unsigned sum = 0;
    for (int i = 0; i < c.length && 2 + i < kUsbReportSize; ++i) {
      report[2 + i] = static_cast<BYTE>(0x40 + i);
      sum += report[2 + i];
    }
    if (c.length >= 1 && c.length <= 62) report[2 + c.length] = static_cast<BYTE>(sum + c.SumDelta);
    auto payload = UsbReportPayload(report);
    EXPECT_EQ(!payload.empty(), c.Good) << c.Name;
    if (c.Good) {
      EXPECT_EQ(payload.size(), static_cast<std::size_t>(c.length)) << c.Name;
      EXPECT_EQ(payload[0], 0x40) << c.Name;
    }
  }
}

TEST(TcpFrame, OutgoingAndIncomingFraming) {
  const BYTE payload[] = {0x01, 0x8A};
  std::array<BYTE, kTcpOutFrameSize> out{};
  ASSERT_EQ(FrameTcpOut(out, payload), 5);
  EXPECT_EQ(Bytes(std::span(out).first(5)), (std::vector<BYTE>{0x5A, 0x02, 0x01, 0x8A, 0x8B}));
  std::array<BYTE, kTcpInFrameSize> in{};
  ASSERT_EQ(FrameTcpIn(in, payload), 5);
  EXPECT_EQ(Bytes(std::span(in).first(5)), (std::vector<BYTE>{0xA5, 0x02, 0x01, 0x8A, 0x8B}));
}

TEST(TcpFrame, LengthBounds) {
  std::array<BYTE, kTcpOutFrameSize> out{};
  std::vector<BYTE> payload(131, 0x02);
  EXPECT_EQ(FrameTcpOut(out, payload), 134);
  EXPECT_EQ(out[133], static_cast<BYTE>(131 * 2));
  payload.push_back(0x02);
  EXPECT_EQ(FrameTcpOut(out, payload), 0);
  std::array<BYTE, kTcpInFrameSize> in{};
  EXPECT_EQ(FrameTcpIn(in, std::span(payload).first(62)), 65);
  EXPECT_EQ(FrameTcpIn(in, std::span(payload).first(63)), 0);
  EXPECT_EQ(FrameTcpOut(out, {}), 0);
}

TEST(FirmwareFrame, HeaderDataPaddingAndSum) {
  std::array<BYTE, kFirmwareFrameSize> frame{};
  std::vector<BYTE> data(487, 0x01);
  FrameFirmwareBlock(frame, 0x00, 0x01, data);
  EXPECT_EQ(Bytes(std::span(frame).first(5)), (std::vector<BYTE>{0x5A, 0xFF, 0xFD, 0x00, 0x01}));
  EXPECT_EQ(frame[5], 0x01);
  EXPECT_EQ(frame[5 + 486], 0x01);
  EXPECT_EQ(frame[5 + 487], 0xFF);
  EXPECT_EQ(frame[516], 0xFF);
  const unsigned sum = 0xFD + 0x00 + 0x01 + 487 * 0x01 + 25 * 0xFF;
  EXPECT_EQ(frame[517], static_cast<BYTE>(sum));
}

std::vector<std::vector<BYTE>> ParseAll(TcpFrameParser& parser, const std::vector<BYTE>& stream) {
  std::vector<std::vector<BYTE>> frames;
  for (BYTE b : stream) {
    if (parser.Feed(b)) frames.push_back(Bytes(parser.Payload()));
  }
  return frames;
}

TEST(TcpFrameParser, StreamsOfGoodAndMalformedFrames) {
  using FrameList = std::vector<std::vector<BYTE>>;
  struct Case {
    const char* Name;
    std::vector<BYTE> Stream;
    FrameList Frames;
  };
  std::vector<BYTE> longest = {0xA5, 62};
  for (int i = 0; i < 62; ++i) longest.push_back(1);
  longest.push_back(62);
  std::vector<BYTE> overrun = {0xA5, 63};
  for (int i = 0; i < 70; ++i) overrun.push_back(0x11);
  overrun.insert(overrun.end(), {0xA5, 0x01, 0x0A, 0x0A});
  const Case cases[] = {
      {"noise then a frame", {0x00, 0xA5, 0x02, 0x01, 0x8A, 0x8B}, {{0x01, 0x8A}}},
      {"bad sum", {0xA5, 0x02, 0x01, 0x8A, 0x8C}, {}},
      {"bad sum then a good frame", {0xA5, 0x01, 0x0A, 0x0B, 0xA5, 0x01, 0x0A, 0x0A}, {{0x0A}}},
      {"length zero", {0xA5, 0x00, 0xA5, 0x01, 0x0A, 0x0A}, {{0x0A}}},
      {"length above a slot, bytes searched for sync", overrun, {{0x0A}}},
      {"longest frame", longest, {std::vector<BYTE>(62, 1)}},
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

TEST(TcpFrameParser, ResetForgetsAFrameInProgress) {
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  ParseAll(parser, {0xA5, 0x03, 0x01});
  parser.Reset();
  EXPECT_EQ(ParseAll(parser, {0x01, 0x02, 0xA5, 0x01, 0x07, 0x07}), (std::vector<std::vector<BYTE>>{{0x07}}));
}

TEST(TcpFrameParser, RoundTripsEveryFramedLength) {
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload);
  for (int n = 1; n <= kTcpOutMaxPayload; ++n) {
    std::vector<BYTE> payload(n);
    for (int i = 0; i < n; ++i) payload[i] = static_cast<BYTE>(n * 7 + i);
    std::array<BYTE, kTcpOutFrameSize> frame{};
    const int size = FrameTcpOut(frame, payload);
    ASSERT_EQ(size, n + 3);
    auto frames = ParseAll(parser, Bytes(std::span(frame).first(size)));
    ASSERT_EQ(frames.size(), 1u) << n;
    EXPECT_EQ(frames[0], payload);
  }
}

}  // namespace
