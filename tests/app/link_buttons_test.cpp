// The link buttons of the main window: a click builds the group and the new member takes the
// owner's level on its slider, level box and mute marking; the owner's click dissolves it.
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

}  // namespace
}  // namespace main_window_test
