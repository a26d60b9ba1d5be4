/*
 * Checks the way from Model to the device: packing into ParamImage and SystemBlock, finding the
 * first chunk that differs from a shadow, and sending it with RunUploadTick. The shadows hold what
 * has already been queued for the device, so a difference means there is still something to send.
 * Upload tests edit Model, run a tick and then call TakeSent, which also empties what was
 * collected. The round trip tests join packing with decoding and expect identical bytes.
 */
#include "model/images.h"
#include "link/image_sync.h"

#include "link/device_commands.h"
#include "link/queue_command.h"
#include "link_fixture.h"
#include "model/decode.h"
#include "model/delay_steps.h"

#include <cmath>
#include <random>

namespace {

class ImagesTest : public LinkStateTest {
 protected:
  // Only the model is reset here. Tests pack after their own edits, so the buffers may be given
  // contents that packing must preserve.
  void SetUp() override {
    LinkStateTest::SetUp();
    ResetModelParameters();
  }
  // The bytes widen to int before the shift, so 0x01, 0xB0 gives 432 without losing the high part.
  static int Word(int offset) { return ParamImage[offset] << 8 | ParamImage[offset + 1]; }
};

TEST_F(ImagesTest, DefaultModelPacksEveryOutput) {
  PackParamImage();
  for (int k = 0; k < kOutputCount; ++k) {
    const auto f = OutputFieldsOf(k);
    for (int b = 0; b < kBandCount; ++b) {
      ASSERT_EQ(Word(f.Freqs + 2 * b), BandCenterFreqs[b]) << k << " " << b;
      ASSERT_EQ(Word(f.Gains + 2 * b), 150) << k << " " << b;
      ASSERT_EQ(Word(f.Qs + 2 * b), 432) << k << " " << b;
    }
  }
  // The filter fields follow the three band tables. The front layout stores type, frequency, slope
  // for the high pass and then the low pass: 0x0014 is 20 and 0x4E20 is 20000.
  const int ch1 = kFrontBodyOffset + 186;
  EXPECT_EQ(std::vector<BYTE>(ParamImage.begin() + ch1, ParamImage.begin() + ch1 + 8),
            (std::vector<BYTE>{0x00, 0x00, 0x14, 0x07, 0x00, 0x4E, 0x20, 0x07}));
  // The rear layout stores type, slope, frequency instead, and its filter fields start four bytes
  // further into the block than in the front body.
  const int ch7 = kRearBlockOffset + 190;
  EXPECT_EQ(std::vector<BYTE>(ParamImage.begin() + ch7, ParamImage.begin() + ch7 + 8),
            (std::vector<BYTE>{0x00, 0x07, 0x00, 0x14, 0x00, 0x07, 0x4E, 0x20}));
}

TEST_F(ImagesTest, HeaderLevelsPhaseMasterAndDelays) {
  Model.OutputVolumes[3] = 12;
  Model.PhaseBits = (1 << 3) | (1 << 9);
  Model.OutputVolumes[9] = 60;
  Model.MasterVolume = 25;
  Model.MuteBits = 0x1FFF;  // not packed
  DelaySteps().SetDelayStep(1, 0x0123);
  DelaySteps().SetDelayStep(11, 599);
  // Packing must leave bytes it does not own as they were, so this value is placed before the call
  // and expected after it.
  ParamImage[kRearBlockOffset + 3] = 0x5A;  // reserved byte
  PackParamImage();
  // Level bytes of the front outputs start at 12, so output 3 is at 15: phase bit 0x80 plus level
  // 12 is 0x8C.
  EXPECT_EQ(ParamImage[15], 0x8C);
  EXPECT_EQ(ParamImage[12], 0x00);
  EXPECT_EQ(ParamImage[OutputFieldsOf(9).Level], 0x80 | 60);
  EXPECT_EQ(ParamImage[18], 25);
  EXPECT_EQ(Word(2), 0x0123);
  EXPECT_EQ(Word(OutputFieldsOf(11).Delay), 599);
  EXPECT_EQ(ParamImage[kRearBlockOffset + 3], 0x5A);
}

TEST_F(ImagesTest, QWordsAreTruncatedHundredths) {
  struct Case {
    double Q;
    int Word;
  };
  // 0.29 * 100 comes out just below 29 in double arithmetic, yet the word has to be 29. At the
  // same time 1.239 has to give 123, so neither a bare cast nor rounding to the nearest hundredth
  // passes all cases.
  for (auto c : {Case{4.06, 406}, Case{4.32, 432}, Case{0.29, 29}, Case{0.58, 58}, Case{1.234, 123},
                 Case{1.239, 123}, Case{0.1, 10}, Case{10.0, 1000}}) {
    Model.BandQs[0][0] = c.Q;
    PackParamImage();
    EXPECT_EQ(Word(OutputFieldsOf(0).Qs), c.Word) << c.Q;
  }
}

// Every Q word the decoder accepts packs back unchanged, so reading a device sends nothing back.
TEST_F(ImagesTest, DecodedQWordsPackBackUnchanged) {
  const int qs = OutputFieldsOf(7).Qs;
  // 10 to 1000 is the range the decoder keeps. A word outside it is limited to 0.1 or 10.0 and
  // would pack back as a different value.
  for (int word = 10; word <= 1000; ++word) {
    ParamImage[qs] = static_cast<BYTE>(word >> 8);
    ParamImage[qs + 1] = static_cast<BYTE>(word);
    DecodeParamImage();
    PackParamImage();
    ASSERT_EQ(Word(qs), word);
  }
}

TEST_F(ImagesTest, SystemBlockPacking) {
  Model.RouteMasks[2] = 0x0541;
  Model.RouteMasks[11] = 0xABCDEF;
  Model.RouteMasks[12] = 0x7777;  // entries 12..15 are never sent
  Model.MixLevels[11][15] = 42;
  // Bytes 40 and 49 are not written by packing and must survive it.
  SystemBlock[40] = 0x11;
  SystemBlock[49] = 0x22;
  struct Case {
    int Volume;
    BYTE On;
    BYTE Before;
    BYTE Byte48;
  };
  // Bit 7 follows the switch in every case. The low seven bits take the volume only when it is
  // within 0 to 60; otherwise they stay as the block had them. Volume 61 with the switch off turns
  // 0xBD into 0x3D: the level bits remain and only bit 7 is cleared.
  const Case cases[] = {{5, 1, 0x00, 0x85},  {5, 0, 0x80, 0x05},   {60, 0, 0, 60},
                        {61, 0, 0x23, 0x23}, {-1, 1, 0x23, 0xA3},  {61, 0, 0xBD, 0x3D},
                        {61, 1, 0x3D, 0xBD}, {127, 0, 0xFF, 0x7F}, {-1, 0, 0xA3, 0x23}};
  for (const auto& c : cases) {
    Model.HiLevelMixVolume = c.Volume;
    Model.HiLevelMixOn = c.On;
    SystemBlock[48] = c.Before;
    PackSystemBlock();
    EXPECT_EQ(SystemBlock[48], c.Byte48) << c.Volume << " " << int(c.On);
  }
  EXPECT_EQ(std::vector<BYTE>(SystemBlock.begin() + 6, SystemBlock.begin() + 9),
            (std::vector<BYTE>{0x00, 0x05, 0x41}));
  EXPECT_EQ(std::vector<BYTE>(SystemBlock.begin() + 33, SystemBlock.begin() + 36),
            (std::vector<BYTE>{0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(SystemBlock[241], 42);
  EXPECT_EQ(SystemBlock[40], 0x11);
  EXPECT_EQ(SystemBlock[49], 0x22);
}

TEST_F(ImagesTest, FirstChangedChunk) {
  struct Case {
    std::vector<int> Changed;
    int Chunk;
  };
  // Chunk 0 covers 55 bytes, 0 to 54, and later chunks start every 56 bytes: chunk 1 is 55 to 110
  // and chunk 42 starts at 55 + 41 * 56 = 2351. With several changes the lowest chunk is returned,
  // whatever the order of the edits.
  const Case params[] = {{{}, -1},     {{54}, 0},    {{55}, 1},    {{110}, 1},     {{111}, 2},
                         {{2350}, 41}, {{2370}, 42}, {{2351}, 42}, {{2000, 60}, 1}};
  for (const auto& c : params) {
    std::array<BYTE, kParamImageSize> image{}, shadow{};
    for (int at : c.Changed) image[at] = 1;
    EXPECT_EQ(FirstChangedParamChunk(image, shadow), c.Chunk) << c.Chunk;
  }
  // The system block has 56 bytes in chunk 0 as well, so its boundaries are plain multiples of 56
  // and 224 opens chunk 4.
  const Case system[] = {{{}, -1}, {{0}, 0}, {{55}, 0}, {{56}, 1}, {{224}, 4}, {{241, 100}, 1}};
  for (const auto& c : system) {
    std::array<BYTE, kSystemBlockSize> image{}, shadow{};
    for (int at : c.Changed) image[at] = 1;
    EXPECT_EQ(FirstChangedSystemChunk(image, shadow), c.Chunk) << c.Chunk;
  }
}

class UploadTest : public ImagesTest {
 protected:
  void SetUp() override {
    ImagesTest::SetUp();
    PackParamImage();
    PackSystemBlock();
    // The shadows are copied after packing. Taken earlier, they would differ from the images and
    // the first tick would send chunks the test did not cause.
    ParamImageShadow = ParamImage;
    SystemBlockShadow = SystemBlock;
  }
};

TEST_F(UploadTest, OneGainEditSendsImageChunkOneOnly) {
  Model.BandGains[0][0] = 140;
  RunUploadTick();
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The packet starts with the command, the first offset high byte first (0x0037 is 55) and the
  // length (0x38 is 56). The data follows, so image byte 82 is at 4 + 82 - 55 = 31.
  EXPECT_EQ(std::vector<BYTE>(sent[0].begin(), sent[0].begin() + 4),
            (std::vector<BYTE>{0x11, 0x00, 0x37, 0x38}));
  EXPECT_EQ(sent[0][4 + 81 - 55], 0x00);
  EXPECT_EQ(sent[0][4 + 82 - 55], 140);
  EXPECT_EQ(ParamImageShadow, ParamImage);
  // The first tick brought the shadow up to date, so a second one finds no difference.
  RunUploadTick();
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(UploadTest, GainAndRoutingBeforeOneTickSendOneChunkOfEach) {
  Model.BandGains[0][0] = 140;
  Model.RouteMasks[5] ^= 0x0001;
  Model.CurMode = 4;
  RequestSaveMode();
  RunUploadTick();
  auto sent = TakeSent();
  // One tick sends a parameter chunk, then a system chunk, then the requested save with the mode
  // number. The save comes last, behind the edits made before it.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][0], 0x11);
  EXPECT_EQ(std::vector<BYTE>(sent[1].begin(), sent[1].begin() + 4),
            (std::vector<BYTE>{0x16, 0x00, 0x00, 0x38}));
  EXPECT_EQ(sent[2], (std::vector<BYTE>{0x0D, 0x04}));
}

TEST_F(UploadTest, MixSwitchOffReachesADeviceThatReportedALevelAboveSixty) {
  SystemBlock[kHiLevelMixOffset] = 0xBD;  // on, level 61
  // The shadow agrees with the device's byte, which leaves the switch as the only difference.
  // Level 61 is out of the packing range, so its bits have to come from the block itself.
  SystemBlockShadow = SystemBlock;
  DecodeSystemBlock();
  Model.HiLevelMixOn = 0;
  RunUploadTick();
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0][0], 0x16);
  EXPECT_EQ(sent[0][4 + kHiLevelMixOffset], 0x3D);
}

TEST_F(UploadTest, ChangesInManyChunksGoOnePerTick) {
  Model.MasterVolume = 3;       // chunk 0
  Model.LowPassSlopes[11] = 2;  // chunk 42
  Model.BandGains[6][0] = 10;   // CH7 gains at 1249: chunk 22
  std::vector<int> firsts;
  // Three chunks need three ticks and the fourth adds nothing. They go out in ascending order of
  // offset.
  for (int tick = 0; tick < 4; ++tick) {
    RunUploadTick();
    for (const auto& p : TakeSent()) firsts.push_back(p[1] << 8 | p[2]);
  }
  EXPECT_EQ(firsts, (std::vector<int>{0, ParamImageChunk(22).First, 2351}));
}

TEST_F(UploadTest, ChunkThatCannotBeQueuedIsSentLater) {
  const BYTE filler[] = {0x01, 0x8A};
  // Fills the queue until it refuses a command, so that the next tick has no room for its chunk.
  while (QueueCommand(filler)) {
  }
  Model.BandGains[0][0] = 140;
  RunUploadTick();
  // Updating the shadow without queuing the chunk would hide the difference, and the edit would
  // never be sent.
  EXPECT_NE(ParamImageShadow, ParamImage) << "the shadow keeps what the device has";
  // Taking the packets makes room in the queue again.
  TakeSent();
  RunUploadTick();
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], 0x11);
  EXPECT_EQ(ParamImageShadow, ParamImage);
}

// Fills the model with values in range, different per field.
void RandomModel(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int k = 0; k < kOutputCount; ++k) {
    for (int b = 0; b < kBandCount; ++b) {
      Model.BandFreqs[k][b] = pick(20, 20000);
      Model.BandGains[k][b] = pick(0, 300);
      // Q values come from the step table, the other fields from the range the decoder accepts, so
      // limiting cannot alter them on the way back.
      Model.BandQs[k][b] = QSteps[pick(0, kQStepCount - 1)];
    }
    Model.HighPassTypes[k] = pick(0, 1);
    Model.LowPassTypes[k] = pick(0, 1);
    Model.HighPassSlopes[k] = pick(0, 7);
    Model.LowPassSlopes[k] = pick(0, 7);
    Model.HighPassFreqs[k] = pick(20, 20000);
    Model.LowPassFreqs[k] = pick(20, 20000);
    Model.OutputVolumes[k] = pick(0, 60);
    DelaySteps().SetDelayStep(k, pick(0, 599));
    Model.RouteMasks[k] = pick(0, 0xFFFF);
    for (int s = 0; s < kMixSlotCount; ++s) Model.MixLevels[k][s] = pick(0, 60);
  }
  Model.PhaseBits = pick(0, 0xFFF);
  Model.MasterVolume = pick(0, 60);
  Model.HiLevelMixOn = static_cast<BYTE>(pick(0, 1));
  Model.HiLevelMixVolume = pick(0, 60);
}

