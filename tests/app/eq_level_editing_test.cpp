// EQ bands, output levels and the master in the main window: box and slider of a band stay in
// step both ways and every change reaches the coupled outputs; graphic EQ disables the 62
// frequency and Q boxes; slider, box, keys and wheel of a level agree and the mute marking
// follows OFF; the master reads its box and its mute button.
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/slider.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"
#include "ui/window_messages.h"

#include <functional>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

using EqAndLevels = MainWindowTest;

HWND Child(CWnd& dlg, int id) {
  return platform::test::FindChild(dlg, id);
}

std::wstring Text(CWnd& dlg, int id) {
  return std::wstring(platform::test::WindowText(Child(dlg, id)));
}

// The slider moved to position as a drag leaves it, and its WM_VSCROLL to the window.
void Slide(CWnd& dlg, int sliderId, int position) {
  ::SendMessageW(Child(dlg, sliderId), TBM_SETPOS, TRUE, position);
  ::SendMessageW(dlg, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position),
                 reinterpret_cast<LPARAM>(Child(dlg, sliderId)));
}

long SliderPos(CWnd& dlg, int id) {
  return static_cast<long>(::SendMessageW(Child(dlg, id), TBM_GETPOS, 0, 0));
}

// Focus leaves the box: its kill-focus handler commits what it holds.
void TypeAndLeave(CWnd& dlg, int boxId, const wchar_t* text) {
  ::SetFocus(Child(dlg, boxId));
  ::SetWindowTextW(Child(dlg, boxId), text);
  ::SetFocus(Child(dlg, kCurveViewId));
}

