/*
 * Feeds raw command payloads to a simulated device and checks what comes back and what has
 * changed. The first byte of a payload is the command; Handle returns an Answer with replies, an
 * error text and an event, and State gives the parameters to compare. Tests that need a device
 * build their own from FactoryState, so none depends on another. Parameterised suites cover model
 * ids, chunk writes and malformed payloads; the other tests follow longer exchanges, and one sends
 * random payloads.
 */
#include "dspsim/device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

namespace dspsim {
namespace {

constexpr char kId[] = "VD2-DSP12";
constexpr char kVersion[] = "V1.00";

Device NewDevice(const std::string& id = kId) {
  return Device(FactoryState(id, kVersion));
}

// The name field has one fixed size whatever the text, so the same helper builds both the commands
// sent and the replies expected.
Payload WithName(std::initializer_list<uint8_t> head, const std::string& text) {
  Payload p(head);
  const Name name = FixedText<kDeviceNameSize>(text);
  p.insert(p.end(), name.begin(), name.end());
  return p;
}

Payload ChunkWrite(uint8_t code, size_t offset, std::span<const uint8_t> data) {
  // Reserved up front: GCC 12 at -O2 misreads an insert into a four-byte vector as an overflow.
  Payload p;
  p.reserve(4 + data.size());
  // The offset goes high byte first: 2295 is 0x08F7 and becomes 08 F7. The length has a single
  // byte, so data must not be longer than 255.
  p.insert(p.end(), {code, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset),
                     static_cast<uint8_t>(data.size())});
  p.insert(p.end(), data.begin(), data.end());
  return p;
}

// Each output has three bytes, highest first: 00 05 41 gives 0x0541. Output 11 reads bytes 33 to
// 35.
uint32_t RouteMask(const SystemBlock& block, size_t output) {
  return (uint32_t{block[3 * output]} << 16) | (uint32_t{block[3 * output + 1]} << 8) | block[3 * output + 2];
}

struct ModelCase {
  const char* Id;
  int Model;
  uint32_t Mask6;   // routing of output 6 (CH7)
  uint32_t Mask11;  // routing of output 11 (CH12)
};

class ModelSelection : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelSelection, ThirdCharacterOfTheIdPicksTheModelAndItsRouting) {
  const ModelCase& c = GetParam();
  Device device = NewDevice(c.Id);
  EXPECT_EQ(ModelCodeOf(device.State().DeviceId), c.Model);
  EXPECT_EQ(RouteMask(device.State().Block, 0), 0x0541u);
  EXPECT_EQ(RouteMask(device.State().Block, 6), c.Mask6);
  EXPECT_EQ(RouteMask(device.State().Block, 11), c.Mask11);

  const Answer answer = device.Handle(Payload{0x01, 0x8A}, Link::kTcp);
  ASSERT_TRUE(answer.Error.empty());
  ASSERT_EQ(answer.Replies.size(), 2u);
  const Payload& info = answer.Replies[0];
  ASSERT_EQ(info.size(), 20u);
  EXPECT_EQ(info[0], 0x01);
  EXPECT_EQ(info[1], 0x8A);
  // The id starts at byte 3, so RZ3C-12 takes bytes 3 to 9 and byte 10 must be 0.
  EXPECT_EQ(std::string(info.begin() + 3, info.begin() + 3 + std::strlen(c.Id)), c.Id);
  EXPECT_EQ(info[3 + std::strlen(c.Id)], 0) << "the ID text is zero-filled";
  EXPECT_EQ(info[17], 1) << "input source High Level";
  const Payload& version = answer.Replies[1];
  ASSERT_EQ(version.size(), 14u);
  EXPECT_EQ(version[0], 0x02);
  EXPECT_EQ(version[1], 0x8A);
  EXPECT_EQ(std::string(version.begin() + 3, version.begin() + 8), "V1.00");
}

// RZA3 and RZ3C-12 both contain a 3, but only in the second is it the third character: the first
// gets code 3 for its A, the second code 2.
INSTANTIATE_TEST_SUITE_P(Ids, ModelSelection,
                         testing::Values(ModelCase{"QX6-A", 0, 0, 0}, ModelCase{"RZ8", 1, 0x4501, 0},
                                         ModelCase{"RZA3", 3, 0x5500, 0}, ModelCase{"RZG", 4, 0x5500, 0x8A08},
                                         ModelCase{"RZ3C-12", 2, 0x5500, 0x8A08}));

