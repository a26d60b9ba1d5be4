/*
 * Checks how bytes of ParamImage and SystemBlock become fields of the shared Model, and what
 * decoding reports or sends back. The fixture packs a default model into both buffers, so a test
 * overwrites only the bytes it is about, decodes and reads Model. Model and buffers live on
 * between the cases of a loop, so each loop sets again what its next case depends on.
 */
#include "model/decode.h"
#include "link/image_sync.h"

#include "link_fixture.h"
#include "model/delay_steps.h"
#include "model/images.h"

namespace {

class DecodeTest : public LinkStateTest {
 protected:
  // The reset has to come before the packing: bytes that a test leaves alone then decode to the
  // defaults.
  void SetUp() override {
    LinkStateTest::SetUp();
    ResetModelParameters();
    PackParamImage();
    PackSystemBlock();
  }
  // Words are stored high byte first: 700 is 0x02BC and becomes 0x02, 0xBC.
  static void PutWord(int offset, int value) {
    ParamImage[offset] = static_cast<BYTE>(value >> 8);
    ParamImage[offset + 1] = static_cast<BYTE>(value);
  }
};

TEST_F(DecodeTest, LevelBytes) {
  struct Case {
    const char* Name;
    int Output;
    BYTE Byte;
    int Level;
    bool Phase;
    bool Muted;
  };
  // Bit 7 is the phase and the low seven bits are the level, limited to 60, which also mutes. 0xBD
  // is 0x80 plus 61, so it gives phase and level 60.
  const Case cases[] = {
      {"CH3 OFF at 180 degrees", 2, 0xBC, 60, true, true},
      {"a level above 60 reads as OFF", 2, 0x7F, 60, false, true},
      {"61 with phase", 8, 0xBD, 60, true, true},
      {"CH7 level", 6, 0x0C, 12, false, false},
      {"CH12 zero at 180", 11, 0x80, 0, true, false},
  };
  for (const auto& c : cases) {
    Model.MuteBits = 0;
    Model.PhaseBits = 0;
    // The mute bit starts as the opposite of what is expected, so the decoder has to set or clear
    // it itself.
    if (!c.Muted) Model.MuteBits = MuteBitOf(c.Output);
    ParamImage[OutputFieldsOf(c.Output).Level] = c.Byte;
    DecodeParamImage();
    EXPECT_EQ(Model.OutputVolumes[c.Output], c.Level) << c.Name;
    EXPECT_EQ((Model.PhaseBits & (1 << c.Output)) != 0, c.Phase) << c.Name;
    EXPECT_EQ((Model.MuteBits & MuteBitOf(c.Output)) != 0, c.Muted) << c.Name;
    // Bit 6 belongs to the master volume, which is 0 here. CH7 is output 6 but uses mute bit 7.
    EXPECT_EQ(Model.MuteBits & (1 << 6), 0) << c.Name;
  }
}

TEST_F(DecodeTest, MasterVolume) {
  struct Case {
    BYTE Byte;
    int Master;
    bool Muted;
  };
  for (auto c : {Case{0x7F, 60, true}, Case{60, 60, true}, Case{0xFF, 60, true}, Case{12, 12, false}}) {
    Model.MuteBits = c.Muted ? 0 : 1 << 6;
    ParamImage[kMasterVolumeOffset] = c.Byte;
    DecodeParamImage();
    EXPECT_EQ(Model.MasterVolume, c.Master) << int(c.Byte);
    EXPECT_EQ((Model.MuteBits & (1 << 6)) != 0, c.Muted) << int(c.Byte);
  }
}

TEST_F(DecodeTest, QWords) {
  struct Case {
    int Word;
    double Q;
    int Index;
  };
  // Words are hundredths limited to 0.1 to 10.0. Word 430 keeps its exact Q of 4.30 although index
  // 87 stands for 4.32 in QSteps, so a decoded Q need not be a table step.
  for (auto c :
       {Case{28, 0.28, 18}, Case{5, 0.1, 0}, Case{2000, 10.0, 111}, Case{430, 4.30, 87}, Case{0, 0.1, 0}}) {
    PutWord(OutputFieldsOf(3).Qs + 2 * 30, c.Word);
    DecodeParamImage();
    EXPECT_EQ(Model.BandQs[3][30], c.Q) << c.Word;
    EXPECT_EQ(Model.BandQIndex[3][30], c.Index) << c.Word;
  }
}

TEST_F(DecodeTest, ClampsEveryFieldOfBothLayouts) {
  for (int k : {0, 5, 6, 11}) {
    const auto f = OutputFieldsOf(k);
    PutWord(f.Freqs, 5);
    PutWord(f.Freqs + 60, 30000);
    PutWord(f.Gains + 8, 400);
    ParamImage[f.HighPassType] = 5;
    ParamImage[f.LowPassType] = 1;
    ParamImage[f.HighPassSlope] = 9;
    ParamImage[f.LowPassSlope] = 6;
    PutWord(f.HighPassFreq, 19);
    // 65535 also shows that the word is read as unsigned: taken as a signed 16-bit value it would
    // be -1 and end at the lower limit of 20.
    PutWord(f.LowPassFreq, 65535);
    PutWord(f.Delay, 700);
    DecodeParamImage();
    EXPECT_EQ(Model.BandFreqs[k][0], 20) << k;
    EXPECT_EQ(Model.BandFreqs[k][30], 20000) << k;
    EXPECT_EQ(Model.BandGains[k][4], 300) << k;
    EXPECT_EQ(Model.HighPassTypes[k], 1) << k;
    EXPECT_EQ(Model.LowPassTypes[k], 1) << k;
    EXPECT_EQ(Model.HighPassSlopes[k], 7) << k;
    EXPECT_EQ(Model.LowPassSlopes[k], 6) << k;
    EXPECT_EQ(Model.HighPassFreqs[k], 20) << k;
    EXPECT_EQ(Model.LowPassFreqs[k], 20000) << k;
    EXPECT_EQ(DelaySteps().GetDelayStep(k), 700) << "delays are taken as they come: " << k;
  }
}

TEST_F(DecodeTest, LeavesTheViewCopiesAlone) {
  PutWord(OutputFieldsOf(0).Gains, 10);
  DecodeParamImage();
  EXPECT_EQ(Model.BandGains[0][0], 10);
  EXPECT_EQ(Model.ShownBandGains[0][0], 150);
}

TEST_F(DecodeTest, AcknowledgesEveryImageAndReportsTheReadOnce) {
  AcknowledgeParamImage();
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0x13}, {0x1A}}));
  AcknowledgeParamImage();
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0x13}}));
  // Clearing this flag arms the 0x1A report again; 0x13 goes out on every call regardless of it.
  ReadCompleteSent = 0;
  AcknowledgeParamImage();
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0x13}, {0x1A}}));
}

