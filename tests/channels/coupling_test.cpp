// Which outputs an edit reaches (link group, else four-output mode, else bridge partner), the
// copies that follow an edit, and the link buttons' groups.
#include "model/coupling.h"
#include "channels/channel_level.h"
#include "channels/link_groups.h"
#include "model/link_copy.h"
#include "model/model.h"
#include "model/values.h"
#include "output_bits.h"

#include <gtest/gtest.h>

namespace {

using channels_test::Ch;

// Model is one global that outlives a test, so each test starts from the reset values. The
// expectations on untouched fields rest on this, such as 20 for a high-pass frequency and 150 for
// a band gain.
class Coupling : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelToLoadState();
    ResetModelParameters();
  }
  void TearDown() override { ResetModelToLoadState(); }
};

// Each row turns on one tier or sets two against each other. In the CH7 row the mode is 2, but it
// covers outputs 0 to 3 only, so output 6 goes on to Bridge78 and gets CH7 and CH8.
TEST_F(Coupling, TheFirstTierThatAppliesChoosesTheOutputs) {
  const struct {
    const char* What;
    int LinkMasks[3];  // groups 0..2
    int FourOutputMode;
    int Bridge12;
    int Bridge34;
    int Bridge78;
    // Counted from 0, while Ch() and the row names count from 1: Selected 2 is CH3.
    int Selected;  // output 0..11
    int Coupled;
  } cases[] = {
      {"alone", {0, 0, 0}, 0, 0, 0, 0, 2, Ch(3)},
      {"bridge pair", {0, 0, 0}, 0, 0, 1, 0, 3, Ch(3) | Ch(4)},
      {"a link group comes before the bridge", {Ch(1) | Ch(5), 0, 0}, 0, 1, 0, 0, 0, Ch(1) | Ch(5)},
      {"the dissolved group leaves the bridge", {0, 0, 0}, 0, 1, 0, 0, 0, Ch(1) | Ch(2)},
      {"four-output mode", {0, 0, 0}, 2, 0, 1, 0, 2, Ch(1) | Ch(2) | Ch(3) | Ch(4)},
      {"four-output mode off at -1", {0, 0, 0}, -1, 0, 0, 0, 2, Ch(3)},
      {"CH7 falls through to its pair", {0, 0, 0}, 2, 0, 0, 1, 6, Ch(7) | Ch(8)},
      {"the first group that holds it", {0, 0, Ch(3) | Ch(4)}, 0, 0, 0, 0, 2, Ch(3) | Ch(4)},
      {"a link group before the four-output mode", {Ch(1) | Ch(9), 0, 0}, 3, 0, 0, 0, 0, Ch(1) | Ch(9)},
  };
  for (const auto& c : cases) {
    // Every row writes all seven of these fields, so nothing carries over from the row before;
    // groups 3 and up stay as the reset left them.
    for (int j = 0; j < 3; ++j) Model.LinkMasks[j] = c.LinkMasks[j];
    Model.FourOutputMode = c.FourOutputMode;
    Model.Bridge12 = c.Bridge12;
    Model.Bridge34 = c.Bridge34;
    Model.Bridge78 = c.Bridge78;
    EXPECT_EQ(CoupledOutputs(c.Selected), c.Coupled) << c.What;
  }
  // An index just past either end gives an empty mask.
  EXPECT_EQ(CoupledOutputs(12), 0);
  EXPECT_EQ(CoupledOutputs(-1), 0);
}

TEST_F(Coupling, OverlappingGroupsCountTheFirstOnly) {
  // CH3 is in both masks and the lowest group index wins, whatever the order of assignment.
  // Coupling is therefore not symmetric: CH6 reaches CH3, but CH3 does not reach CH6.
  Model.LinkMasks[5] = Ch(6) | Ch(3);
  Model.LinkMasks[2] = Ch(3) | Ch(4);
  EXPECT_EQ(LinkGroupOf(2), 2);
  EXPECT_EQ(CoupledOutputs(2), Ch(3) | Ch(4)) << "an edit on CH3 reaches CH4 only";
  EXPECT_EQ(CoupledOutputs(5), Ch(6) | Ch(3)) << "an edit on CH6 still reaches CH3";
}