TEST(Device, FactoryImageHoldsTheDefaultsOfEveryOutput) {
  const ParamImage image = FactoryParamImage();
  // CH1 body from 19: band 0 at 20 Hz, band 30 at 20000 Hz, gain code 150, Q 432, crossovers off.
  EXPECT_EQ(image[19], 0x00);
  // A body holds three tables of 31 two-byte values, high byte first: frequencies from 0, gains
  // from 62, Q from 124, then the crossovers from 186. So band 30 lies at 60, and its 4E 20 is
  // 20000.
  EXPECT_EQ(image[20], 0x14);
  EXPECT_EQ(image[19 + 60], 0x4E);
  EXPECT_EQ(image[19 + 61], 0x20);
  EXPECT_EQ(image[19 + 62], 0x00);
  EXPECT_EQ(image[19 + 63], 0x96);
  EXPECT_EQ(image[19 + 124], 0x01);
  EXPECT_EQ(image[19 + 125], 0xB0);
  // Here each crossover is type, two-byte frequency, slope: 00, 00 14, 07 and then 00, 4E 20, 07.
  const uint8_t frontTail[] = {0x00, 0x00, 0x14, 0x07, 0x00, 0x4E, 0x20, 0x07};
  EXPECT_TRUE(std::equal(std::begin(frontTail), std::end(frontTail), image.begin() + 19 + 186));
  // CH12 block from 2173: type, slope, frequency order.
  const uint8_t rearTail[] = {0x00, 0x07, 0x00, 0x14, 0x00, 0x07, 0x4E, 0x20};
  EXPECT_TRUE(std::equal(std::begin(rearTail), std::end(rearTail), image.begin() + 2173 + 190));
  EXPECT_EQ(image[2173 + 4 + 60], 0x4E);
  EXPECT_EQ(image[18], 0) << "master volume at 0 dB";
}

TEST(Device, FullReadGivesEveryPacketInOrderWithItsSize) {
  Device device = NewDevice();
  // Make every byte distinct from its neighbours so a misplaced packet shows.
  DeviceState& state = device.MutableState();
  for (size_t i = 0; i < state.Image.size(); ++i) state.Image[i] = static_cast<uint8_t>(i * 7);
  for (size_t i = 0; i < state.Block.size(); ++i) state.Block[i] = static_cast<uint8_t>(i * 5 + 1);

  // 0x4B is 75, the number of image packets; 0xFF in the place of a slot number reads the current
  // state without a recall.
  const Answer answer = device.Handle(Payload{0x0F, 0x4B, 0xFF}, Link::kUsb);
  ASSERT_TRUE(answer.Error.empty());
  ASSERT_EQ(answer.Replies.size(), 80u);
  ParamImage image{};
  for (size_t i = 0; i < 75; ++i) {
    const Payload& p = answer.Replies[i];
    ASSERT_EQ(p[0], 0x04);
    ASSERT_EQ(p[1], i);
    // 74 packets of 32 bytes and one of 3 make 2371, each after a two-byte header. The size check
    // also keeps the copy within the image.
    ASSERT_EQ(p.size(), i < 74 ? 34u : 5u) << "packet " << i;
    std::copy(p.begin() + 2, p.end(), image.begin() + static_cast<std::ptrdiff_t>(32 * i));
  }
  EXPECT_EQ(image, state.Image);
  SystemBlock block{};
  for (size_t i = 0; i < 5; ++i) {
    const Payload& p = answer.Replies[75 + i];
    ASSERT_EQ(p[0], 0x0E);
    ASSERT_EQ(p[1], i);
    ASSERT_EQ(p.size(), i < 4 ? 58u : 20u) << "packet " << i;
    std::copy(p.begin() + 2, p.end(), block.begin() + static_cast<std::ptrdiff_t>(56 * i));
  }
  EXPECT_EQ(block, state.Block);
}

struct ChunkCase {
  uint8_t Code;
  size_t Offset;
  size_t Length;
};

class ChunkWrites : public testing::TestWithParam<ChunkCase> {};