TEST_F(EqAndLevels, BoxesSlidersKeysAndWheelKeepTheModelTheCoupledOutputsAndTheMarkingInStep) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Each step acts; the next one, a script tick later (after the loop has delivered any
  // injected input), checks.
  std::vector<std::function<void()>> steps = {
      [&] {
        Model.Bridge12 = 1;
        Slide(dlg, kBandSliderIds[10], 300);  // band 10's slider is 1213
        EXPECT_EQ(Model.BandGains[0][10], 300);
        EXPECT_EQ(Model.BandGains[1][10], 300) << "the bridged partner takes it";
        EXPECT_EQ(Text(dlg, kBandGainEditIds[10]), L"-15.0");
        EXPECT_EQ(platform::test::Focus(), Child(dlg, kBandGainEditIds[10]));
        TypeAndLeave(dlg, kBandGainEditIds[0], L"4.1");
        EXPECT_EQ(Model.BandGains[0][0], 109);
        EXPECT_EQ(Model.BandGains[1][0], 109);
        EXPECT_EQ(SliderPos(dlg, kBandSliderIds[0]), 109);
        EXPECT_EQ(Text(dlg, kBandGainEditIds[0]), L"4.1");
        TypeAndLeave(dlg, kBandGainEditIds[1], L"-20");
        EXPECT_EQ(Model.BandGains[0][1], 150) << "rejected";
        EXPECT_EQ(Text(dlg, kBandGainEditIds[1]), L"0.0");
        TypeAndLeave(dlg, kFreqEditIds[3], L"0100");
        EXPECT_EQ(Model.BandFreqs[0][3], 100);
        EXPECT_EQ(Model.BandFreqs[1][3], 100);
        EXPECT_EQ(Text(dlg, kFreqEditIds[3]), L"0100") << "an accepted text stays as typed";
        TypeAndLeave(dlg, kQEditIds[29], L"1.234");
        EXPECT_EQ(Model.BandQs[1][29], 1.234);
        EXPECT_EQ(Text(dlg, kQEditIds[29]), L"1.23");
        Model.Bridge12 = 0;
      },
      [&] {
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1235, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Child(dlg, 1235)));
        EXPECT_EQ(dlg.PeqMode, EqMode::kGraphic);
        int enabled = 0;
        for (int b = 0; b < kBandCount; ++b) {
          enabled += platform::test::Enabled(Child(dlg, kFreqEditIds[b])) ? 1 : 0;
          enabled += platform::test::Enabled(Child(dlg, kQEditIds[b])) ? 1 : 0;
          EXPECT_TRUE(platform::test::Enabled(Child(dlg, kBandGainEditIds[b])));
          EXPECT_TRUE(platform::test::Enabled(Child(dlg, kBandSliderIds[b])));
        }
        EXPECT_EQ(enabled, 0) << "graphic EQ: the 62 frequency and Q boxes are disabled";
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1235, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Child(dlg, 1235)));
        EXPECT_TRUE(platform::test::Enabled(Child(dlg, kQEditIds[30])));
      },
      [&] {
        Slide(dlg, LevelSliderIds[2], 60);
        EXPECT_EQ(Model.OutputVolumes[2], 60);
        EXPECT_NE(Model.MuteBits & 0x4, 0);
        EXPECT_EQ(Text(dlg, MuteButtonIds[2]), kMutedText);
        EXPECT_EQ(Text(dlg, GainEditIds[2]), L"OFF");
        EXPECT_EQ(platform::test::Focus(), Child(dlg, GainEditIds[2]));
        Slide(dlg, LevelSliderIds[2], 12);
        EXPECT_EQ(Model.MuteBits & 0x4, 0);
        EXPECT_EQ(Text(dlg, MuteButtonIds[2]), kNotMutedText);
        EXPECT_EQ(Text(dlg, GainEditIds[2]), L"-12dB");
        // What the level box does on an arrow key: the step, then its report.
        StepLevel(VK_UP, 2, 0);
        ::SendMessageW(dlg, WM_VALUE_STEPPED, 2, 0);
        EXPECT_EQ(Model.OutputVolumes[2], 11) << "the arrow key";
        EXPECT_EQ(SliderPos(dlg, LevelSliderIds[2]), 11);
        EXPECT_EQ(Text(dlg, GainEditIds[2]), L"-11dB");
        // ... and on a wheel notch down.
        StepLevel(VK_DOWN, 2, 0);
        ::SendMessageW(dlg, WM_VALUE_STEPPED, 2, 0);
        EXPECT_EQ(Model.OutputVolumes[2], 12) << "the wheel";
        EXPECT_EQ(SliderPos(dlg, LevelSliderIds[2]), 12);
        Model.LinkMasks[5] = 1 << 2 | 1 << 5 | 1 << 9;
        Model.OutputVolumes[9] = 60;
        Model.MuteBits |= MuteBitOf(9);
        ::SetWindowTextW(Child(dlg, MuteButtonIds[9]), kMutedText);
        Slide(dlg, LevelSliderIds[5], 20);
        for (int m : {2, 5, 9}) {
          EXPECT_EQ(Model.OutputVolumes[m], 20) << m;
          EXPECT_EQ(SliderPos(dlg, LevelSliderIds[m]), 20) << m;
          EXPECT_EQ(Text(dlg, GainEditIds[m]), L"-20dB") << m;
        }
        EXPECT_EQ(Model.MuteBits & MuteBitOf(9), 0) << "a marked member follows its level";
        EXPECT_EQ(Text(dlg, MuteButtonIds[9]), kNotMutedText);
        Model.LinkMasks[5] = 0;
        TypeAndLeave(dlg, GainEditIds[2], L"-70");
        EXPECT_EQ(Model.OutputVolumes[2], 20);
        EXPECT_EQ(Text(dlg, GainEditIds[2]), L"-20dB");
        TypeAndLeave(dlg, GainEditIds[2], L"OFF");
        EXPECT_EQ(Model.OutputVolumes[2], 60);
        EXPECT_EQ(SliderPos(dlg, LevelSliderIds[2]), 60);
        EXPECT_EQ(Text(dlg, MuteButtonIds[2]), kMutedText) << "typed OFF marks the output muted";
      },
      [&] {
        TypeAndLeave(dlg, kMasterEditId, L"off");
        EXPECT_EQ(Model.MasterVolume, 60);
        EXPECT_NE(Model.MuteBits & 0x40, 0);
        EXPECT_EQ(Text(dlg, kMasterMuteButtonId), kMutedText);
        EXPECT_EQ(SliderPos(dlg, kMasterSliderId), 60);
        EXPECT_EQ(Text(dlg, kMasterEditId), L"OFF");
        TypeAndLeave(dlg, kMasterEditId, L"-5dB");
        EXPECT_EQ(Model.MasterVolume, 60) << "-5dB is too long";
        TypeAndLeave(dlg, kMasterEditId, L"-05");
        EXPECT_EQ(Model.MasterVolume, 5);
        EXPECT_EQ(Model.MuteBits & 0x40, 0);
        EXPECT_EQ(Text(dlg, kMasterMuteButtonId), kNotMutedText);
        EXPECT_EQ(Text(dlg, kMasterEditId), L"-5dB");
        const auto click = [&] {
          ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(kMasterMuteButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Child(dlg, kMasterMuteButtonId)));
        };
        click();
        EXPECT_EQ(Model.MasterVolume, 60);
        EXPECT_EQ(SliderPos(dlg, kMasterSliderId), 60);
        EXPECT_EQ(Text(dlg, kMasterMuteButtonId), kMutedText);
        click();
        EXPECT_EQ(Model.MasterVolume, 5) << "back to the level before the mute";
        EXPECT_EQ(Text(dlg, kMasterEditId), L"-5dB");
        Slide(dlg, kMasterSliderId, 60);
        EXPECT_EQ(Text(dlg, kMasterMuteButtonId), kMutedText) << "the slider at the bottom marks it";
      },
  };
  std::size_t next = 0;
  dlg.Script = [&] {
    if (next == steps.size()) return true;
    steps[next++]();
    return false;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(next, steps.size());
}

