/*
 * Compares the bytes of device commands with literal expected sequences, and checks the arithmetic
 * that places chunks and fields inside the parameter image and the system block. The builders
 * return a CommandPayload, which a helper copies into a vector for comparison; a refused chunk
 * write shows as Length 0. The layout tests tie the offsets to the image sizes, and the chunk
 * write tests use the same final pieces, such as 20 bytes at 2351. The tests share no state and
 * can run in any order.
 */
#include "protocol/commands.h"
#include "protocol/image_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns an owning copy, because several tests pass a temporary payload that is gone by the time
// the bytes are compared.
std::vector<std::uint8_t> Bytes(const CommandPayload& p) {
  auto v = p.View();
  return {v.begin(), v.end()};
}

// Stops at the terminator or at the full size, so a name of the full 20 characters is stored
// without a terminator.
DeviceName NameOf(const char* text) {
  DeviceName name{};
  for (int i = 0; i < kDeviceNameSize && text[i] != 0; ++i) name[i] = text[i];
  return name;
}

// Pads the text to a 20-byte field: for "Night" the head has grown to 7 bytes, and 7 + 20 - 5
// gives 22 in total.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> head, const char* text, std::size_t count) {
  head.insert(head.end(), text, text + count);
  head.resize(head.size() + 20 - count, 0);
  return head;
}

TEST(CommandBuilders, PayloadBytes) {
  struct Case {
    const char* Name;
    CommandPayload Payload;
    std::vector<std::uint8_t> Bytes;
  };
  const Case cases[] = {
      {"device poll", BuildDeviceInfoRequest(), {0x01, 0x8A}},
      {"save mode", BuildSaveMode(3), {0x0D, 0x03}},
      {"read current image", BuildParamImageRequest(kCurrentParamsSlot), {0x0F, 0x4B, 0xFF}},
      {"read preset slot", BuildParamImageRequest(3), {0x0F, 0x4B, 0x03}},
      {"input source", BuildInputSource(9), {0x10, 0x09}},
      {"ack image", BuildSimpleCommand(CMD_IMAGE_DONE), {0x13}},
      {"enter upgrade", BuildSimpleCommand(CMD_ENTER_UPGRADE), {0x14}},
      {"factory reset", BuildSimpleCommand(CMD_FACTORY_RESET), {0x17}},
      {"read complete", BuildSimpleCommand(CMD_READ_DONE), {0x1A}},
      {"flags", BuildFlags(0x40), {0x1B, 0x40}},
      {"upgrade start", BuildSimpleCommand(CMD_UPGRADE_START), {0xFC}},
      {"checksum", BuildFirmwareChecksum(0x5C), {0xFE, 0x5C}},
      {"upgrade end", BuildSimpleCommand(CMD_UPGRADE_END), {0xFF}},
      {"mode name", BuildModeName(2, NameOf("Night")), Concat({0x12, 0x02}, "Night", 5)},
      {"full-length channel name", BuildChannelName(11, NameOf("ABCDEFGHIJKLMNOPQRST")),
       Concat({0x19, 0x0B}, "ABCDEFGHIJKLMNOPQRST", 20)},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.Payload), c.Bytes) << c.Name;
}

TEST(CommandBuilders, FirmwareBlockPadsWith0xFF) {
  const std::uint8_t data[] = {1, 2, 3};
  auto bytes = Bytes(BuildFirmwareBlock(0x01, 0x02, data));
  // Three header bytes and a fixed 56 bytes of data, however few were given.
  ASSERT_EQ(bytes.size(), 59u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<std::uint8_t>{0xFD, 0x01, 0x02, 1, 2, 3}));
  for (std::size_t i = 6; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xFF) << i;
  // 80 bytes are cut to the 56 that fit, so the last byte, index 58, is data and not padding.
  std::vector<std::uint8_t> tooMany(80, 0x07);
  bytes = Bytes(BuildFirmwareBlock(0, 0, tooMany));
  ASSERT_EQ(bytes.size(), 59u);
  EXPECT_EQ(bytes[58], 0x07);
}

