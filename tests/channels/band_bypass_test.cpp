// Flattening EQ gains in the main window: a band's bypass button flattens a band of the selected
// output and its coupled outputs, keeping each one's code, and brings the codes back; button 1234
// flattens or restores every band of every output; button 1244 asks and then resets every
// output's EQ.
#include "channels/band_bypass.h"
#include "link/link_reset.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "output_bits.h"
#include "resources/resource_ids.h"
#include "window_controls.h"

namespace main_window_test {
namespace {

using channels_test::Ch;
using channels_test::Click;
using channels_test::Control;
using channels_test::Notify;
using channels_test::SliderPos;
using channels_test::Text;

// Each row sets the coupling fields by hand and calls BandBypassReach directly, with no window.
// Selected and Deciding count outputs from 0 while Ch() counts from 1, so the first row, with
// Selected 3, expects Ch(4).
TEST(BandBypassReach, FollowsTheCouplingAndNamesTheOutputWhoseCodeDecides) {
  const struct {
    const char* What;
    int LinkMask0;
    int FourOutputMode;
    int Bridge12, Bridge56, Bridge1112;
    int Selected;
    // A mask with one bit per output, CH1 in bit 0: 0x00F is CH1 to CH4.
    int Switched;
    int Deciding;
  } cases[] = {
      {"alone", 0, 0, 0, 0, 0, 3, Ch(4), 3},
      {"link group: the selected output decides", Ch(1) | Ch(3) | Ch(8), 0, 1, 0, 0, 2, Ch(1) | Ch(3) | Ch(8),
       2},
      {"four-output mode: CH1 decides", 0, 4, 0, 0, 0, 2, 0x00F, 0},
      {"CH1-CH2 bridged, CH2 selected: CH1 decides", 0, 0, 1, 0, 0, 1, Ch(1) | Ch(2), 0},
      {"CH5-CH6 bridged, CH5 selected: CH6 decides", 0, 0, 0, 1, 0, 4, Ch(5) | Ch(6), 5},
      {"CH11-CH12 bridged, CH11 selected: CH12 decides", 0, 0, 0, 0, 1, 10, Ch(11) | Ch(12), 11},
      {"CH5 in the four-output mode falls to its pair", 0, 1, 0, 1, 0, 4, Ch(5) | Ch(6), 5},
  };
  for (const auto& c : cases) {
    // A row writes only the five fields below, so the reset keeps a coupling of the row before
    // from leaking into this one.
    ResetLinkToLoadState();
    Model.LinkMasks[0] = c.LinkMask0;
    Model.FourOutputMode = c.FourOutputMode;
    Model.Bridge12 = c.Bridge12;
    Model.Bridge56 = c.Bridge56;
    Model.Bridge1112 = c.Bridge1112;
    const BypassReach reach = BandBypassReach(c.Selected);
    EXPECT_EQ(reach.Switched, c.Switched) << c.What;
    EXPECT_EQ(reach.Deciding, c.Deciding) << c.What;
  }
  // Outputs run from 0 to 11, so 12 is one past the last and must give an empty mask, even with
  // the last row's coupling still set.
  EXPECT_EQ(BandBypassReach(12).Switched, 0);
  // Model is shared state; without this the last row's bridge and four-output mode would outlast
  // the test.
  ResetLinkToLoadState();
}

using BandBypass = MainWindowTest;

// A gain code counts tenths of a dB downwards from 150, which is 0 dB: code 120 shows as (150 -
// 120) / 10 = 3.0 in the box, and the slider stands at the code itself.
TEST_F(BandBypass, ABypassClickFlattensABandKeepingItsCodeAndTheNextBringsItBack) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  struct Seen {
    int Code = -1, Saved = -1, Slider = -1;
    CString Box;
  } flat, back;
  int typedFlatRestored = -1, flatFlatCode = -1, ch2Code = -1;
  // The script runs while the window is open inside DoModal, so texts and slider positions are
  // copied into locals here and checked once it has closed.
  dlg.Script = [&] {
    Model.BandGains[0][5] = 120;
    // CH2 gets its own code in the same band, to show that a click on uncoupled CH1 does not reach
    // it.
    Model.BandGains[1][5] = 110;
    Click(dlg, BandButtonIds[5]);
    flat = {Model.BandGains[0][5], Model.SavedBandGains[0][5], SliderPos(dlg, kBandSliderIds[5]),
            Text(dlg, kBandGainEditIds[5])};
    Click(dlg, BandButtonIds[5]);
    back = {Model.BandGains[0][5], Model.SavedBandGains[0][5], SliderPos(dlg, kBandSliderIds[5]),
            Text(dlg, kBandGainEditIds[5])};
    ch2Code = Model.BandGains[1][5];
    // 0 dB typed over a band with an older stored code: the click brings the stored code.
    Model.SavedBandGains[0][7] = 90;
    ::SetWindowTextW(Control(dlg, kBandGainEditIds[7]), L"0");
    // Setting the text does not commit it; leaving the box does, so the notification is sent by
    // hand.
    Notify(dlg, kBandGainEditIds[7], EN_KILLFOCUS);
    // The band stands at 150, so this click restores instead of flattening. Getting 90 back also
    // shows that the typed 0 dB did not replace the stored code.
    Click(dlg, BandButtonIds[7]);
    typedFlatRestored = Model.BandGains[0][7];
    // Flat with a flat stored code: nothing changes.
    Click(dlg, BandButtonIds[9]);
    flatFlatCode = Model.BandGains[0][9];
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(flat.Code, 150);
  EXPECT_EQ(flat.Saved, 120);
  EXPECT_EQ(flat.Slider, 150);
  EXPECT_EQ(flat.Box, L"0.0");
  EXPECT_EQ(back.Code, 120);
  EXPECT_EQ(back.Slider, 120);
  EXPECT_EQ(back.Box, L"3.0");
  EXPECT_EQ(ch2Code, 110) << "an output coupled with nothing switches alone";
  EXPECT_EQ(typedFlatRestored, 90);
  EXPECT_EQ(flatFlatCode, 150);
}

// The members are CH3, CH5 and CH10, indices 2, 4 and 9. Their codes 100, 130 and 200 all differ,
// so handing one member's code to the whole group would be noticed.
TEST_F(BandBypass, ALinkGroupIsFlattenedAndEachMemberGetsItsOwnCodeBack) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int flat[3] = {}, back[3] = {}, outside = -1;
  constexpr int kMembers[3] = {2, 4, 9};
  dlg.Script = [&] {
    // The mask is in slot 2 while output 4 is selected, so the group must be found by membership
    // and not by the selected output's index.
    Model.LinkMasks[2] = Ch(3) | Ch(5) | Ch(10);
    Model.CurrentChannel = 4;
    Model.BandGains[2][0] = 100;
    Model.BandGains[4][0] = 130;
    Model.BandGains[9][0] = 200;
    // CH6 is outside the group and must keep 170 through both clicks.
    Model.BandGains[5][0] = 170;
    Click(dlg, BandButtonIds[0]);
    for (int i = 0; i < 3; ++i) flat[i] = Model.BandGains[kMembers[i]][0];
    Click(dlg, BandButtonIds[0]);
    for (int i = 0; i < 3; ++i) back[i] = Model.BandGains[kMembers[i]][0];
    outside = Model.BandGains[5][0];
    return true;
  };
  dlg.DoModal();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flat[i], 150) << "CH" << kMembers[i] + 1;
  }
  EXPECT_EQ(back[0], 100);
  EXPECT_EQ(back[1], 130);
  EXPECT_EQ(back[2], 200);
  EXPECT_EQ(outside, 170);
}

