// A level stepped with the arrow key or typed into the level box of an output that is coupled (a
// bridged pair, the four-output mode, a link group): every coupled output's slider, level box and
// mute button show the new level, not only the model and the stepped output's own controls; the
// outputs outside stay as they were.
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"
#include "window_controls.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

using channels_test::Choose;
using channels_test::Click;
using channels_test::Control;
using channels_test::Notify;
using channels_test::SliderPos;
using channels_test::Text;

constexpr int kPairOneBridgeButton = 1309;

struct Coupling {
  const char* Name;
  // The output whose box is stepped and typed into.
  int Edited;
  std::vector<int> Members;
  std::function<void(CWnd&)> Couple;
  std::function<void(CWnd&)> Uncouple;
};

// What one output shows after an edit.
struct Shown {
  int Level;
  int Slider;
  std::wstring Box;
  std::wstring Mute;
  bool MuteBit;
};

Shown ShownOf(CWnd& dlg, int output) {
  return Shown{Model.OutputVolumes[output], SliderPos(dlg, LevelSliderIds[output]),
               std::wstring(Text(dlg, GainEditIds[output])), std::wstring(Text(dlg, MuteButtonIds[output])),
               (Model.MuteBits & MuteBitOf(output)) != 0};
}

// The edits, in order, and the level each leaves.
struct Edit {
  const char* What;
  // A key for a step, else the text typed and the box left.
  UINT Key;
  const wchar_t* Typed;
  int Level;
};

const Edit kEdits[] = {
    {"a step down", VK_DOWN, nullptr, 11},
    {"OFF typed", 0, L"OFF", 60},
    {"-20 typed", 0, L"-20", 20},
    {"a step up", VK_UP, nullptr, 19},
    {"-59 typed", 0, L"-59", 59},
    {"a step down to OFF", VK_DOWN, nullptr, 60},
    {"a step up from OFF", VK_UP, nullptr, 59},
};

std::wstring LevelText(int level) {
  return level == 60 ? L"OFF" : L"-" + std::to_wstring(level) + L"dB";
}

using CoupledLevels = MainWindowTest;

TEST_F(CoupledLevels, AStepOrATypedLevelShowsOnEveryCoupledOutputsSliderBoxAndMuteButton) {
  const Coupling couplings[] = {
      {"CH1 and CH2 bridged, CH2 edited",
       1,
       {0, 1},
       [](CWnd& dlg) { Click(dlg, kPairOneBridgeButton); },
       [](CWnd& dlg) { Click(dlg, kPairOneBridgeButton); }},
      {"the four-output mode, CH2 edited",
       1,
       {0, 1, 2, 3},
       [](CWnd& dlg) { Choose(dlg, kFourChModeComboId, 1); },
       [](CWnd& dlg) { Choose(dlg, kFourChModeComboId, 0); }},
      {"CH3, CH6 and CH10 linked, CH6 edited",
       5,
       {2, 5, 9},
       [](CWnd&) { Model.LinkMasks[5] = 1 << 2 | 1 << 5 | 1 << 9; },
       [](CWnd&) { Model.LinkMasks[5] = 0; }},
  };
  for (const Coupling& coupling : couplings) {
    SCOPED_TRACE(coupling.Name);
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    const int k = coupling.Edited;
    std::vector<std::vector<Shown>> after;
    std::vector<Shown> outside;
    dlg.Script = [&] {
      coupling.Couple(dlg);
      // Every member at 10 dB, unmuted, through the edited output's slider.
      ::SendMessageW(Control(dlg, LevelSliderIds[k]), TBM_SETPOS, TRUE, 10);
      ::SendMessageW(dlg, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10),
                     reinterpret_cast<LPARAM>(Control(dlg, LevelSliderIds[k])));
      for (const Edit& edit : kEdits) {
        if (edit.Typed == nullptr) {
          // What the level box does on its arrow key: the step, then its report.
          StepLevel(edit.Key, k, 0);
          ::SendMessageW(dlg, WM_VALUE_STEPPED, static_cast<WPARAM>(k), 0);
        } else {
          ::SetWindowTextW(Control(dlg, GainEditIds[k]), edit.Typed);
          Notify(dlg, GainEditIds[k], EN_KILLFOCUS);
        }
        std::vector<Shown> shown;
        for (int m = 0; m < kOutputCount; ++m) shown.push_back(ShownOf(dlg, m));
        after.push_back(shown);
      }
      // Back to 0 dB and apart, so the window agrees with its model at the end.
      ::SetWindowTextW(Control(dlg, GainEditIds[k]), L"0");
      Notify(dlg, GainEditIds[k], EN_KILLFOCUS);
      coupling.Uncouple(dlg);
      return true;
    };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut);
    ASSERT_EQ(after.size(), std::size(kEdits));
    for (std::size_t e = 0; e < std::size(kEdits); ++e) {
      SCOPED_TRACE(kEdits[e].What);
      const int level = kEdits[e].Level;
      for (int m = 0; m < kOutputCount; ++m) {
        const Shown& s = after[e][static_cast<std::size_t>(m)];
        const bool member =
            std::find(coupling.Members.begin(), coupling.Members.end(), m) != coupling.Members.end();
        if (!member) {
          EXPECT_EQ(s.Level, 0) << "CH" << m + 1 << " is not coupled";
          EXPECT_EQ(s.Box, L"0dB") << "CH" << m + 1;
          continue;
        }
        EXPECT_EQ(s.Level, level) << "CH" << m + 1;
        EXPECT_EQ(s.Slider, level) << "CH" << m + 1 << "'s slider";
        EXPECT_EQ(s.Box, LevelText(level)) << "CH" << m + 1 << "'s level box";
        EXPECT_EQ(s.Mute, std::wstring(level == 60 ? kMutedText : kNotMutedText))
            << "CH" << m + 1 << "'s mute button";
        EXPECT_EQ(s.MuteBit, level == 60) << "CH" << m + 1 << "'s mute bit";
      }
    }
    ResetLinkToLoadState();
  }
}

}  // namespace
}  // namespace main_window_test
