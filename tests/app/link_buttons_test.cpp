// The link buttons of the main window: a click builds the group and the new member takes the
// owner's level on its slider, level box and mute marking, and a selected member shows the owner's
// EQ and crossovers it took; the owner's click dissolves the group.
#include "main_window_fixture.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"

namespace main_window_test {
namespace {

using LinkButtons = MainWindowTest;

TEST_F(LinkButtons, ACreatedGroupGivesTheMemberTheOwnersLevelAndTheOwnerDissolvesIt) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int masksAfterJoin = -1;
  int ch3Slider = -1;
  CString ch3Level, ch3Mute;
  int ch3Gain = -1;
  dlg.Script = [&] {
    Model.CurrentChannel = 0;
    Model.OutputVolumes[0] = 60;
    Model.BandGains[0][12] = 33;
    const auto click = [&](int output) {
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(LinkButtonIds[output], BN_CLICKED),
                      reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, LinkButtonIds[output])));
    };
    click(2);
    masksAfterJoin = Model.LinkMasks[0];
    ch3Slider =
        static_cast<int>(::SendMessageW(platform::test::FindChild(dlg, LevelSliderIds[2]), TBM_GETPOS, 0, 0));
    ch3Level = platform::test::WindowText(platform::test::FindChild(dlg, GainEditIds[2]));
    ch3Mute = platform::test::WindowText(platform::test::FindChild(dlg, MuteButtonIds[2]));
    ch3Gain = Model.BandGains[2][12];
    click(0);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(masksAfterJoin, 0x005) << "CH1 selected, CH3's button: group 0 = CH1, CH3";
  EXPECT_EQ(ch3Slider, 60);
  EXPECT_EQ(ch3Level, L"OFF");
  EXPECT_EQ(ch3Mute, L"静音");
  EXPECT_EQ(ch3Gain, 33);
  EXPECT_EQ(Model.LinkMasks[0], 0) << "the owner's button dissolves the group";
  EXPECT_EQ(Model.BandGains[2][12], 33) << "the former member keeps its settings";
}

TEST_F(LinkButtons, ASelectedMemberThatTakesTheOwnersSettingsShowsThemInItsBoxes) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  CString q, gain, frequency, highPass;
  dlg.Script = [&] {
    // Group 0 = CH1, CH3, owned by CH1; CH3 selected and showing its own values.
    Model.LinkMasks[0] = 0x005;
    Model.BandQs[0][24] = 4.06;
    Model.BandGains[0][14] = 151;
    Model.BandFreqs[0][5] = 125;
    Model.HighPassFreqs[0] = 80;
    Model.CurrentChannel = 2;
    dlg.ShowChannelEq();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(LinkButtonIds[4], BN_CLICKED),
                    reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, LinkButtonIds[4])));
    q = platform::test::WindowText(platform::test::FindChild(dlg, kQEditIds[24]));
    gain = platform::test::WindowText(platform::test::FindChild(dlg, kBandGainEditIds[14]));
    frequency = platform::test::WindowText(platform::test::FindChild(dlg, kFreqEditIds[5]));
    highPass = platform::test::WindowText(platform::test::FindChild(dlg, kLowCutEditId));
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(Model.LinkMasks[0], 0x015) << "CH5 joins the group of the selected CH3";
  EXPECT_EQ(Model.BandQs[2][24], 4.06) << "CH3 takes the owner's settings";
  EXPECT_EQ(q, L"4.06");
  EXPECT_EQ(gain, L"-0.1");
  EXPECT_EQ(frequency, L"125");
  EXPECT_EQ(highPass, L"80");
}

}  // namespace
}  // namespace main_window_test
