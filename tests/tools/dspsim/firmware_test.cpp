/*
 * Plays the program's side of a firmware upgrade against a Device, without any real link. The
 * device drives the transfer: it asks for a block by number, Uploader answers, and this goes on
 * until the checksum has been sent and the device asks for block FF FF. A Device keeps its upgrade
 * mode and the next expected block between Handle calls, so commands must come in the order 14,
 * FC, blocks, checksum, FF. Further tests break that sequence with a wrong sum, a wrong block
 * number and a wrong block size.
 */
#include <gtest/gtest.h>

#include "dspsim/device.h"

namespace dspsim {
namespace {

// The program's side of a block transfer: answers each block request with the block, or with
// the checksum once the last block has gone.
class Uploader {
 public:
  // The image must hold at least its checksum byte, as Answer reads the last byte and takes one
  // off the size.
  Uploader(std::vector<uint8_t> image, size_t blockSize) : Image(std::move(image)), BlockSize(blockSize) {}

  Payload Answer(const Payload& request) {
    const uint32_t block = (uint32_t{request[1]} << 8) | request[2];
    // Checked before the block number is used: the request after the last block names a block that
    // does not exist, and it is answered with the checksum.
    if (LastSent) {
      LastSent = false;
      return {0xFE, Image.back()};
    }
    if (request[1] == 0xFF && request[2] == 0xFF) return {0xFF};
    const size_t payloadBytes = Image.size() - 1;
    // Rounds up: 113 bytes are 112 of data, and (112 + 55) / 56 gives 2 blocks. An image of the
    // checksum alone still sends one block, all padding.
    const size_t count = std::max<size_t>(1, (payloadBytes + BlockSize - 1) / BlockSize);
    Payload p = {0xFD, request[1], request[2]};
    // The block keeps its full size even when little data is left, because the device refuses
    // other sizes.
    p.resize(3 + BlockSize, 0xFF);
    const size_t first = block * BlockSize;
    for (size_t i = 0; i < BlockSize && first + i < payloadBytes; ++i) p[3 + i] = Image[first + i];
    if (block >= count - 1) LastSent = true;
    return p;
  }

 private:
  std::vector<uint8_t> Image;
  size_t BlockSize;
  bool LastSent = false;
};

// An image of n bytes whose last byte is the sum of the others.
std::vector<uint8_t> FirmwareImage(size_t n) {
  std::vector<uint8_t> image(n);
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    image[i] = static_cast<uint8_t>((i * 13 + 1) % 251);
    sum = static_cast<uint8_t>(sum + image[i]);
  }
  image[n - 1] = sum;
  return image;
}

// ImageSize includes the checksum byte, while Blocks counts data blocks only.
struct TransferCase {
  dspsim::Link Link;
  size_t ImageSize;
  uint32_t Blocks;
};

class FirmwareTransfer : public testing::TestWithParam<TransferCase> {};

TEST_P(FirmwareTransfer, RunsFromUpgradeModeToRestartWithAGoodChecksum) {
  const TransferCase& c = GetParam();
  const size_t blockSize = c.Link == Link::kUsb ? 56 : 512;
  const std::vector<uint8_t> image = FirmwareImage(c.ImageSize);
  Device device(FactoryState("VD2", "V1"));

  const Answer enter = device.Handle(Payload{0x14}, c.Link);
  ASSERT_TRUE(enter.Error.empty());
  EXPECT_TRUE(device.UpgradeMode());
  if (c.Link == Link::kUsb) {
    EXPECT_EQ(enter.Event, DeviceEvent::kRestart) << "comes back with the upgrade product id";
    EXPECT_TRUE(enter.Replies.empty());
  } else {
    EXPECT_EQ(enter.Replies, std::vector<Payload>{Payload{0xFE}}) << "asks for the upgrade";
  }
  EXPECT_TRUE(device.Handle(Payload{0x01, 0x8A}, c.Link).Replies.empty()) << "no polls answered meanwhile";

  Answer answer = device.Handle(Payload{0xFC}, c.Link);
  ASSERT_EQ(answer.Replies, std::vector<Payload>{(Payload{0xFF, 0x00, 0x00})});
  Uploader uploader(image, blockSize);
  std::vector<uint32_t> requested;
  // The limit ends the test if the device keeps asking; the longest case, with 10 blocks, needs 12
  // rounds.
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(answer.Replies.size(), 1u);
    const Payload request = answer.Replies[0];
    ASSERT_EQ(request.size(), 3u);
    ASSERT_EQ(request[0], 0xFF);
    if (request[1] == 0xFF && request[2] == 0xFF) break;
    requested.push_back((uint32_t{request[1]} << 8) | request[2]);
    answer = device.Handle(uploader.Answer(request), c.Link);
    ASSERT_TRUE(answer.Error.empty()) << answer.Error;
  }
  // For 2 blocks the device asks for 0, 1 and 2, and the checksum answers the last of these.
  ASSERT_EQ(requested.size(), c.Blocks + 1) << "every block, then once more for the checksum";
  for (uint32_t b = 0; b < requested.size(); ++b) EXPECT_EQ(requested[b], b);
  EXPECT_EQ(device.Firmware().LastResult, 1);
  // Neither the padding nor the checksum byte may end up in the stored data.
  EXPECT_EQ(device.Firmware().Data, std::vector<uint8_t>(image.begin(), image.end() - 1));
  EXPECT_EQ(device.Firmware().BlocksReceived, c.Blocks);