// Compares every byte of the written store with a copy taken before, so a write that lands one
// byte off or runs on too far is caught with its position. The other store must stay as it was.
TEST_P(ChunkWrites, ChangeExactlyTheirBytes) {
  const ChunkCase& c = GetParam();
  Device device = NewDevice();
  const DeviceState before = device.State();
  std::vector<uint8_t> data(c.Length);
  std::iota(data.begin(), data.end(), uint8_t{0xA0});

  const Answer answer = device.Handle(ChunkWrite(c.Code, c.Offset, data), Link::kTcp);
  EXPECT_TRUE(answer.Error.empty()) << answer.Error;
  EXPECT_TRUE(answer.Replies.empty());

  const bool image = c.Code == 0x11;
  std::span<const uint8_t> now =
      image ? std::span<const uint8_t>(device.State().Image) : device.State().Block;
  std::span<const uint8_t> old = image ? std::span<const uint8_t>(before.Image) : before.Block;
  for (size_t i = 0; i < now.size(); ++i) {
    const bool inside = i >= c.Offset && i < c.Offset + c.Length;
    ASSERT_EQ(now[i], inside ? data[i - c.Offset] : old[i]) << "byte " << i;
  }
  if (image) {
    EXPECT_EQ(device.State().Block, before.Block);
  } else {
    EXPECT_EQ(device.State().Image, before.Image);
  }
}

// The cases include both ends of each store: 2351 + 20 = 2371 ends the image and 224 + 18 = 242
// ends the block.
INSTANTIATE_TEST_SUITE_P(ProgramChunks, ChunkWrites,
                         testing::Values(ChunkCase{0x11, 0, 55}, ChunkCase{0x11, 55, 56},
                                         ChunkCase{0x11, 2295, 56}, ChunkCase{0x11, 2351, 20},
                                         ChunkCase{0x11, 81, 2}, ChunkCase{0x16, 0, 56},
                                         ChunkCase{0x16, 224, 18}, ChunkCase{0x16, 48, 1}));

struct MalformedCase {
  const char* What;
  dspsim::Payload Payload;
};

class Malformed : public testing::TestWithParam<MalformedCase> {};

// A refused payload must leave no trace: an error text, no replies, no event, and a state equal to
// the copy taken before.
TEST_P(Malformed, IsReportedAndChangesNothing) {
  Device device = NewDevice();
  const DeviceState before = device.State();
  const Answer answer = device.Handle(GetParam().Payload, Link::kTcp);
  EXPECT_FALSE(answer.Error.empty());
  EXPECT_TRUE(answer.Replies.empty());
  EXPECT_EQ(answer.Event, DeviceEvent::kNone);
  EXPECT_EQ(device.State(), before);
}

Payload Filled(std::initializer_list<uint8_t> head, size_t extra) {
  Payload p(head);
  p.resize(p.size() + extra, 0x55);
  return p;
}

