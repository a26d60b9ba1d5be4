// The model's side of the mute rules: a mute click on a member of a link group (which outputs
// follow it, and what their levels, saved levels and mute bits become), a fader's level reaching
// the coupled outputs with their marks, the master's mute click, and the master's mute bit
// following its level.
#include "model/model.h"
#include "model/mute_phase.h"
#include "output_bits.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using channels_test::Ch;

// The tests work on the global Model, so it is reset on both sides: before, to start from known
// values, and after, to leave no links, bridges or marks to later tests.
class MuteRules : public ::testing::Test {
 protected:
  void SetUp() override { ResetModelToLoadState(); }
  void TearDown() override { ResetModelToLoadState(); }
};

TEST_F(MuteRules, TheOtherMembersOfTheFirstGroupTakeTheMuteAndTheirMarksFollowTheirLevels) {
  const struct {
    const char* What;
    int LinkMasks[2];
    int Output;  // 0..11
    bool Mute;
    // Tells two outcomes apart: nullopt means that no group holds the output, while 0 means that a
    // group does but has no other member. A caller that treated both as zero would lose that
    // difference.
    std::optional<int> Members;
    // Before the call the levels are 4 to 15 and the saved levels 20 to 30, then 60. In the mute
    // row CH7 therefore goes from level 10 and saved 26 to level 60 and saved 10.
    int Levels[12];  // after
    int Saved[12];   // after
    int MuteBits;    // after
  } cases[] = {
      {"in no group: nothing changes",
       {Ch(2) | Ch(3), 0},
       0,
       true,
       std::nullopt,
       {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60},
       MuteBitOf(3)},
      {"a mute saves and turns off every other member",
       {Ch(1) | Ch(7) | Ch(9), 0},
       0,
       true,
       Ch(7) | Ch(9),
       {4, 5, 6, 7, 8, 9, 60, 11, 60, 13, 14, 15},
       {20, 21, 22, 23, 24, 25, 10, 27, 12, 29, 30, 60},
       MuteBitOf(3) | MuteBitOf(6) | MuteBitOf(8)},
      {"an unmute brings the saved levels back and clears the marks",
       {Ch(2) | Ch(4), 0},
       1,
       false,
       Ch(4),
       {4, 5, 6, 23, 8, 9, 10, 11, 12, 13, 14, 15},
       {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60},
       0},
      {"an unmute to a saved OFF level keeps the member marked",
       {Ch(3) | Ch(12), 0},
       2,
       false,
       Ch(12),
       {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 60},
       {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60},
       MuteBitOf(3) | MuteBitOf(11)},
      {"only the first group that holds the output counts",
       {Ch(5) | Ch(6), Ch(5) | Ch(8)},
       4,
       true,
       Ch(6),
       {4, 5, 6, 7, 8, 60, 10, 11, 12, 13, 14, 15},
       {20, 21, 22, 23, 24, 9, 26, 27, 28, 29, 30, 60},
       MuteBitOf(3) | MuteBitOf(5)},
      {"a group of the output alone: in a group, no one follows",
       {Ch(10), 0},
       9,
       true,
       0,
       {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60},
       MuteBitOf(3)},
  };
  for (const auto& c : cases) {
    ResetModelToLoadState();
    for (int k = 0; k < kOutputCount; ++k) {
      Model.OutputVolumes[k] = 4 + k;
      // CH12 alone starts with a saved level of OFF. Unmuting it copies 60 back into its level, so
      // its mark must be set and not cleared: the mark follows the resulting level, not the
      // direction of the click.
      Model.SavedVolumes[k] = k == 11 ? 60 : 20 + k;
    }
    // The mark on CH4 serves two purposes: it must survive in the rows where CH4 is no member, and
    // it must go when the group of CH2 and CH4 is unmuted.
    Model.MuteBits = MuteBitOf(3);  // CH4 marked before the click
    Model.LinkMasks[0] = c.LinkMasks[0];
    Model.LinkMasks[1] = c.LinkMasks[1];
    // The bridge partner of the clicked output is no member: it stays out.
    Model.Bridge12 = Model.Bridge34 = Model.Bridge56 = 1;
    // The clicked output's own values stay as they were: in the second row CH1 keeps level 4,
    // saved level 20 and a clear mute bit, even though it belongs to the group.
    EXPECT_EQ(MuteLinkGroupMembers(c.Output, c.Mute), c.Members) << c.What;
    // The loop covers the outputs outside the group too, so a write to a bridge partner or to a
    // member of the second group is caught.
    for (int k = 0; k < kOutputCount; ++k) {
      EXPECT_EQ(Model.OutputVolumes[k], c.Levels[k]) << c.What << ", CH" << k + 1;
      EXPECT_EQ(Model.SavedVolumes[k], c.Saved[k]) << c.What << ", CH" << k + 1;
    }
    EXPECT_EQ(Model.MuteBits, c.MuteBits) << c.What;
  }
}

