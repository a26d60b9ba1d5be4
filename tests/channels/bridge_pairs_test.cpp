// The bridge pairs and the four-output mode of the main window: a bridge turned on gives the
// second output the first output's settings and the later edits of either reach both, for every
// pair; turned off, nothing changes and the outputs go apart; the four-output mode copies nothing
// when it is chosen and passes the later edits on to CH1..CH4.
#include "channels/bridge_pairs.h"
#include "main_window_fixture.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "window_controls.h"

namespace main_window_test {
namespace {

using channels_test::Choose;
using channels_test::Click;
using channels_test::Control;
using channels_test::Notify;
using channels_test::SliderPos;
using channels_test::Text;

constexpr int kBand = 5;

// The bridge button of pair p, which holds outputs 2p and 2p + 1.
constexpr int kBridgeButtons[kBridgePairCount] = {1309, 1396, 1397, 1398, 1534, 1535};

// A text typed into a box and the box left.
void Type(CWnd& dlg, int id, const wchar_t* text) {
  ::SetWindowTextW(Control(dlg, id), text);
  Notify(dlg, id, EN_KILLFOCUS);
}

// The first output a of a pair set apart from its second output b in every setting a bridge
// copies, with b the selected output.
void SetPairApart(CWnd& dlg, int a, int b) {
  ::SendMessageW(Control(dlg, LevelSliderIds[a]), TBM_SETPOS, TRUE, 20);
  Model.OutputVolumes[a] = 20;
  Model.OutputVolumes[b] = 60;
  Model.MuteBits |= MuteBitOf(b);
  ::SetWindowTextW(Control(dlg, MuteButtonIds[b]), kMutedText);
  Model.PhaseBits = 1 << b;
  DelaySteps().SetDelayStep(a, 100);
  DelaySteps().SetDelayStep(b, 0);
  Model.HighPassFreqs[a] = 80;
  Model.ShownHighPassFreqs[a] = 80;
  Model.HighPassTypes[a] = 1;
  Model.HighPassSlopes[a] = 2;
  Model.LowPassFreqs[a] = 5000;
  Model.ShownLowPassFreqs[a] = 5000;
  Model.LowPassTypes[a] = 1;
  Model.LowPassSlopes[a] = 4;
  // Inputs 2 and 13 differ.
  Model.RouteMasks[a] = 0x0001 | 1 << 2;
  Model.RouteMasks[b] = 0x0001 | 1 << 13;
  Model.BandGains[a][kBand] = 120;
  Model.ShownBandGains[a][kBand] = 120;
  Model.BandFreqs[a][kBand] = 70;
  Model.ShownBandFreqs[a][kBand] = 70;
  Model.BandQs[a][kBand] = 2.0;
  Model.ShownBandQs[a][kBand] = 2.0;
  Model.SavedBandGains[b][kBand] = 140;
  Model.CurrentChannel = b;
}

struct AfterOn {
  int Flag = -1;
  int Level = -1, Slider = -1, Bits = -1, Phase = -1, Delay = -1, Current = -1;
  CString FirstEdit, SecondEdit, MuteText, PhaseText, DelayText, FirstDelayText, GainBox;
  bool FocusInFirstEdit = false;
  bool CrossoverEqual = false, RouteEqual = false, EqEqual = false;
  int SavedGain = -1;
};

struct LaterEdits {
  int Gain = -1, Level = -1, Phase = -1, Delay = -1;
};

using BridgePairs = MainWindowTest;

TEST_F(BridgePairs, TurningAPairOnGivesTheSecondOutputTheFirstsSettingsAndLaterEditsReachBoth) {
  for (int pair = 0; pair < kBridgePairCount; ++pair) {
    SCOPED_TRACE(pair);
    const int a = 2 * pair;
    const int b = a + 1;
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    // Sets the model behind the window's back: its controls are not expected to follow.
    dlg.AgreesAtTheEnd = false;
    AfterOn on;
    LaterEdits later;
    dlg.Script = [&] {
      SetPairApart(dlg, a, b);
      Click(dlg, kBridgeButtons[pair]);
      on.Flag = BridgeFlagOf(pair);
      on.Level = Model.OutputVolumes[b];
      on.Slider = SliderPos(dlg, LevelSliderIds[b]);
      on.Bits = Model.MuteBits;
      on.Phase = Model.PhaseBits;
      on.Delay = DelaySteps().GetDelayStep(b);
      on.Current = Model.CurrentChannel;
      on.FirstEdit = Text(dlg, GainEditIds[a]);
      on.SecondEdit = Text(dlg, GainEditIds[b]);
      on.MuteText = Text(dlg, MuteButtonIds[b]);
      on.PhaseText = Text(dlg, PhaseButtonIds[b]);
      on.DelayText = Text(dlg, DelayEditIds[b]);
      on.FirstDelayText = Text(dlg, DelayEditIds[a]);
      on.GainBox = Text(dlg, kBandGainEditIds[kBand]);
      on.FocusInFirstEdit = ::GetFocus() == Control(dlg, GainEditIds[a]);
      on.CrossoverEqual = Model.HighPassFreqs[b] == 80 && Model.ShownHighPassFreqs[b] == 80 &&
                          Model.HighPassTypes[b] == 1 && Model.HighPassSlopes[b] == 2 &&
                          Model.LowPassFreqs[b] == 5000 && Model.ShownLowPassFreqs[b] == 5000 &&
                          Model.LowPassTypes[b] == 1 && Model.LowPassSlopes[b] == 4;
      on.RouteEqual = Model.RouteMasks[b] == Model.RouteMasks[a];
      on.EqEqual = Model.BandGains[b][kBand] == 120 && Model.ShownBandGains[b][kBand] == 120 &&
                   Model.BandFreqs[b][kBand] == 70 && Model.ShownBandFreqs[b][kBand] == 70 &&
                   Model.BandQs[b][kBand] == 2.0 && Model.ShownBandQs[b][kBand] == 2.0;
      on.SavedGain = Model.SavedBandGains[b][kBand];

      // Edits of the first output (the selected one now) and a phase click on the second.
      Type(dlg, kBandGainEditIds[kBand], L"-6");
      Type(dlg, GainEditIds[a], L"-30");
      Click(dlg, PhaseButtonIds[b]);
      Type(dlg, DelayEditIds[a], L"1.0");
      later = {Model.BandGains[b][kBand], Model.OutputVolumes[b], Model.PhaseBits,
               DelaySteps().GetDelayStep(b)};
      return true;
    };
    dlg.DoModal();
    EXPECT_EQ(on.Flag, 1);
    EXPECT_EQ(on.Level, 20);
    EXPECT_EQ(on.Slider, 20);
    EXPECT_EQ(on.FirstEdit, L"-20dB");
    EXPECT_EQ(on.SecondEdit, L"-20dB");
    EXPECT_TRUE(on.FocusInFirstEdit);
    EXPECT_EQ(on.Bits & MuteBitOf(b), 0);
    EXPECT_EQ(on.MuteText, kNotMutedText);
    EXPECT_EQ(on.Phase, 0);
    EXPECT_EQ(on.PhaseText, L"  0°");
    EXPECT_EQ(on.Delay, 100);
    EXPECT_EQ(on.DelayText, on.FirstDelayText) << "the box rewritten";
    EXPECT_TRUE(on.CrossoverEqual);
    EXPECT_TRUE(on.RouteEqual);
    EXPECT_TRUE(on.EqEqual);
    EXPECT_EQ(on.SavedGain, 140) << "the stored bypass code is not copied";
    EXPECT_EQ(on.Current, a);
    EXPECT_EQ(on.GainBox, L"3.0") << "the band boxes show the first output";
    EXPECT_EQ(later.Gain, 210);
    EXPECT_EQ(later.Level, 30);
    EXPECT_EQ(later.Phase, 1 << a | 1 << b);
    EXPECT_EQ(later.Delay, 48);
    ResetLinkToLoadState();
  }
}

TEST_F(BridgePairs, TurningAPairOffKeepsBothAndTurningItOnAgainOverwritesTheSecond) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int flagOff = -1, levelOff = -1, gainApart = -1, gainAgain = -1, levelAgain = -1;
  dlg.Script = [&] {
    ::SendMessageW(Control(dlg, LevelSliderIds[4]), TBM_SETPOS, TRUE, 12);
    Click(dlg, 1397);
    Click(dlg, 1397);
    flagOff = Model.Bridge56;
    levelOff = Model.OutputVolumes[5];
    Model.CurrentChannel = 5;
    dlg.ShowChannelEq();
    Type(dlg, kBandGainEditIds[kBand], L"2");
    Model.CurrentChannel = 4;
    dlg.ShowChannelEq();
    gainApart = Model.BandGains[4][kBand];
    Click(dlg, 1397);
    gainAgain = Model.BandGains[5][kBand];
    levelAgain = Model.OutputVolumes[5];
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(flagOff, 0);
  EXPECT_EQ(levelOff, 12) << "the copied level stays";
  EXPECT_EQ(gainApart, 150) << "an edit of CH6 apart leaves CH5";
  EXPECT_EQ(gainAgain, 150) << "CH6's own edit overwritten by CH5's settings";
  EXPECT_EQ(levelAgain, 12);
}

TEST_F(BridgePairs, AnyItemChosenInAPairsComboFlipsThePairAndAFirstLevelOfOffMarksTheSecondMuted) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int flags[3] = {-1, -1, -1};
  int bits = -1;
  CString firstMute, secondMute;
  dlg.Script = [&] {
    Choose(dlg, 1248, 0);  // "     OFF" bridges a pair that is apart
    flags[0] = Model.Bridge56;
    Choose(dlg, 1248, 1);
    flags[1] = Model.Bridge56;
    ::SendMessageW(Control(dlg, LevelSliderIds[0]), TBM_SETPOS, TRUE, 60);
    Choose(dlg, 1058, 2);
    flags[2] = Model.Bridge12;
    bits = Model.MuteBits;
    firstMute = Text(dlg, MuteButtonIds[0]);
    secondMute = Text(dlg, MuteButtonIds[1]);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(bits, MuteBitOf(1)) << "CH2 marked muted, CH1's own marking untouched";
  EXPECT_EQ(secondMute, kMutedText);
  EXPECT_EQ(firstMute, kNotMutedText);
}

TEST_F(BridgePairs, TheFourOutputModeCopiesNothingWhenChosenAndPassesLaterEditsToCh1ToCh4) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int mode = -1;
  int gainsAtChoice[5] = {}, gains[5] = {}, levels[5] = {}, ch8Gain = -1, ch9Gain = -1;
  dlg.Script = [&] {
    for (int k = 0; k < 5; ++k) Model.BandGains[k][kBand] = 130 + k;
    Choose(dlg, 1199, 3);
    mode = Model.FourOutputMode;
    for (int k = 0; k < 5; ++k) gainsAtChoice[k] = Model.BandGains[k][kBand];
    Model.CurrentChannel = 1;
    dlg.ShowChannelEq();
    Type(dlg, kBandGainEditIds[kBand], L"-4");
    Type(dlg, GainEditIds[1], L"-7");
    for (int k = 0; k < 5; ++k) {
      gains[k] = Model.BandGains[k][kBand];
      levels[k] = Model.OutputVolumes[k];
    }
    // CH7 falls through to its bridged partner.
    Model.Bridge78 = 1;
    Model.CurrentChannel = 6;
    dlg.ShowChannelEq();
    Type(dlg, kBandGainEditIds[kBand], L"5");
    ch8Gain = Model.BandGains[7][kBand];
    ch9Gain = Model.BandGains[8][kBand];
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(mode, 3);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(gainsAtChoice[k], 130 + k) << "CH" << k + 1;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gains[k], 190) << "CH" << k + 1;
    EXPECT_EQ(levels[k], 7) << "CH" << k + 1;
  }
  EXPECT_EQ(gains[4], 134) << "CH5 is outside the four";
  EXPECT_EQ(levels[4], 0);
  EXPECT_EQ(ch8Gain, 100);
  EXPECT_EQ(ch9Gain, 150);
}

}  // namespace
}  // namespace main_window_test