TEST_F(BandBypass, TheGainButtonFlattensEveryOutputAndTheNextClickBringsEveryCodeBack) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Starts false, so the check fails if the script never gets as far as the scan.
  bool allFlat = false;
  int restored[3] = {}, afterReset = -1;
  CString box;
  dlg.Script = [&] {
    Model.BandGains[0][3] = 140;
    Model.BandGains[11][30] = 10;  // an output not shown
    Model.BandGains[6][15] = 290;
    Click(dlg, kResetGainButtonId);
    allFlat = true;
    for (const auto& gains : Model.BandGains) {
      for (const int code : gains) allFlat = allFlat && code == 150;
    }
    box = Text(dlg, kBandGainEditIds[3]);
    Click(dlg, kResetGainButtonId);
    restored[0] = Model.BandGains[0][3];
    restored[1] = Model.BandGains[11][30];
    restored[2] = Model.BandGains[6][15];
    // After an EQ reset every stored code is flat: the button changes nothing.
    platform::test::SetMessageBoxReply([](const platform::test::MessageBoxRequest&) { return IDYES; });
    Click(dlg, kResetEqButtonId);
    // Two clicks cover both directions, flattening and restoring; band 3 was back at 140 before
    // the reset, so a stored code left at 140 would show up here.
    Click(dlg, kResetGainButtonId);
    Click(dlg, kResetGainButtonId);
    afterReset = Model.BandGains[0][3];
    return true;
  };
  dlg.DoModal();
  EXPECT_TRUE(allFlat);
  EXPECT_EQ(box, L"0.0") << "the selected output's band boxes refreshed";
  EXPECT_EQ(restored[0], 140);
  EXPECT_EQ(restored[1], 10);
  EXPECT_EQ(restored[2], 290);
  EXPECT_EQ(afterReset, 150);
}