TEST(CommandBuilders, ChunkWrites) {
  std::vector<std::uint8_t> image(kParamImageSize);
  // Neighbouring bytes differ by 3, so a copy taken from an offset one byte off would not match.
  for (int i = 0; i < kParamImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 3);
  // The offset goes high byte first: 2351 is 0x092F, and 20 is 0x14. 2351 + 20 = 2371 ends exactly
  // at the end of the image.
  auto bytes = Bytes(BuildChunkWrite(CMD_WRITE_IMAGE, image, 2351, 20));
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<std::uint8_t>{0x11, 0x09, 0x2F, 0x14}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end()),
            std::vector<std::uint8_t>(image.begin() + 2351, image.end()));

  bytes = Bytes(BuildChunkWrite(CMD_WRITE_SYSTEM, std::span(image).first(kSystemBlockSize), 224, 18));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<std::uint8_t>{0x16, 0x00, 0xE0, 0x12}));
  EXPECT_EQ(bytes.size(), 22u);

  struct Refused {
    int Offset;
    int Len;
  };
  // In turn: one byte over the longest chunk of 58, no data at all, a range ending at 2380 beyond
  // the 2371-byte image, and a negative offset.
  for (auto r : {Refused{0, 59}, Refused{0, 0}, Refused{2360, 20}, Refused{-1, 5}}) {
    EXPECT_EQ(BuildChunkWrite(CMD_WRITE_IMAGE, image, r.Offset, r.Len).Length, 0) << r.Offset << " " << r.Len;
  }
  EXPECT_EQ(BuildChunkWrite(CMD_WRITE_IMAGE, image, 0, 58).Length, 62) << "the longest chunk fills a report";
}

TEST(ImageLayout, ChunksCoverEachImageOnceInOrder) {
  int next = 0;
  // Each chunk must start where the one before ended, which rules out gaps and overlaps: 55 + 41 *
  // 56 + 20 = 2371.
  for (int i = 0; i < kParamChunkCount; ++i) {
    const auto chunk = ParamImageChunk(i);
    EXPECT_EQ(chunk.First, next) << i;
    EXPECT_LE(chunk.Length, kMaxChunkData) << i;
    next = chunk.First + chunk.Length;
  }
  EXPECT_EQ(next, kParamImageSize);
  EXPECT_EQ(ParamImageChunk(0), (ImageChunk{0, 55}));
  EXPECT_EQ(ParamImageChunk(1), (ImageChunk{55, 56}));
  EXPECT_EQ(ParamImageChunk(41), (ImageChunk{2295, 56}));
  EXPECT_EQ(ParamImageChunk(42), (ImageChunk{2351, 20}));
  next = 0;
  for (int i = 0; i < kSystemChunkCount; ++i) {
    EXPECT_EQ(SystemBlockChunk(i).First, next);
    next += SystemBlockChunk(i).Length;
  }
  EXPECT_EQ(next, kSystemBlockSize);
  // The last packets are short: 2368 + 3 = 2371 and 224 + 18 = 242, the ends of the image and of
  // the system block.
  EXPECT_EQ(ParamImagePacket(74), (ImageChunk{2368, 3}));
  EXPECT_EQ(SystemBlockPacket(4), (ImageChunk{224, 18}));
}

TEST(ImageLayout, OutputFieldOffsets) {
  EXPECT_EQ(OutputFieldsOf(0).Freqs, 19);
  EXPECT_EQ(OutputFieldsOf(0).Gains, 81) << "CH1 band 0 gain is bytes 81 and 82";
  EXPECT_EQ(OutputFieldsOf(2).Level, 14);
  // 989 + 193 = 1182, the byte just before the Delay of output 6 at 1183.
  EXPECT_EQ(OutputFieldsOf(5).LowPassSlope, 989 + 193);
  EXPECT_EQ(OutputFieldsOf(6).Delay, 1183);
  EXPECT_EQ(OutputFieldsOf(6).HighPassSlope, 1183 + 191);
  EXPECT_EQ(OutputFieldsOf(6).HighPassFreq, 1183 + 192);
  EXPECT_EQ(OutputFieldsOf(11).LowPassFreq + 1, kParamImageSize - 1) << "the last block ends the image";
  EXPECT_EQ(MixLevelOffset(11, 15), kSystemBlockSize - 1);
}

}  // namespace