TEST_F(DecodeTest, SystemBlock) {
  auto changes = DecodeSystemBlock();
  EXPECT_EQ(changes.RouteRows, 0) << "an unchanged routing repaints nothing";
  EXPECT_FALSE(changes.HiLevelMixSwitched);

  // A mask is three bytes, high byte first, so 01 00 FF reads as 0x0100FF. RouteRows then has the
  // bit of each output whose mask changed, here bit 4.
  SystemBlock[RouteMaskOffset(4)] = 0x01;
  SystemBlock[RouteMaskOffset(4) + 1] = 0x00;
  SystemBlock[RouteMaskOffset(4) + 2] = 0xFF;
  SystemBlock[kHiLevelMixOffset] = 0x80;
  SystemBlock[MixLevelOffset(3, 9)] = 99;
  // The switch is compared with the model's previous value, so it starts off to make the 0x80 byte
  // count as a change.
  Model.HiLevelMixOn = 0;
  Model.HiLevelMixVolume = 20;
  changes = DecodeSystemBlock();
  EXPECT_EQ(changes.RouteRows, 1 << 4);
  EXPECT_EQ(Model.RouteMasks[4], 0x0100FF);
  EXPECT_TRUE(changes.HiLevelMixSwitched);
  EXPECT_EQ(Model.HiLevelMixOn, 1);
  EXPECT_EQ(Model.HiLevelMixVolume, 0);
  EXPECT_EQ(Model.MixLevels[3][9], 99) << "mix levels are taken as they come";

  // Bit 7 is the switch and the rest the volume. 127 is kept, unlike an output level, which stops
  // at 60.
  SystemBlock[kHiLevelMixOffset] = 0x7F;
  changes = DecodeSystemBlock();
  EXPECT_TRUE(changes.HiLevelMixSwitched);
  EXPECT_EQ(Model.HiLevelMixOn, 0);
  EXPECT_EQ(Model.HiLevelMixVolume, 127);
}

}  // namespace