  const Answer end = device.Handle(Payload{0xFF}, c.Link);
  EXPECT_EQ(end.Event, DeviceEvent::kRestart);
  EXPECT_FALSE(device.UpgradeMode());
  EXPECT_EQ(device.Handle(Payload{0x01, 0x8A}, c.Link).Replies.size(), 2u) << "answers polls again";
}

INSTANTIATE_TEST_SUITE_P(Images, FirmwareTransfer,
                         testing::Values(TransferCase{Link::kUsb, 113, 2}, TransferCase{Link::kUsb, 1, 1},
                                         TransferCase{Link::kUsb, 57, 1}, TransferCase{Link::kTcp, 1000, 2},
                                         TransferCase{Link::kTcp, 513, 1},
                                         TransferCase{Link::kTcp, 5000, 10}));

// Leaves the device waiting for block 0; the replies to both commands are dropped.
Device InTransfer(Link link) {
  Device device(FactoryState("VD2", "V1"));
  device.Handle(Payload{0x14}, link);
  device.Handle(Payload{0xFC}, link);
  return device;
}

TEST(Firmware, WrongChecksumIsRecordedAndTheTransferStillEnds) {
  Device device = InTransfer(Link::kUsb);
  Payload block = {0xFD, 0, 0};
  block.resize(59, 0x01);
  device.Handle(block, Link::kUsb);
  // The 56 bytes of 01 add up to 0x38, so a checksum of 0 is wrong.
  const Answer answer = device.Handle(Payload{0xFE, 0x00}, Link::kUsb);
  EXPECT_EQ(answer.Replies, std::vector<Payload>{(Payload{0xFF, 0xFF, 0xFF})});
  EXPECT_EQ(device.Firmware().LastResult, -1);
}

TEST(Firmware, BlockOutOfOrderIsAnErrorAndTheExpectedBlockIsAskedAgain) {
  Device device = InTransfer(Link::kUsb);
  Payload block = {0xFD, 0, 1};
  block.resize(59, 0x01);
  const Answer answer = device.Handle(block, Link::kUsb);
  EXPECT_FALSE(answer.Error.empty());
  // The device still waits for block 0, so it repeats that request instead of moving on.
  EXPECT_EQ(answer.Replies, std::vector<Payload>{(Payload{0xFF, 0x00, 0x00})});
  EXPECT_EQ(device.Firmware().BlocksReceived, 0u);
}

TEST(Firmware, BlockOfTheOtherLinksSizeIsAnError) {
  Device device = InTransfer(Link::kTcp);
  Payload block = {0xFD, 0, 0};
  // 3 + 56 bytes make a USB block, whereas TCP expects 3 + 512. Unlike a wrong number, a wrong
  // size brings no new request.
  block.resize(59, 0x01);
  const Answer answer = device.Handle(block, Link::kTcp);
  EXPECT_FALSE(answer.Error.empty());
  EXPECT_TRUE(answer.Replies.empty());
}

}  // namespace
}  // namespace dspsim