// Two cases miss by a single byte: 0x0930 is 2352, and 20 more make 2372 against an image of 2371;
// 0xE1 is 225, and 18 more make 243 against a block of 242.
INSTANTIATE_TEST_SUITE_P(
    Payloads, Malformed,
    testing::Values(
        MalformedCase{"empty", {}}, MalformedCase{"poll without tag", {0x01}},
        MalformedCase{"poll with another tag", {0x01, 0x8B}}, MalformedCase{"unknown command", {0x33, 0x01}},
        MalformedCase{"store into slot 7", {0x0D, 7}}, MalformedCase{"read of slot 7", {0x0F, 0x4B, 7}},
        MalformedCase{"read of another packet count", {0x0F, 0x4A, 0xFF}},
        MalformedCase{"source without value", {0x10}},
        MalformedCase{"chunk longer than 58", Filled({0x11, 0x00, 0x00, 59}, 59)},
        MalformedCase{"chunk of length 0", {0x11, 0x00, 0x10, 0}},
        MalformedCase{"chunk shorter than its length", Filled({0x11, 0x00, 0x00, 20}, 19)},
        MalformedCase{"chunk beyond the image", Filled({0x11, 0x09, 0x30, 20}, 20)},
        MalformedCase{"chunk beyond the block", Filled({0x16, 0x00, 0xE1, 18}, 18)},
        MalformedCase{"truncated chunk header", {0x16, 0x00}},
        MalformedCase{"name of slot 7", Filled({0x12, 7}, 20)},
        MalformedCase{"short slot name", Filled({0x12, 1}, 19)},
        MalformedCase{"name of output 12", Filled({0x19, 12}, 20)},
        MalformedCase{"reset with data", {0x17, 0x00}}, MalformedCase{"upgrade start in normal mode", {0xFC}},
        MalformedCase{"firmware block in normal mode", Filled({0xFD, 0, 0}, 56)}),
    [](const testing::TestParamInfo<MalformedCase>& info) {
      // GoogleTest wants these names unique and made of letters, digits and underscores, so two
      // texts must not become equal here: "read of slot 7" turns into read_of_slot_7.
      std::string name = info.param.What;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(Device, StoredPresetComesBackOnRecallLikeAConnectRead) {
  Device device = NewDevice();
  const uint8_t edited[] = {0x8C, 0x05};
  ASSERT_TRUE(device.Handle(ChunkWrite(0x11, 15, edited), Link::kTcp).Error.empty());
  ASSERT_TRUE(device.Handle(ChunkWrite(0x16, 48, std::span(edited, 1)), Link::kTcp).Error.empty());
  const DeviceState editedState = device.State();

  const Answer stored = device.Handle(Payload{0x0D, 3}, Link::kTcp);
  ASSERT_EQ(stored.Replies, std::vector<Payload>{Payload{0x0A}}) << "the device confirms the store";
  EXPECT_EQ(device.State().SavedMode, 3);

  // Edit again, then recall slot 3: the stored parameters return and are sent as in a read.
  const uint8_t other[] = {0x00};
  // Changes the live image after the store, so that the recall has something to bring back.
  ASSERT_TRUE(device.Handle(ChunkWrite(0x11, 15, other), Link::kTcp).Error.empty());
  // Moves the current slot to 0; otherwise the later check for slot 3 could pass without the
  // recall having set it.
  ASSERT_TRUE(device.Handle(Payload{0x0F, 0x4B, 0}, Link::kTcp).Error.empty());
  EXPECT_EQ(device.State().CurrentMode, 0);

  const Answer recalled = device.Handle(Payload{0x0F, 0x4B, 3}, Link::kTcp);
  ASSERT_TRUE(recalled.Error.empty());
  EXPECT_EQ(device.State().Image, editedState.Image);
  EXPECT_EQ(device.State().Block, editedState.Block);
  EXPECT_EQ(device.State().CurrentMode, 3);
  EXPECT_EQ(recalled.Replies, device.ReadReplies());
  EXPECT_EQ(recalled.Replies[0][2 + 15], 0x8C);

  const Payload info = device.InfoReply();
  EXPECT_EQ(info[2], 3) << "saved slot";
  EXPECT_EQ(info[18], 3) << "current slot";
}

TEST(Device, NamesAreStoredEchoedAndToldAfterTheRead) {
  Device device = NewDevice();
  const Answer slot = device.Handle(WithName({0x12, 2}, "Club"), Link::kTcp);
  ASSERT_TRUE(slot.Error.empty());
  EXPECT_EQ(slot.Replies, std::vector<Payload>{WithName({0x0D, 2}, "Club")});
  // Twenty characters fill the whole name field and leave no room for a terminating zero.
  const std::string full(20, 'N');
  const Answer channel = device.Handle(WithName({0x19, 11}, full), Link::kTcp);
  ASSERT_TRUE(channel.Error.empty());
  EXPECT_EQ(channel.Replies, std::vector<Payload>{WithName({0x0F, 11}, full)});

  const Answer done = device.Handle(Payload{0x1A}, Link::kTcp);
  ASSERT_TRUE(done.Error.empty());
  // Seven slot names come first, then twelve output names, so reply 7 is output 0 and reply 18 is
  // output 11.
  ASSERT_EQ(done.Replies.size(), 7u + 12u);
  EXPECT_EQ(done.Replies[2], WithName({0x0D, 2}, "Club"));
  EXPECT_EQ(done.Replies[0], WithName({0x0D, 0}, "Mode 1"));
  EXPECT_EQ(done.Replies[7], WithName({0x0F, 0}, ""));
  EXPECT_EQ(done.Replies[18], WithName({0x0F, 11}, full));
}

TEST(Device, SourceAndFlagsShowInTheNextInformation) {
  Device device = NewDevice();
  EXPECT_TRUE(device.Handle(Payload{0x10, 0x05}, Link::kUsb).Replies.empty());
  EXPECT_TRUE(device.Handle(Payload{0x1B, 0x41}, Link::kUsb).Replies.empty());
  const Payload info = device.InfoReply();
  EXPECT_EQ(info[17], 0x05);
  EXPECT_EQ(info[19], 0x41);
}

TEST(Device, AcknowledgementsNeedNoAnswer) {
  Device device = NewDevice();
  const Answer ack = device.Handle(Payload{0x13}, Link::kTcp);
  EXPECT_TRUE(ack.Error.empty());
  EXPECT_TRUE(ack.Replies.empty());
}

TEST(Device, FactoryResetRestoresTheDefaultsAndRestarts) {
  Device device = NewDevice("RZA3");
  const uint8_t data[] = {1, 2, 3};
  device.Handle(ChunkWrite(0x11, 100, data), Link::kTcp);
  device.Handle(ChunkWrite(0x16, 0, data), Link::kTcp);
  device.Handle(Payload{0x0D, 5}, Link::kTcp);
  device.Handle(WithName({0x12, 5}, "Mine"), Link::kTcp);
  device.Handle(WithName({0x19, 0}, "Sub"), Link::kTcp);
  device.Handle(Payload{0x10, 9}, Link::kTcp);
  device.Handle(Payload{0x1B, 1}, Link::kTcp);
  // Shows that the edits took effect; without it the comparison after the reset could pass on a
  // device that ignored them all.
  ASSERT_NE(device.State(), FactoryState("RZA3", kVersion));

  const Answer answer = device.Handle(Payload{0x17}, Link::kTcp);
  EXPECT_TRUE(answer.Replies.empty());
  EXPECT_EQ(answer.Event, DeviceEvent::kRestart);
  // The whole state is compared, so stored slots, names, source and flags must be back as well,
  // with the device's id kept.
  EXPECT_EQ(device.State(), FactoryState("RZA3", kVersion));
  EXPECT_EQ(RouteMask(device.State().Block, 11), 0u) << "the ten-output model's routing";
}

TEST(Device, ArbitraryPayloadsAreHandledWithoutHarm) {
  // Every command code the device knows, and some it does not, with payloads of any length
  // and content; run under the sanitizers, this finds reads and writes out of bounds.
  const uint8_t codes[] = {0x01, 0x0D, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16,
                           0x17, 0x19, 0x1A, 0x1B, 0x42, 0xFC, 0xFD, 0xFE, 0xFF};
  // A fixed seed repeats the same payloads on each run, so a failure can be reproduced.
  std::mt19937 random(1234);
  for (Link link : {Link::kUsb, Link::kTcp}) {
    // One device per link lives through all 20000 rounds, so each payload meets whatever state the
    // earlier ones left.
    Device device = NewDevice();
    for (int round = 0; round < 20000; ++round) {
      // Half of the payloads have a length some command takes, so most checks are reached.
      const size_t sizes[] = {1, 2, 3, 4, 5, 22, 24, 59, 62, 515};
      // The length is at least 1, so p[0] exists for the command code written over the random
      // byte.
      Payload p(random() % 2 ? sizes[random() % std::size(sizes)] : 1 + random() % 520);
      for (uint8_t& byte : p) byte = static_cast<uint8_t>(random());
      p[0] = codes[random() % std::size(codes)];
      const Answer answer = device.Handle(p, link);
      for (const Payload& reply : answer.Replies) ASSERT_LE(reply.size(), 62u);
    }
  }
}

TEST(Device, TheOtherInputLayoutSurvivesAFactoryReset) {
  Device device(FactoryState("QX6", kVersion, kAltInputLayoutFlag));
  EXPECT_EQ(RouteMask(device.State().Block, 2), 0x0544u);
  EXPECT_EQ(RouteMask(device.State().Block, 3), 0x0A88u);
  // 0x41 has two bits set, and after the reset just the layout flag may remain.
  device.Handle(Payload{0x1B, 0x41}, Link::kUsb);
  device.Handle(Payload{0x17}, Link::kUsb);
  EXPECT_EQ(device.State().Flags, kAltInputLayoutFlag) << "no-signal mute cleared, the hardware variant kept";
  // The routing is rebuilt from the flag that was kept, so outputs 2 and 3 don't fall back to the
  // common layout.
  EXPECT_EQ(RouteMask(device.State().Block, 2), 0x0544u);
}

}  // namespace
}  // namespace dspsim
