/*
 * Checks how a firmware image is accepted, cut into blocks and given to the device over USB or
 * TCP, and how a transfer ends. HoldFirmwareImage keeps an image whose checksum fits;
 * AnswerFirmwareRequest then answers the device's requests with blocks, the checksum and the end,
 * which drops the image. USB blocks go through the queue that TakeSent reads, while a TCP block
 * waits in a frame marked by FirmwareFramePending. Progress and mode are shared link state, and a
 * watchdog ends a transfer whose device falls silent.
 */
#include "link/firmware.h"

#include "link/queue_command.h"
#include "link_fixture.h"
#include "protocol/commands.h"

namespace {

// An image of n bytes whose last byte is the sum of the others.
std::vector<BYTE> Image(std::size_t n) {
  std::vector<BYTE> image(n);
  // Written as i + 1 < n because n - 1 would wrap around for n = 0.
  for (std::size_t i = 0; i + 1 < n; ++i) image[i] = static_cast<BYTE>(i * 7 + 1);
  if (n > 0) image[n - 1] = PayloadSum(std::span(image).first(n - 1));
  return image;
}

class FirmwareTest : public LinkStateTest {
 protected:
  void SetUp() override {
    LinkStateTest::SetUp();
    // Most of these tests answer requests in the middle of an upgrade; the one that starts a
    // transfer sets the mode back to 0 first.
    UpgradeMode = 1;
  }
};

TEST_F(FirmwareTest, OnlyCheckedImagesAreHeld) {
  auto good = Image(113);
  auto bad = good;
  bad[5] ^= 1;
  EXPECT_TRUE(IsSendableFirmware(good));
  EXPECT_FALSE(IsSendableFirmware(bad));
  EXPECT_FALSE(IsSendableFirmware({}));
  // A single byte is a checksum over no data, which is still a valid image.
  EXPECT_TRUE(IsSendableFirmware(Image(1)));
  EXPECT_FALSE(HoldFirmwareImage(bad));
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_TRUE(HoldFirmwareImage(good));
  EXPECT_EQ(FirmwareSize(), 113u);
  EXPECT_EQ(FirmwareChecksum, good.back());
}

TEST_F(FirmwareTest, ImageTooLargeForBlockNumbersIsRefused) {
  // Block numbers have two bytes, and the closing checksum byte belongs to no block: 65535 * 56 +
  // 1 = 3669961 bytes is the largest image taken.
  const std::size_t largest = 0xFFFFu * kUsbFirmwareBlockSize + 1;
  EXPECT_TRUE(IsSendableFirmware(Image(largest)));
  EXPECT_FALSE(IsSendableFirmware(Image(largest + 1)));
}

TEST_F(FirmwareTest, UsbTransferOfTwoBlocksThenChecksumThenEnd) {
  UsbConnected = 0;
  // 113 = 2 * 56 + 1: two full USB blocks and the checksum byte, which travels in a message of its
  // own.
  const auto image = Image(113);
  ASSERT_TRUE(HoldFirmwareImage(image));
  EXPECT_EQ(FirmwareBlockCount(kUsbFirmwareBlockSize), 2);
  EXPECT_EQ(AnswerFirmwareRequest(0, 0, true), FirmwareRequestResult::kBlockSent);
  EXPECT_EQ(ProgressPermille, 0u);
  EXPECT_EQ(LastBlockSent, 0);
  EXPECT_EQ(AnswerFirmwareRequest(0, 1, true), FirmwareRequestResult::kBlockSent);
  // Progress counts the blocks before the one asked for: block 1 of 2 gives 1 * 1000 / 2 = 500,
  // and 1000 comes only with the end.
  EXPECT_EQ(ProgressPermille, 500u);
  EXPECT_EQ(LastBlockSent, 1);
  // Block 2 does not exist, and the last block has gone out, so the checksum follows. In
  // BlockContents a request past the end that comes first still gets a block.
  EXPECT_EQ(AnswerFirmwareRequest(0, 2, true), FirmwareRequestResult::kChecksumSent);
  EXPECT_EQ(AnswerFirmwareRequest(0xFF, 0xFF, true), FirmwareRequestResult::kTransferEnded);
  EXPECT_EQ(UpgradeMode, 0);
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_FALSE(HasFirmwareImage());

  const auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 4u);
  std::vector<BYTE> block0 = {0xFD, 0, 0};
  block0.insert(block0.end(), image.begin(), image.begin() + 56);
  std::vector<BYTE> block1 = {0xFD, 0, 1};
  block1.insert(block1.end(), image.begin() + 56, image.begin() + 112);
  EXPECT_EQ(sent[0], block0);
  EXPECT_EQ(sent[1], block1);
  EXPECT_EQ(sent[2], (std::vector<BYTE>{0xFE, image[112]}));
  EXPECT_EQ(sent[3], (std::vector<BYTE>{0xFF}));
}