TEST_F(BandBypass, TheEqResetAsksAndOnYesResetsEveryOutputRefreshingOnlyAChangedSelection) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  std::vector<platform::test::MessageBoxRequest> asked;
  // The reply handler captures this by reference, so changing it between clicks changes the next
  // answer.
  int answer = IDNO;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& request) {
    asked.push_back(request);
    return answer;
  });
  int afterNo = -1;
  struct Band {
    int Gain, Saved, Freq, QIndex;
    double Q;
  } afterYes{}, other{};
  CString boxAfterYes, boxUntouched;
  HWND window = nullptr;
  dlg.Script = [&] {
    window = dlg.GetSafeHwnd();
    // Gain, frequency, Q, Q index and stored gain are all moved off their defaults, with the
    // stored 120 unlike the current 100, so a field the reset forgets is seen.
    Model.BandGains[0][4] = 100;
    Model.BandFreqs[0][4] = 55;
    Model.BandQs[0][4] = 1.0;
    Model.BandQIndex[0][4] = 42;
    Model.SavedBandGains[0][4] = 120;
    Model.BandGains[8][20] = 30;
    Click(dlg, kResetEqButtonId);
    afterNo = Model.BandGains[0][4];
    answer = IDYES;
    Click(dlg, kResetEqButtonId);
    // The values follow the member order of Band, where QIndex comes before Q.
    afterYes = {Model.BandGains[0][4], Model.SavedBandGains[0][4], Model.BandFreqs[0][4],
                Model.BandQIndex[0][4], Model.BandQs[0][4]};
    boxAfterYes = Text(dlg, kFreqEditIds[4]);
    // The selected output already at its defaults: the other outputs are reset, the band boxes
    // are left as they are.
    Model.BandGains[3][2] = 77;
    ::SetWindowTextW(Control(dlg, kFreqEditIds[4]), L"999");
    // The 999 was set without leaving the box, so the model still holds 50; a refresh of the band
    // boxes would overwrite the marker.
    Click(dlg, kResetEqButtonId);
    other = {Model.BandGains[3][2], Model.SavedBandGains[3][2], Model.BandFreqs[3][2], Model.BandQIndex[3][2],
             Model.BandQs[3][2]};
    boxUntouched = Text(dlg, kFreqEditIds[4]);
    return true;
  };
  dlg.DoModal();
  // Three clicks must ask three times, the No included. The assertion stops the test before
  // asked[0] is read from an empty list.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].Text, L"Reset the EQ of all channels?") << "the button resets every output";
  EXPECT_EQ(asked[0].Type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
  EXPECT_EQ(asked[0].Owner, window);
  EXPECT_EQ(afterNo, 100) << "No changes nothing";
  EXPECT_EQ(afterYes.Gain, 150);
  EXPECT_EQ(afterYes.Saved, 150);
  EXPECT_EQ(afterYes.Freq, 50) << "band 4's default frequency";
  EXPECT_EQ(afterYes.Q, 4.32);
  EXPECT_EQ(afterYes.QIndex, 87);
  EXPECT_EQ(boxAfterYes, L"50");
  // CH9 was not selected, yet the first Yes has to reset its 30 as well.
  EXPECT_EQ(Model.BandGains[8][20], 150);
  EXPECT_EQ(other.Gain, 150);
  EXPECT_EQ(other.Freq, 32);
  EXPECT_EQ(boxUntouched, L"999");
}

}  // namespace
}  // namespace main_window_test