TEST_F(Coupling, EachLinkCopyCarriesItsOneFieldToTheCoupledOutputs) {
  Model.FourOutputMode = 2;
  // The link copies take their source from CurrentChannel; the argument is only the band.
  Model.CurrentChannel = 2;
  Model.BandQs[2][7] = 1.5;
  Model.BandQIndex[2][7] = 44;
  LinkBandQ(7);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Model.BandQs[k][7], 1.5) << k;
  EXPECT_EQ(Model.BandQs[4][7], kDefaultQ);
  EXPECT_EQ(Model.BandQIndex[0][7], kDefaultQIndex) << "the index is not copied";
  EXPECT_EQ(Model.BandQs[0][6], kDefaultQ) << "other bands stay";

  // The mode has to go off for the last step below: left at 2, it would carry CH1's gain to CH2 by
  // itself and the bridge would go untested.
  Model.FourOutputMode = 0;
  Model.Bridge1112 = 1;
  Model.CurrentChannel = 11;
  Model.LowPassFreqs[11] = 3000;
  Model.HighPassFreqs[11] = 80;
  LinkLowPassFreq();
  EXPECT_EQ(Model.LowPassFreqs[10], 3000);
  EXPECT_EQ(Model.HighPassFreqs[10], 20) << "the low-pass copy carries the low-pass alone";
  LinkHighPassFreq();
  EXPECT_EQ(Model.HighPassFreqs[10], 80);
  EXPECT_EQ(Model.ShownHighPassFreqs[10], 20) << "no view copy is written";

  Model.Bridge12 = 1;
  Model.LinkMasks[0] = Ch(1) | Ch(5);
  Model.CurrentChannel = 0;
  Model.BandGains[0][3] = 42;
  Model.BandFreqs[0][3] = 77;
  LinkBandGain(3);
  LinkBandFreq(3);
  EXPECT_EQ(Model.BandGains[4][3], 42);
  EXPECT_EQ(Model.BandFreqs[4][3], 77);
  EXPECT_EQ(Model.BandGains[1][3], 150) << "the group's CH1 does not pass the gain to its bridge partner";
  EXPECT_EQ(Model.ShownBandGains[4][3], 150);
  Model.LinkMasks[0] = 0;
  // Clearing the mask copies nothing by itself; the partner gets the gain only with the next copy.
  LinkBandGain(3);
  EXPECT_EQ(Model.BandGains[1][3], 42) << "with the group dissolved the bridge partner takes it";
}

TEST_F(Coupling, ASteppedLevelReachesTheSameOutputsAsAnEqEdit) {
  Model.LinkMasks[2] = Ch(3) | Ch(7);
  Model.Bridge34 = 1;
  Model.OutputVolumes[2] = 10;
  // The down key raises the stored number, 10 to 11, because a level counts dB below zero.
  ASSERT_EQ(StepLevel(VK_DOWN, 2, 0), 1);
  EXPECT_EQ(Model.OutputVolumes[6], 11);
  EXPECT_EQ(Model.OutputVolumes[3], 0) << "the bridge partner is outside the group";
}

TEST_F(Coupling, TheLinkButtonsBuildJoinLeaveAndDissolveGroups) {
  Model.CurrentChannel = 0;
  // The argument is the output whose button is clicked, and CurrentChannel is the selected one. A
  // group's index is its owner's output, and a CopyGroup of -1 means there is nothing to copy.
  LinkToggle t = ToggleLinkGroupMember(2);
  EXPECT_EQ(Model.LinkMasks[0], 0x005) << "CH3's button with CH1 selected makes group 0";
  EXPECT_EQ(t.CopyGroup, 0);
  EXPECT_EQ(t.RepaintMask, Ch(1)) << "the selected output's link button";

  Model.CurrentChannel = 2;
  t = ToggleLinkGroupMember(4);
  EXPECT_EQ(Model.LinkMasks[0], 0x015) << "CH5 joins the selected CH3's group";
  EXPECT_EQ(t.CopyGroup, 0) << "the owner's settings are copied, not CH3's";
  EXPECT_EQ(t.RepaintMask, 0);

  // Here the clicked output is the selected one and a member but not the owner, so only its own
  // bit goes: 0x015 less 0x004 is 0x011.
  t = ToggleLinkGroupMember(2);
  EXPECT_EQ(Model.LinkMasks[0], 0x011) << "CH3 leaves";
  EXPECT_EQ(t.CopyGroup, -1);
  EXPECT_EQ(t.RepaintMask, 0);

  // CH3 is still selected and no longer in the group; the click dissolves it all the same, since
  // output 0 owns group 0.
  t = ToggleLinkGroupMember(0);
  EXPECT_EQ(Model.LinkMasks[0], 0) << "the owner dissolves its group";
  EXPECT_EQ(t.RepaintMask, Ch(1) | Ch(5));
  EXPECT_EQ(t.CopyGroup, -1);

  Model.CurrentChannel = 1;
  t = ToggleLinkGroupMember(1);
  EXPECT_EQ(Model.LinkMasks[1], 0x002) << "a group of one";
  EXPECT_EQ(t.CopyGroup, 1);
  ToggleLinkGroupMember(1);
  EXPECT_EQ(Model.LinkMasks[1], 0);
}

