/*
 * Drives a simulated Device by calling its Handle directly and plays the program's part of a
 * firmware transfer. The parameterised test enters upgrade mode with 0x14, starts with 0xFC and
 * then loops: each reply names a block, Uploader answers it, and that answer goes back into
 * Handle. After the closing checksum and the 0xFF end command the device must answer polls again.
 * The tests further down start from InTransfer, a device already waiting for block 0, and send it
 * one wrong message.
 */
#include <gtest/gtest.h>

#include "device.h"

namespace dspsim {
namespace {

// The program's side of a block transfer: answers each block request with the block, or with
// the checksum once the last block has gone.
class Uploader {
 public:
  Uploader(std::vector<uint8_t> image, size_t block_size)
      : image_(std::move(image)), block_size_(block_size) {}

  // Needs a request of at least three bytes, with the block number in bytes 1 and 2, high byte
  // first. After the last block the next request gets the checksum whatever number it carries, so
  // the flag is tested before the number is used.
  Payload Answer(const Payload& request) {
    const uint32_t block = (uint32_t{request[1]} << 8) | request[2];
    if (last_sent_) {
      last_sent_ = false;
      return {0xFE, image_.back()};
    }
    if (request[1] == 0xFF && request[2] == 0xFF) return {0xFF};
    // The image's last byte is the checksum; it travels in the 0xFE message and is never part of a
    // block.
    const size_t payload_bytes = image_.size() - 1;
    // Rounds up, but to no less than one block: 112 payload bytes in 56-byte blocks give 167 / 56
    // = 2, and an image holding only its checksum still sends one block of pure filler.
    const size_t count = std::max<size_t>(1, (payload_bytes + block_size_ - 1) / block_size_);
    Payload p = {0xFD, request[1], request[2]};
    // Blocks have a fixed size, so a short last one is filled up with 0xFF.
    p.resize(3 + block_size_, 0xFF);
    const size_t first = block * block_size_;
    for (size_t i = 0; i < block_size_ && first + i < payload_bytes; ++i) p[3 + i] = image_[first + i];
    if (block >= count - 1) last_sent_ = true;
    return p;
  }

 private:
  std::vector<uint8_t> image_;
  size_t block_size_;
  bool last_sent_ = false;
};

// An image of n bytes whose last byte is the sum of the others.
std::vector<uint8_t> FirmwareImage(size_t n) {
  // n must be at least 1, since the last byte is written unconditionally; for n = 1 the loop does
  // not run and the image is a single 0.
  std::vector<uint8_t> image(n);
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    // The remainder is at most 250, so no data byte can be mistaken for the 0xFF filler.
    image[i] = static_cast<uint8_t>((i * 13 + 1) % 251);
    sum = static_cast<uint8_t>(sum + image[i]);
  }
  image[n - 1] = sum;
  return image;
}

struct TransferCase {
  Link link;
  size_t image_size;
  // Data blocks only; the extra request that fetches the checksum is not counted.
  uint32_t blocks;
};

class FirmwareTransfer : public testing::TestWithParam<TransferCase> {};

TEST_P(FirmwareTransfer, RunsFromUpgradeModeToRestartWithAGoodChecksum) {
  const TransferCase& c = GetParam();
  const size_t block_size = c.link == Link::kUsb ? 56 : 512;
  const std::vector<uint8_t> image = FirmwareImage(c.image_size);
  Device device(FactoryState("VD2", "V1"));

  const Answer enter = device.Handle(Payload{0x14}, c.link);
  ASSERT_TRUE(enter.error.empty());
  EXPECT_TRUE(device.upgrade_mode());
  if (c.link == Link::kUsb) {
    EXPECT_EQ(enter.event, DeviceEvent::kRestart) << "comes back with the upgrade product id";
    EXPECT_TRUE(enter.replies.empty());
  } else {
    EXPECT_EQ(enter.replies, std::vector<Payload>{Payload{0xFE}}) << "asks for the upgrade";
  }
  EXPECT_TRUE(device.Handle(Payload{0x01, 0x8A}, c.link).replies.empty()) << "no polls answered meanwhile";

  Answer answer = device.Handle(Payload{0xFC}, c.link);
  ASSERT_EQ(answer.replies, std::vector<Payload>{(Payload{0xFF, 0x00, 0x00})});
  Uploader uploader(image, block_size);
  std::vector<uint32_t> requested;
  // The limit stops a device that never finishes asking; the largest case needs only 12 rounds.
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(answer.replies.size(), 1u);
    const Payload request = answer.replies[0];
    ASSERT_EQ(request.size(), 3u);
    ASSERT_EQ(request[0], 0xFF);
    if (request[1] == 0xFF && request[2] == 0xFF) break;
    requested.push_back((uint32_t{request[1]} << 8) | request[2]);
    answer = device.Handle(uploader.Answer(request), c.link);
    ASSERT_TRUE(answer.error.empty()) << answer.error;
  }
  // The checksum request carries the next number in sequence, so two blocks give the requests 0, 1
  // and 2.
  ASSERT_EQ(requested.size(), c.blocks + 1) << "every block, then once more for the checksum";
  for (uint32_t b = 0; b < requested.size(); ++b) EXPECT_EQ(requested[b], b);
  EXPECT_EQ(device.firmware().last_result, 1);
  EXPECT_EQ(device.firmware().data, std::vector<uint8_t>(image.begin(), image.end() - 1));
  EXPECT_EQ(device.firmware().blocks_received, c.blocks);