TEST_F(MuteRules, AFadersLevelReachesTheCoupledOutputsAndMarksThemWhereTheRuleSaysSo) {
  const struct {
    const char* What;
    int LinkMask;  // group 0
    int Bridge34;
    int FourOutputMode;
    int Output;  // 0..11
    int Level;
    // Bits and BitsAfter use the mute bit layout of MuteBitOf, whereas Reached and Marked use the
    // plain output layout of Ch.
    int Bits;  // before
    // Marked names the outputs whose mute bit was written, whether set or cleared. CH5 going from
    // marked to level 30 gives Marked CH5 with no bits left; from unmarked to 30 it gives 0. A
    // link group is reported even where the bit was already clear, as for CH1.
    int Reached, Marked, BitsAfter;
  } cases[] = {
      {"alone, to a level", 0, 0, 0, 4, 30, 0, Ch(5), 0, 0},
      {"alone, to OFF", 0, 0, 0, 4, 60, 0, Ch(5), Ch(5), MuteBitOf(4)},
      {"alone and marked, to a level", 0, 0, 0, 4, 30, MuteBitOf(4), Ch(5), Ch(5), 0},
      {"a pair keeps the partner's mark while the moved output was unmarked", 0, 1, 0, 2, 20, MuteBitOf(3),
       Ch(3) | Ch(4), 0, MuteBitOf(3)},
      {"a pair is unmarked together when the moved output was marked", 0, 1, 0, 2, 20,
       MuteBitOf(2) | MuteBitOf(3), Ch(3) | Ch(4), Ch(3) | Ch(4), 0},
      {"a link group is always marked by the level", Ch(1) | Ch(9), 0, 0, 0, 10, MuteBitOf(8) | MuteBitOf(5),
       Ch(1) | Ch(9), Ch(1) | Ch(9), MuteBitOf(5)},
      {"the four outputs to OFF", 0, 0, 2, 1, 60, 0, Ch(1) | Ch(2) | Ch(3) | Ch(4),
       Ch(1) | Ch(2) | Ch(3) | Ch(4), MuteBitOf(0) | MuteBitOf(1) | MuteBitOf(2) | MuteBitOf(3)},
  };
  for (const auto& c : cases) {
    ResetModelToLoadState();
    // The starting levels 40 to 51 match none of the levels the rows set, so an output that was
    // reached can be told from one that was not.
    for (int k = 0; k < kOutputCount; ++k) Model.OutputVolumes[k] = 40 + k;
    Model.LinkMasks[0] = c.LinkMask;
    Model.Bridge34 = c.Bridge34;
    Model.FourOutputMode = c.FourOutputMode;
    Model.MuteBits = c.Bits;
    const FaderReach reach = SetFaderLevel(c.Output, c.Level);
    EXPECT_EQ(reach.Reached, c.Reached) << c.What;
    EXPECT_EQ(reach.Marked, c.Marked) << c.What;
    EXPECT_EQ(Model.MuteBits, c.BitsAfter) << c.What;
    for (int k = 0; k < kOutputCount; ++k) {
      // The expected level comes from the Reached mask: a reached output holds the fader's level
      // exactly, with no offset kept between coupled outputs.
      EXPECT_EQ(Model.OutputVolumes[k], (c.Reached & Ch(k + 1)) != 0 ? c.Level : 40 + k)
          << c.What << ", CH" << k + 1;
    }
  }
}

TEST_F(MuteRules, TheMastersMuteSavesItsLevelAndItsUnmuteBringsItBack) {
  // In the last row the master is already at OFF, and the mute still saves its level: 60 replaces
  // the saved 5, so the earlier level is gone.
  const struct {
    const char* What;
    bool Mute;
    int Level, Saved, Bits;                 // before
    int LevelAfter, SavedAfter, BitsAfter;  // after
  } cases[] = {
      {"a mute", true, 17, 3, MuteBitOf(2), 60, 17, MuteBitOf(2) | 1 << kMasterMuteBit},
      {"an unmute", false, 60, 17, MuteBitOf(2) | 1 << kMasterMuteBit, 17, 17, MuteBitOf(2)},
      {"a mute of a master already at OFF", true, 60, 5, 0, 60, 60, 1 << kMasterMuteBit},
  };
  for (const auto& c : cases) {
    // No reset is needed between rows, because each row writes the three fields that MuteMaster is
    // checked on.
    Model.MasterVolume = c.Level;
    Model.SavedMasterVolume = c.Saved;
    Model.MuteBits = c.Bits;
    MuteMaster(c.Mute);
    EXPECT_EQ(Model.MasterVolume, c.LevelAfter) << c.What;
    EXPECT_EQ(Model.SavedMasterVolume, c.SavedAfter) << c.What;
    EXPECT_EQ(Model.MuteBits, c.BitsAfter) << c.What;
  }
}

TEST_F(MuteRules, TheMastersMarkFollowsItsLevelAndTellsTheButtonOnlyWhenWritten) {
  // The master's mark shares MuteBits with the outputs' marks. The rows add an output's mark to
  // show that it survives when the master's bit is set or cleared.
  constexpr int kMaster = 1 << kMasterMuteBit;
  const struct {
    const char* What;
    int Level, Bits;
    // true means the mark was set, false that it was cleared, and nullopt that nothing was written
    // and the button needs no change. Setting a mark that is already set still counts as a write.
    std::optional<bool> Shown;
    int BitsAfter;
  } cases[] = {
      {"OFF marks it", 60, MuteBitOf(0), true, MuteBitOf(0) | kMaster},
      {"OFF while marked says so again", 60, kMaster, true, kMaster},
      {"a level above OFF unmarks it", 59, MuteBitOf(11) | kMaster, false, MuteBitOf(11)},
      {"an unmarked master stays as it is", 0, MuteBitOf(5), std::nullopt, MuteBitOf(5)},
  };
  for (const auto& c : cases) {
    Model.MasterVolume = c.Level;
    Model.MuteBits = c.Bits;
    EXPECT_EQ(MarkMasterFromLevel(), c.Shown) << c.What;
    EXPECT_EQ(Model.MuteBits, c.BitsAfter) << c.What;
    // The level is input here: the mark is derived from it, and the call must not change it in
    // return.
    EXPECT_EQ(Model.MasterVolume, c.Level) << c.What;
  }
}

}  // namespace