// Unlike CH3 in group 0 above, CH3 here belongs to a group with a higher index than its own, so
// CH4's click opens group 2 instead of extending group 5.
TEST_F(Coupling, ASelectedMemberOfALaterGroupStartsItsOwn) {
  Model.LinkMasks[5] = Ch(6) | Ch(3);
  Model.CurrentChannel = 2;
  ToggleLinkGroupMember(3);
  EXPECT_EQ(Model.LinkMasks[2], Ch(3) | Ch(4));
  EXPECT_EQ(Model.LinkMasks[5], Ch(6) | Ch(3));
  ToggleLinkGroupMember(2);
  EXPECT_EQ(Model.LinkMasks[2], 0) << "CH3's first click dissolves its own group";
  ToggleLinkGroupMember(2);
  EXPECT_EQ(Model.LinkMasks[5], Ch(6)) << "its second leaves group 5";
}

TEST_F(Coupling, AGroupCopyCarriesCrossoverLevelMarkingAndEqButNotPhaseOrIndex) {
  Model.LinkMasks[0] = Ch(1) | Ch(3) | Ch(4);
  Model.HighPassFreqs[0] = 90;
  // Differs from the 90 above, to show that the shown value is copied from its own field and not
  // derived from the other.
  Model.ShownHighPassFreqs[0] = 91;
  Model.LowPassSlopes[0] = 3;
  Model.OutputVolumes[0] = 60;
  Model.OutputVolumes[3] = 12;
  // CH4 starts marked and CH3 unmarked, so the copies have to bring both to the same marking from
  // different starts.
  Model.MuteBits = MuteBitOf(3);
  Model.BandGains[0][30] = 5;
  Model.ShownBandQs[0][0] = 2.0;
  Model.BandQIndex[0][0] = 3;
  Model.PhaseBits = 1;
  // The returned mask names the members written to, without the owner.
  EXPECT_EQ(CopyLinkGroupSettings(0), Ch(3) | Ch(4));
  for (int c : {2, 3}) {
    EXPECT_EQ(Model.HighPassFreqs[c], 90);
    EXPECT_EQ(Model.ShownHighPassFreqs[c], 91);
    EXPECT_EQ(Model.LowPassSlopes[c], 3);
    EXPECT_EQ(Model.OutputVolumes[c], 60);
    EXPECT_NE(Model.MuteBits & MuteBitOf(c), 0) << "level 60 marks the member muted";
    EXPECT_EQ(Model.BandGains[c][30], 5);
    EXPECT_EQ(Model.ShownBandQs[c][0], 2.0);
    EXPECT_EQ(Model.BandQIndex[c][0], kDefaultQIndex);
  }
  EXPECT_EQ(Model.PhaseBits, 1);
  EXPECT_EQ(Model.MuteBits & MuteBitOf(0), 0) << "the owner's own marking stays";

  Model.OutputVolumes[0] = 12;
  CopyLinkGroupSettings(0);
  EXPECT_EQ(Model.MuteBits & (MuteBitOf(2) | MuteBitOf(3)), 0) << "level 12 unmarks them";
}

}  // namespace

namespace {

// No fixture here, so the test resets the global model itself at both ends.
TEST(ChannelLevel, OnlyALevelOf0To60IsStored) {
  ResetModelToLoadState();
  Model.OutputVolumes[4] = 7;
  for (int level : {61, -1, 1000}) {
    // A level out of range is dropped, not clamped: 61 leaves 7 in place, not 60. The null window
    // limits the test to the model.
    SetChannelLevel(4, level, nullptr);
    EXPECT_EQ(Model.OutputVolumes[4], 7) << level;
  }
  SetChannelLevel(4, 60, nullptr);
  EXPECT_EQ(Model.OutputVolumes[4], 60);
  // Output 12 is one past the last; the call only has to return.
  SetChannelLevel(12, 5, nullptr);
  SetChannelLevel(4, 0, nullptr);
  EXPECT_EQ(Model.OutputVolumes[4], 0);
  ResetModelToLoadState();
}

}  // namespace