  const Answer end = device.Handle(Payload{0xFF}, c.link);
  EXPECT_EQ(end.event, DeviceEvent::kRestart);
  EXPECT_FALSE(device.upgrade_mode());
  EXPECT_EQ(device.Handle(Payload{0x01, 0x8A}, c.link).replies.size(), 2u) << "answers polls again";
}

// The sizes sit on the block edges: 113 and 57 bytes fill two and one USB blocks exactly, 513
// fills one TCP block, 1000 and 5000 leave a part-filled last block, and 1 has no data at all.
INSTANTIATE_TEST_SUITE_P(Images, FirmwareTransfer,
                         testing::Values(TransferCase{Link::kUsb, 113, 2}, TransferCase{Link::kUsb, 1, 1},
                                         TransferCase{Link::kUsb, 57, 1}, TransferCase{Link::kTcp, 1000, 2},
                                         TransferCase{Link::kTcp, 513, 1},
                                         TransferCase{Link::kTcp, 5000, 10}));

Device InTransfer(Link link) {
  Device device(FactoryState("VD2", "V1"));
  device.Handle(Payload{0x14}, link);
  device.Handle(Payload{0xFC}, link);
  return device;
}

TEST(Firmware, WrongChecksumIsRecordedAndTheTransferStillEnds) {
  Device device = InTransfer(Link::kUsb);
  Payload block = {0xFD, 0, 0};
  // Three header bytes and 56 data bytes, the size of a USB block.
  block.resize(59, 0x01);
  device.Handle(block, Link::kUsb);
  // The 56 data bytes of 0x01 add up to 0x38, so a checksum of 0x00 cannot match.
  const Answer answer = device.Handle(Payload{0xFE, 0x00}, Link::kUsb);
  EXPECT_EQ(answer.replies, std::vector<Payload>{(Payload{0xFF, 0xFF, 0xFF})});
  EXPECT_EQ(device.firmware().last_result, -1);
}

TEST(Firmware, BlockOutOfOrderIsAnErrorAndTheExpectedBlockIsAskedAgain) {
  Device device = InTransfer(Link::kUsb);
  // The size is right and only the number is wrong: block 1 comes while block 0 is due.
  Payload block = {0xFD, 0, 1};
  block.resize(59, 0x01);
  const Answer answer = device.Handle(block, Link::kUsb);
  EXPECT_FALSE(answer.error.empty());
  EXPECT_EQ(answer.replies, std::vector<Payload>{(Payload{0xFF, 0x00, 0x00})});
  EXPECT_EQ(device.firmware().blocks_received, 0u);
}

TEST(Firmware, BlockOfTheOtherLinksSizeIsAnError) {
  Device device = InTransfer(Link::kTcp);
  Payload block = {0xFD, 0, 0};
  // A USB-sized block of 59 bytes, where the TCP link expects 3 + 512 = 515.
  block.resize(59, 0x01);
  const Answer answer = device.Handle(block, Link::kTcp);
  EXPECT_FALSE(answer.error.empty());
  EXPECT_TRUE(answer.replies.empty());
}

}  // namespace
}  // namespace dspsim