TEST_F(FirmwareTest, BlockContents) {
  struct Case {
    const char* Name;
    std::size_t Size;
    int Block;
    bool OverUsb;
    std::size_t ImageBytes;
    bool Last;
  };
  // ImageBytes is how much of the block comes from the image; the rest must be 0xFF. For 1000
  // bytes over TCP, 999 are data and block 1 starts at 512, which leaves 487.
  const Case cases[] = {
      {"one byte image over USB", 1, 0, true, 0, true},
      {"request beyond the last USB block", 113, 5, true, 0, true},
      {"second TCP block of 1000 bytes", 1000, 1, false, 487, true},
      {"first TCP block", 1000, 0, false, 512, false},
      {"one byte image over TCP", 1, 0, false, 0, true},
  };
  for (const auto& c : cases) {
    // Run again for each case, since the held image, LastBlockSent and the pending frame are
    // shared by all of them.
    SetUp();
    const auto image = Image(c.Size);
    ASSERT_TRUE(HoldFirmwareImage(image)) << c.Name;
    ASSERT_EQ(AnswerFirmwareRequest(0, static_cast<BYTE>(c.Block), c.OverUsb),
              FirmwareRequestResult::kBlockSent)
        << c.Name;
    EXPECT_EQ(LastBlockSent == 1, c.Last) << c.Name;
    std::vector<BYTE> data;
    if (c.OverUsb) {
      auto sent = TakeSent();
      ASSERT_EQ(sent.size(), 1u) << c.Name;
      ASSERT_EQ(sent[0].size(), 59u) << c.Name;
      // A USB block is 59 bytes: 0xFD, two bytes of block number and 56 of data.
      data.assign(sent[0].begin() + 3, sent[0].end());
    } else {
      EXPECT_EQ(FirmwareFramePending, 1) << c.Name;
      std::array<BYTE, kFirmwareFrameSize> frame{};
      ASSERT_TRUE(CopyFirmwareFrame(frame)) << c.Name;
      EXPECT_EQ(frame[4], c.Block) << c.Name;
      // In the TCP frame the data fills bytes 5 to 516, and the sum in byte 517 covers bytes 2 to
      // 516, so the block number is protected too.
      EXPECT_EQ(frame[517], PayloadSum(std::span(frame).subspan(2, 515))) << c.Name;
      data.assign(frame.begin() + 5, frame.begin() + 517);
    }
    const std::size_t offset = static_cast<std::size_t>(c.Block) * (c.OverUsb ? 56 : 512);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const BYTE expected = i < c.ImageBytes ? image[offset + i] : BYTE{0xFF};
      ASSERT_EQ(data[i], expected) << c.Name << " byte " << i;
    }
  }
}

TEST_F(FirmwareTest, RequestWithoutImageSendsNothing) {
  EXPECT_EQ(AnswerFirmwareRequest(0, 0, true), FirmwareRequestResult::kNothingSent);
  EXPECT_EQ(AnswerFirmwareRequest(0, 0, false), FirmwareRequestResult::kNothingSent);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(FirmwareFramePending, 0);
}

TEST_F(FirmwareTest, NormalCommandsAreHeldBackWhileBlocksPass) {
  ASSERT_TRUE(HoldFirmwareImage(Image(60)));
  // An ordinary command is refused in upgrade mode, while a firmware block still gets into the
  // same queue.
  const BYTE chunk[] = {0x11, 0x00, 0x00, 0x01, 0x00};
  EXPECT_FALSE(QueueCommand(chunk));
  EXPECT_TRUE(SendFirmwareBlock(0, 0));
  const auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], 0xFD);
}

TEST_F(FirmwareTest, StartQueuesTheStartCommand) {
  UpgradeMode = 0;
  ProgressPermille = 700;
  StartFirmwareTransfer();
  EXPECT_EQ(UpgradeMode, 1);
  EXPECT_EQ(ProgressPermille, 0u);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0xFC}}));
}

TEST_F(FirmwareTest, SilentDeviceEndsTheTransferAfterSixtySeconds) {
  ASSERT_TRUE(HoldFirmwareImage(Image(113)));
  StartFirmwareTransfer();
  // An erase of the device's flash before its first request.
  for (int i = 0; i < 400; ++i) ASSERT_EQ(RunUpgradeWatchdogTick(), UpgradeWatchdogResult::kWaiting);
  AnswerFirmwareRequest(0, 0, true);  // a request restarts the watch
  // 600 quiet ticks are allowed and the next one gives up. Had the request not restarted the
  // count, the 400 ticks before it would have ended the wait 400 ticks earlier.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(RunUpgradeWatchdogTick(), UpgradeWatchdogResult::kWaiting) << i;
  EXPECT_EQ(RunUpgradeWatchdogTick(), UpgradeWatchdogResult::kGaveUp);
  EXPECT_EQ(UpgradeMode, 0);
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_EQ(RunUpgradeWatchdogTick(), UpgradeWatchdogResult::kWaiting) << "nothing runs any more";
}

}  // namespace
