/*
 * Checks the starting states of Model, the resets that lead back to defaults, and the small
 * helpers around them. The load state is nearly all zero, ResetModelParameters writes the working
 * defaults but keeps coupling and display settings, and ResetModelEq touches only the equaliser
 * bands. The helper tests at the end use plain TEST because they need no Model state from the
 * fixture.
 */
#include "model/model.h"

#include "link_fixture.h"
#include "model/delay_steps.h"

#include <thread>

namespace {

using ModelTest = LinkStateTest;

TEST_F(ModelTest, LoadStateIsZeroWithTheNamedExceptions) {
  // Gain code 0 is the load state and not a flat band: flat is 150, which is written by
  // ResetModelParameters.
  EXPECT_EQ(Model.BandGains[3][7], 0);
  EXPECT_EQ(Model.InputSource, 1);
  EXPECT_EQ(Model.ShownInputSource, 1);
  EXPECT_EQ(Model.ModelCode, DeviceModel::kTwelve);
  EXPECT_EQ(Model.ModeNames[0].Get()[0], 0);
}

TEST_F(ModelTest, ResetParametersGivesTheDefaultsAndKeepsCoupling) {
  // Every field checked for being kept or reset first gets a value other than its default,
  // otherwise a reset that skipped it, or wrongly touched it, would go unnoticed.
  Model.LinkMasks[0] = 0x3;
  Model.Bridge34 = 1;
  Model.FourOutputMode = 2;
  Model.HiLevelMixOn = 1;
  Model.DelayUnit = DelayShownIn::kCentimetres;
  Model.SavedMasterVolume = 9;
  Model.RouteMasks[13] = 0x77;
  Model.OutputVolumes[4] = 60;
  Model.MuteBits = 0x7F;
  Model.PhaseBits = 0x800;
  Model.MasterVolume = 30;
  Model.CurrentChannel = 5;
  Model.MixLevels[11][15] = 12;
  Model.HiLevelMixVolume = 7;
  Model.BandQs[2][3] = 9.0;
  DelaySteps().SetDelayStep(8, 300);
  Model.ModeNames[1].Set(std::span<const char>("Club", 4));

  ResetModelParameters();

  for (int k = 0; k < kOutputCount; ++k) {
    for (int b = 0; b < kBandCount; ++b) {
      ASSERT_EQ(Model.BandFreqs[k][b], BandCenterFreqs[b]);
      ASSERT_EQ(Model.ShownBandFreqs[k][b], BandCenterFreqs[b]);
      ASSERT_EQ(Model.BandGains[k][b], 150);
      ASSERT_EQ(Model.SavedBandGains[k][b], 150);
      ASSERT_EQ(Model.ShownBandGains[k][b], 150);
      ASSERT_EQ(Model.BandQs[k][b], 4.32);
      ASSERT_EQ(Model.ShownBandQs[k][b], 4.32);
      // Index 87 is the place of 4.32 in QSteps, so value and index agree after the reset.
      ASSERT_EQ(Model.BandQIndex[k][b], 87);
    }
    EXPECT_EQ(Model.HighPassSlopes[k], 7);
    EXPECT_EQ(Model.LowPassSlopes[k], 7);
    EXPECT_EQ(Model.HighPassFreqs[k], 20);
    EXPECT_EQ(Model.LowPassFreqs[k], 20000);
    EXPECT_EQ(Model.ShownLowPassFreqs[k], 20000);
    EXPECT_EQ(Model.OutputVolumes[k], 0);
    EXPECT_EQ(DelaySteps().GetDelayStep(k), 0);
  }
  EXPECT_EQ(Model.MuteBits, 0);
  EXPECT_EQ(Model.PhaseBits, 0);
  EXPECT_EQ(Model.MasterVolume, 0);
  EXPECT_EQ(Model.CurrentChannel, 0);
  EXPECT_EQ(Model.MixLevels[11][15], 0);
  EXPECT_EQ(Model.HiLevelMixVolume, 0);
  EXPECT_EQ(Model.RouteMasks[0], 0x0541);
  // Kept:
  EXPECT_EQ(Model.LinkMasks[0], 0x3);
  EXPECT_EQ(Model.Bridge34, 1);
  EXPECT_EQ(Model.FourOutputMode, 2);
  EXPECT_EQ(Model.HiLevelMixOn, 1);
  EXPECT_EQ(Model.DelayUnit, DelayShownIn::kCentimetres);
  EXPECT_EQ(Model.SavedMasterVolume, 9);
  // Only the masks of the twelve outputs return to their defaults; entries from 12 on stay as they
  // are.
  EXPECT_EQ(Model.RouteMasks[13], 0x77);
  EXPECT_EQ(Model.ModeNames[1].Get()[0], 'C');
}

TEST_F(ModelTest, ResetEqReportsChangesOfTheSelectedOutputOnly) {
  ResetModelParameters();
  // A differing saved gain is put back to 150 but does not count as a change.
  Model.SavedBandGains[0][0] = 120;
  EXPECT_FALSE(ResetModelEq()) << "a model at the EQ defaults is unchanged";
  EXPECT_EQ(Model.SavedBandGains[0][0], 150);

  struct Case {
    const char* Name;
    int Output;
    void (*Change)(int output);
    bool Changed;
  };
  // The result looks at the gains, frequencies and Qs of CurrentChannel, which is 3 below. The
  // bands of other outputs are reset as well, without being reported, and so is a Q index that
  // differs on its own.
  const Case cases[] = {
      {"gain of the selected output", 3, [](int k) { Model.BandGains[k][30] = 0; }, true},
      {"frequency of the selected output", 3, [](int k) { Model.BandFreqs[k][0] = 21; }, true},
      {"Q of the selected output", 3, [](int k) { Model.BandQs[k][5] = 1.0; }, true},
      {"only the Q index", 3, [](int k) { Model.BandQIndex[k][5] = 3; }, false},
      {"another output", 4, [](int k) { Model.BandGains[k][0] = 0; }, false},
  };
  for (const auto& c : cases) {
    ResetModelParameters();
    Model.CurrentChannel = 3;
    c.Change(c.Output);
    // 77 is no default, so it shows whether the reset wrote to the view copy.
    Model.ShownBandGains[c.Output][0] = 77;
    EXPECT_EQ(ResetModelEq(), c.Changed) << c.Name;
    EXPECT_EQ(Model.BandGains[c.Output][30], 150) << c.Name;
    EXPECT_EQ(Model.BandFreqs[c.Output][0], 20) << c.Name;
    EXPECT_EQ(Model.BandQs[c.Output][5], 4.32) << c.Name;
    EXPECT_EQ(Model.BandQIndex[c.Output][5], 87) << c.Name;
    EXPECT_EQ(Model.ShownBandGains[c.Output][0], 77) << "view copies are left alone: " << c.Name;
  }
}

TEST_F(ModelTest, DefaultRouteMasksByModel) {
  struct Case {
    DeviceModel Model;
    BYTE Alt;
    std::array<int, 12> Masks;
  };
  // Outputs that a model lacks get mask 0. The alternative input layout changes outputs 2 and 3 of
  // kSix, for example 0x4504 to 0x0544, while kG with it has the same masks as kTwelve without it.
  // kEight differs from the larger models in outputs 6 and 7.
  const Case cases[] = {
      {DeviceModel::kSix, 0, {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0541, 0x0A82, 0, 0, 0, 0, 0, 0}},
      {DeviceModel::kSix, 1, {0x0541, 0x0A82, 0x0544, 0x0A88, 0x0541, 0x0A82, 0, 0, 0, 0, 0, 0}},
      {DeviceModel::kEight, 1, {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0, 0x4501, 0x8A02, 0, 0, 0, 0}},
      {DeviceModel::kTwelve,
       0,
       {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0, 0x5500, 0xAA00, 0x0541, 0x0A82, 0x4504, 0x8A08}},
      {DeviceModel::kTen,
       0,
       {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0, 0x5500, 0xAA00, 0x0541, 0x0A82, 0, 0}},
      {DeviceModel::kG,
       1,
       {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0, 0x5500, 0xAA00, 0x0541, 0x0A82, 0x4504, 0x8A08}},
  };
  for (const auto& c : cases) {
    Model.ModelCode = c.Model;
    Model.AltInputLayout = c.Alt;
    // An entry past the twelve outputs must come through unchanged.
    Model.RouteMasks[12] = 0x1234;
    SetDefaultRouteMasks();
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(Model.RouteMasks[k], c.Masks[k]) << "model " << static_cast<int>(c.Model) << " output " << k;
    EXPECT_EQ(Model.RouteMasks[12], 0x1234);
  }
}

TEST(QSteps, TableAndIndexSearch) {
  EXPECT_EQ(QSteps[0], 0.10);
  EXPECT_EQ(QSteps[42], 1.00);
  EXPECT_EQ(QSteps[87], 4.32);
  EXPECT_EQ(QSteps[111], 10.0);
  // The steps rise strictly, so no two indices share a Q value.
  for (int i = 1; i < kQStepCount; ++i) ASSERT_LT(QSteps[i - 1], QSteps[i]) << i;
  struct Case {
    double Q;
    int Index;
  };
  // A Q between steps still gets an index: 4.3 gives 87, whose step is 4.32. Values beyond the
  // table end at its first or last index, as 0.05 and 12.0 do.
  for (auto c : {Case{0.1, 0}, Case{0.28, 18}, Case{4.3, 87}, Case{0.55, 32}, Case{1.234, 47},
                 Case{10.0, 111}, Case{0.05, 0}, Case{12.0, 111}}) {
    EXPECT_EQ(QIndexOf(c.Q), c.Index) << c.Q;
  }
}

TEST(MuteBitOf, MasterBitIsSkipped) {
  // Bit 6 is the master's, so outputs 0 to 5 use their own number and later ones move up by one:
  // output 11 uses bit 12.
  EXPECT_EQ(MuteBitOf(5), 1 << 5);
  EXPECT_EQ(MuteBitOf(6), 1 << 7);
  EXPECT_EQ(MuteBitOf(11), 1 << 12);
}

// A worker replaces a text while the UI thread reads it: every read is one whole text.
TEST(SharedText, ReaderNeverSeesAHalfReplacedText) {
  SharedText<20> text;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const char a[20] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
                        'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
    const char b[20] = {'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B',
                        'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B'};
    // Each text consists of a single letter, so a read that mixed two texts would contain both A
    // and B.
    for (int i = 0; i < 20000; ++i) text.Set(i % 2 ? std::span<const char>(a) : std::span<const char>(b));
    done = true;
  });
  while (!done) {
    const auto bytes = text.Get();
    // The reader may run before the first Set, so it compares the bytes with each other and not
    // with a particular letter.
    for (char c : bytes) ASSERT_EQ(c, bytes[0]);
  }
  writer.join();
}

TEST(SharedText, CutsLongTextsAndZeroFillsShortOnes) {
  SharedText<4> text;
  // The text fills all four places, so there is no terminating zero and readers must go by the
  // array size.
  text.Set(std::span<const char>("abcdef", 6));
  EXPECT_EQ(text.Get(), (std::array<char, 4>{'a', 'b', 'c', 'd'}));
  // The shorter text must also wipe the remains of the previous one, or the result would read as
  // xbcd.
  text.Set(std::span<const char>("x", 1));
  EXPECT_EQ(text.Get(), (std::array<char, 4>{'x', 0, 0, 0}));
}

}  // namespace