// A frequency box left with a text the check refuses or finds unchanged shows the stored value
// again: '19' is below 20 Hz, and '0100' over a stored 100 changes nothing. Neither reaches the
// bridged partner.
TEST_F(EqAndLevels, AFrequencyBoxLeftWithARefusedOrUnchangedTextShowsTheStoredValueAgain) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  struct Case {
    int Band;
    int Stored;
    const wchar_t* Typed;
    const wchar_t* Shown;
  };
  const Case cases[] = {
      {0, 20, L"19", L"20"},
      {3, 100, L"0100", L"100"},
      {30, 20000, L"20001", L"20000"},
      {7, 800, L"8x0", L"800"},
  };
  std::vector<std::wstring> shown;
  std::vector<int> stored, partner;
  dlg.Script = [&] {
    Model.Bridge12 = 1;
    for (const Case& c : cases) {
      Model.BandFreqs[0][c.Band] = c.Stored;
      Model.BandFreqs[1][c.Band] = 555;
      TypeAndLeave(dlg, kFreqEditIds[c.Band], c.Typed);
      shown.push_back(Text(dlg, kFreqEditIds[c.Band]));
      stored.push_back(Model.BandFreqs[0][c.Band]);
      partner.push_back(Model.BandFreqs[1][c.Band]);
      Model.BandFreqs[1][c.Band] = c.Stored;
    }
    Model.Bridge12 = 0;
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("band " + std::to_string(cases[i].Band));
    EXPECT_EQ(shown[i], cases[i].Shown);
    EXPECT_EQ(stored[i], cases[i].Stored);
    EXPECT_EQ(partner[i], 555) << "nothing is passed on";
  }
}

// A box of a band that takes the focus selects that band in the curve view (its Q handles) and
// clears a highlighted crossover marker, whichever of the band's three boxes it is, with nothing
// typed.
TEST_F(EqAndLevels, EveryBoxOfABandThatTakesTheFocusSelectsItsBandInTheCurveView) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::vector<std::string> wrong;
  dlg.Script = [&] {
    for (int b = 0; b < kBandCount; ++b) {
      for (const auto* ids : {&kFreqEditIds, &kQEditIds, &kBandGainEditIds}) {
        ::SetFocus(Child(dlg, kCurveViewId));
        dlg.CurveView.SetMarkerHighlight(b % 2);
        ::SetFocus(Child(dlg, (*ids)[b]));
        if (dlg.CurveView.m_nQBand != b || dlg.CurveView.m_nMarkerHighlight != -1)
          wrong.push_back("box " + std::to_string((*ids)[b]) + ": band " +
                          std::to_string(dlg.CurveView.m_nQBand) + ", marker " +
                          std::to_string(dlg.CurveView.m_nMarkerHighlight));
      }
    }
    ::SetFocus(Child(dlg, kCurveViewId));
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

}  // namespace
}  // namespace main_window_test
