// The mute and phase buttons of the main window: the bits, the button texts and the level
// controls of the clicked output and of those that follow it (link group, bridged partner,
// four-output mode), and the outputs a mute reaches, as a table.
#include "model/mute_phase.h"
#include "link/link_reset.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "window_controls.h"

namespace main_window_test {
namespace {

using channels_test::Click;
using channels_test::Control;
using channels_test::SliderPos;
using channels_test::Text;

// Output is a zero-based index and Followers a plain output mask, bit n for index n, so CH10 is
// 0x200. The clicked output's own bit is left out: CH3 in the four-output mode expects 0x00B,
// which is bits 0, 1 and 3.
struct FollowerCase {
  const char* Name;
  int Output;
  int Bridge12, Bridge34, Bridge910;
  // Zero is off. The rows with 2 and 4 couple CH1 to CH4 alike, and those with 1 and 3 show that
  // CH9 and CH10 stay outside the mode.
  int FourOutputMode;
  int Followers;
};

TEST(MuteFollowers, AreTheBridgedPartnerAndInTheFourOutputModeTheOtherPairOfCh1ToCh4) {
  const FollowerCase cases[] = {
      {"CH5 alone", 4, 0, 0, 0, 0, 0x000},
      {"CH1 bridged", 0, 1, 0, 0, 0, 0x002},
      {"CH2 bridged", 1, 1, 0, 0, 0, 0x001},
      {"CH3 in four-output mode", 2, 0, 0, 0, 2, 0x00B},
      {"CH4, pair bridged, four-output mode", 3, 0, 1, 0, 4, 0x007},
      {"CH9 bridged", 8, 0, 0, 1, 0, 0x200},
      {"CH9 bridged, four-output mode does not reach it", 8, 0, 0, 1, 1, 0x200},
      {"CH10 apart in four-output mode", 9, 0, 0, 0, 3, 0x000},
  };
  for (const FollowerCase& c : cases) {
    // Without this reset a bridge or mode left by the previous row would add followers to the next
    // one.
    ResetLinkToLoadState();
    Model.Bridge12 = c.Bridge12;
    Model.Bridge34 = c.Bridge34;
    Model.Bridge910 = c.Bridge910;
    Model.FourOutputMode = c.FourOutputMode;
    EXPECT_EQ(MuteFollowers(c.Output), c.Followers) << c.Name;
  }
  // There is no fixture here to tear down, so the shared model is put back by hand for the tests
  // that run later.
  ResetLinkToLoadState();
}

using MuteAndPhase = MainWindowTest;

TEST_F(MuteAndPhase, AClickMutesAnOutputAloneAndASecondRestoresItsLevel) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  struct Seen {
    int Level, Saved, Bits, Slider;
    CString Text, Edit;
  } muted{}, unmuted{};
  // Takes the model and the controls at one moment, in the order of Seen's fields. It must run
  // inside the script, while the window and its controls exist; the checks after DoModal work on
  // the copies.
  const auto seen = [&] {
    return Seen{Model.OutputVolumes[4],
                Model.SavedVolumes[4],
                Model.MuteBits,
                SliderPos(dlg, LevelSliderIds[4]),
                Text(dlg, MuteButtonIds[4]),
                Text(dlg, GainEditIds[4])};
  };
  dlg.Script = [&] {
    // Levels count the cut in dB: 12 is shown as -12dB, and 60 is the OFF position. The first
    // click has to move 12 into SavedVolumes before it writes 60, or the second click would have
    // nothing to restore.
    Model.OutputVolumes[4] = 12;
    Click(dlg, MuteButtonIds[4]);
    muted = seen();
    Click(dlg, MuteButtonIds[4]);
    unmuted = seen();
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(muted.Level, 60);
  EXPECT_EQ(muted.Saved, 12);
  EXPECT_EQ(muted.Bits, 0x010);
  EXPECT_EQ(muted.Slider, 60) << "the slider at the bottom";
  EXPECT_EQ(muted.Text, L"静音");
  EXPECT_EQ(muted.Edit, L"OFF");
  EXPECT_EQ(unmuted.Level, 12);
  EXPECT_EQ(unmuted.Bits, 0);
  EXPECT_EQ(unmuted.Slider, 12);
  EXPECT_EQ(unmuted.Text, L"非静音");
  EXPECT_EQ(unmuted.Edit, L"-12dB");
}

TEST_F(MuteAndPhase, ALinkGroupTakesTheMuteAndTheBridgedPartnerOutsideItDoesNot) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  CString ch7Text, ch2Text, ch7Edit;
  int bits = -1, ch7Saved = -1, ch7Restored = -1, bitsAfter = -1;
  dlg.Script = [&] {
    Model.Bridge12 = 1;
    // The link mask counts outputs plainly, so CH7 is bit 6 here, while its mute bit below is bit
    // 7 (0x080). The two masks can't be compared or combined directly. CH2 is bridged to CH1 but
    // absent from this mask, which sets the group against the bridge.
    Model.LinkMasks[0] = 0x041;  // CH1 and CH7
    Model.OutputVolumes[0] = 5;
    Model.OutputVolumes[1] = 7;
    Model.OutputVolumes[6] = 9;
    Click(dlg, MuteButtonIds[0]);
    // These are read between the two clicks, because the second click clears the bits and puts the
    // button texts back.
    bits = Model.MuteBits;
    ch7Saved = Model.SavedVolumes[6];
    ch7Text = Text(dlg, MuteButtonIds[6]);
    ch7Edit = Text(dlg, GainEditIds[6]);
    ch2Text = Text(dlg, MuteButtonIds[1]);
    Click(dlg, MuteButtonIds[0]);
    ch7Restored = Model.OutputVolumes[6];
    bitsAfter = Model.MuteBits;
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(bits, 0x001 | 0x080) << "CH1 (bit 0) and CH7 (bit 7)";
  EXPECT_EQ(ch7Saved, 9);
  EXPECT_EQ(ch7Text, L"静音");
  EXPECT_EQ(ch7Edit, L"OFF");
  EXPECT_EQ(ch2Text, L"非静音") << "the partner is outside the group";
  EXPECT_EQ(Model.OutputVolumes[1], 7);
  EXPECT_EQ(ch7Restored, 9);
  EXPECT_EQ(bitsAfter, 0);
}

TEST_F(MuteAndPhase, TheFourOutputModeMutesCh1ToCh4EachKeepingItsOwnLevel) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int bits = -1;
  CString texts[4];
  dlg.Script = [&] {
    Model.FourOutputMode = 2;
    // The levels 10 to 13 differ, so an unmute that copied the clicked output's level to the
    // others would fail the check at the end.
    for (int k = 0; k < 4; ++k) Model.OutputVolumes[k] = 10 + k;
    Click(dlg, MuteButtonIds[2]);
    bits = Model.MuteBits;
    for (int k = 0; k < 4; ++k) texts[k] = Text(dlg, MuteButtonIds[k]);
    Click(dlg, MuteButtonIds[2]);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(bits, 0x00F);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(texts[k], L"静音") << "CH" << k + 1;
    EXPECT_EQ(Model.OutputVolumes[k], 10 + k) << "CH" << k + 1 << " restored to its own level";
  }
  EXPECT_EQ(Model.MuteBits, 0);
}

TEST_F(MuteAndPhase, AnOutputSetToOffBySliderUnmutesToItsLastSavedLevel) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  dlg.Script = [&] {
    // Builds the OFF state without a mute click: level, mute bit and button text are set by hand
    // so that they agree, and SavedVolumes is left as the reset made it. The click then takes the
    // unmute path and brings back that saved 0.
    Model.OutputVolumes[9] = 60;
    Model.MuteBits |= MuteBitOf(9);
    ::SetWindowTextW(Control(dlg, MuteButtonIds[9]), L"静音");
    Click(dlg, MuteButtonIds[9]);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(Model.OutputVolumes[9], 0) << "0 dB: no mute click ever saved a level";
  EXPECT_EQ(Model.MuteBits & MuteBitOf(9), 0);
}

TEST_F(MuteAndPhase, APhaseClickInvertsTheBridgedPairAndTheNextBringsBothBack) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int bits = -1, bitsAfter = -1, aloneBits = -1;
  CString ch9, ch10, ch9After, start;
  dlg.Script = [&] {
    start = Text(dlg, PhaseButtonIds[0]);
    Model.Bridge910 = 1;
    Click(dlg, PhaseButtonIds[8]);
    bits = Model.PhaseBits;
    ch9 = Text(dlg, PhaseButtonIds[8]);
    ch10 = Text(dlg, PhaseButtonIds[9]);
    // The second click goes to the partner's button, which shows that either button of a bridged
    // pair flips both bits: 0x300 becomes 0. Phase bits follow the plain output index, so CH9 and
    // CH10 are bits 8 and 9.
    Click(dlg, PhaseButtonIds[9]);
    bitsAfter = Model.PhaseBits;
    ch9After = Text(dlg, PhaseButtonIds[8]);
    // A link group and the four-output mode do not carry a phase.
    Model.LinkMasks[0] = 0x003;
    Model.FourOutputMode = 1;
    // CH1 is now linked to CH2 and the four-output mode is on, yet the expected bits are 0x001. A
    // mute click would have followed both couplings.
    Click(dlg, PhaseButtonIds[0]);
    aloneBits = Model.PhaseBits;
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(start, L"  0°") << "English after start";
  EXPECT_EQ(bits, 0x300);
  EXPECT_EQ(ch9, L" 180°");
  EXPECT_EQ(ch10, L" 180°");
  EXPECT_EQ(bitsAfter, 0);
  EXPECT_EQ(ch9After, L"  0°");
  EXPECT_EQ(aloneBits, 0x001);
}

}  // namespace
}  // namespace main_window_test