TEST_F(ImagesTest, PackDecodeRoundTrip) {
  // The fixed seed repeats the same models on each run with the same standard library, so a
  // failing round can be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    RandomModel(rng);
    const ModelTables before = Model;
    int delays[kOutputCount];
    // Delays are read through DelaySteps(), so they are saved and cleared separately from the
    // Model copy.
    for (int k = 0; k < kOutputCount; ++k) delays[k] = DelaySteps().GetDelayStep(k);
    PackParamImage();
    PackSystemBlock();
    const auto image = ParamImage;
    const auto block = SystemBlock;

    // Clearing the model first makes sure that the values compared below come from the buffers and
    // are not left over.
    ResetModelToLoadState();
    for (int k = 0; k < kOutputCount; ++k) DelaySteps().SetDelayStep(k, 0);
    DecodeParamImage();
    DecodeSystemBlock();

    for (int k = 0; k < kOutputCount; ++k) {
      ASSERT_EQ(DelaySteps().GetDelayStep(k), delays[k]);
      ASSERT_EQ(Model.OutputVolumes[k], before.OutputVolumes[k]);
      ASSERT_EQ(Model.HighPassTypes[k], before.HighPassTypes[k]);
      ASSERT_EQ(Model.LowPassTypes[k], before.LowPassTypes[k]);
      ASSERT_EQ(Model.HighPassSlopes[k], before.HighPassSlopes[k]);
      ASSERT_EQ(Model.LowPassSlopes[k], before.LowPassSlopes[k]);
      ASSERT_EQ(Model.HighPassFreqs[k], before.HighPassFreqs[k]);
      ASSERT_EQ(Model.LowPassFreqs[k], before.LowPassFreqs[k]);
      ASSERT_EQ(Model.RouteMasks[k], before.RouteMasks[k]);
      // Mute is not packed. Decoding derives it from the level, so it is checked against level 60
      // and not against the earlier MuteBits.
      ASSERT_EQ((Model.MuteBits & MuteBitOf(k)) != 0, before.OutputVolumes[k] == 60);
      for (int b = 0; b < kBandCount; ++b) {
        ASSERT_EQ(Model.BandFreqs[k][b], before.BandFreqs[k][b]);
        ASSERT_EQ(Model.BandGains[k][b], before.BandGains[k][b]);
        // Q travels as whole hundredths, so up to 0.01 may be cut off; the small extra allows for
        // floating-point error.
        ASSERT_NEAR(Model.BandQs[k][b], before.BandQs[k][b], 0.0100001);
      }
      for (int s = 0; s < kMixSlotCount; ++s) ASSERT_EQ(Model.MixLevels[k][s], before.MixLevels[k][s]);
    }
    EXPECT_EQ(Model.PhaseBits, before.PhaseBits);
    EXPECT_EQ(Model.MasterVolume, before.MasterVolume);
    EXPECT_EQ(Model.HiLevelMixOn, before.HiLevelMixOn);
    EXPECT_EQ(Model.HiLevelMixVolume, before.HiLevelMixVolume);

    PackParamImage();
    PackSystemBlock();
    EXPECT_EQ(ParamImage, image) << "the decoded model packs to the same image";
    EXPECT_EQ(SystemBlock, block);
  }
}

}  // namespace
