// Random bytes from the device never overrun a buffer: every frame and payload is taken apart
// within its bounds (the sanitizer build checks each access).
#include "link/reply_dispatch.h"

#include "link/firmware.h"
#include "link_fixture.h"
#include "protocol/commands.h"

#include <random>

namespace {

// Counts events so a test can tell that some input got all the way through the dispatcher. The one
// event that carries an index also has it checked against 0 to 11.
struct CountingEvents : ReplyEvents {
  int Count = 0;
  void DeviceIdentified() override { ++Count; }
  void ParamImageRead() override { ++Count; }
  void SystemBlockRead() override { ++Count; }
  void ChannelNameChanged(int output) override {
    EXPECT_GE(output, 0);
    EXPECT_LT(output, 12);
    ++Count;
  }
  void UpgradeModeRequested() override { ++Count; }
  void SaveConfirmed() override { ++Count; }
  void FirmwareTransferEnded() override { ++Count; }
};

using MalformedInputTest = LinkStateTest;

TEST_F(MalformedInputTest, RandomTcpStreamIsParsedAndDispatchedWithinBounds) {
  std::vector<BYTE> image(3000, 0x5A);
  // The last byte is the sum of the 2999 bytes before it, so HoldFirmwareImage accepts the image.
  image.back() = PayloadSum(std::span(image).first(2999));
  ASSERT_TRUE(HoldFirmwareImage(image));
  // The fixed seed repeats the same run, so a failure can be reproduced.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255);
  const BYTE commands[] = {0x01, 0x02, 0x04, 0x0A, 0x0D, 0x0E, 0x0F, 0xFE, 0xFF, 0x33};
  // The parser outlives the loop: a stream that ends inside a frame leaves its state for the next
  // stream to meet.
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  CountingEvents events;
  for (int i = 0; i < 20000; ++i) {
    // Good frames of every command with random contents, the same with one byte changed, and noise.
    std::vector<BYTE> payload(byte(rng) % 62 + 1);
    for (auto& b : payload) b = static_cast<BYTE>(byte(rng));
    payload[0] = commands[i % std::size(commands)];
    // Brings the index byte down to 0..79, which covers the image packets 0..74 and a few indices
    // past them.
    if (payload.size() > 1) payload[1] = static_cast<BYTE>(payload[1] % 80);
    std::array<BYTE, kTcpInFrameSize> frame{};
    const int n = FrameTcpIn(frame, payload);
    std::vector<BYTE> stream(frame.begin(), frame.begin() + n);
    // Setting the lowest bit keeps the mask from being zero, so the chosen byte really changes.
    if (i % 4 == 1) stream[byte(rng) % n] ^= static_cast<BYTE>(byte(rng) | 1);
    // The new length is 0..n-1, so at least the sum byte is missing.
    if (i % 4 == 2) stream.resize(byte(rng) % n);
    if (i % 4 == 3) {
      for (auto& b : stream) b = static_cast<BYTE>(byte(rng));
    }
    for (BYTE b : stream) ParseTcpByte(parser, b);
    // One stream may complete no frame or several, so the ring is drained before the next stream.
    while (DispatchNextTcpFrame(events)) {
    }
    // Throws away what the replies caused to be queued, so the outgoing ring does not fill up over
    // the run.
    TakeSent();
  }
  EXPECT_GT(events.Count, 0) << "frames formed and reached the dispatcher";
  EXPECT_GE(static_cast<int>(Model.ModelCode.load()), 0);
  EXPECT_LE(static_cast<int>(Model.ModelCode.load()), 4);
}

TEST_F(MalformedInputTest, RandomUsbReportsAreDispatchedWithinBounds) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> byte(0, 255);
  const BYTE commands[] = {0x01, 0x02, 0x04, 0x0A, 0x0D, 0x0E, 0x0F, 0xFE, 0xFF, 0x33};
  CountingEvents events;
  // Commands queued in answer now go to the USB ring, which is why the loop empties that one.
  UsbConnected = 1;
  for (int i = 0; i < 20000; ++i) {
    auto& slot = UsbInRing.WriteSlot();
    for (auto& b : slot.Bytes) b = static_cast<BYTE>(byte(rng));
    slot.Bytes[2] = commands[i % std::size(commands)];
    if (i % 2 == 0) {  // half of them with a length and sum that pass the check
      // With n at most 62 the sum lands at index 64 at the latest. The other half keep a random
      // length byte of up to 255, which can point far past the report.
      const int n = byte(rng) % 62 + 1;
      slot.Bytes[1] = static_cast<BYTE>(n);
      slot.Bytes[2 + n] = PayloadSum(std::span(slot.Bytes).subspan(2, n));
    }
    slot.Length = kUsbReportSize;
    UsbInRing.Publish();
    // True means a report was taken from the ring, whether or not its contents were accepted.
    EXPECT_TRUE(DispatchNextUsbReport(events));
    UsbOutRing.DiscardAll();
  }
  EXPECT_FALSE(DispatchNextUsbReport(events));
  EXPECT_GT(events.Count, 0);
}

}  // namespace
