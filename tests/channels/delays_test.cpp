// The main window's delay boxes: a text committed on the loss of focus (or put back), the
// bridged partner mirrored on a commit and on every step a box reports, and the unit switch,
// which rewrites every box's text and no step.
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"
#include "window_controls.h"

namespace main_window_test {
namespace {

using channels_test::Click;
using channels_test::Control;
using channels_test::Notify;
using channels_test::Text;

// Types text into output's delay box and moves the focus away from it.
void TypeAndLeave(CWnd& dlg, int output, const wchar_t* text) {
  ::SetWindowTextW(Control(dlg, DelayEditIds[output]), text);
  // Replacing the text stores nothing by itself; this notification, which an edit box sends its
  // parent as it loses the focus, is what starts the commit.
  Notify(dlg, DelayEditIds[output], EN_KILLFOCUS);
}

// One text left in the box, with the step and the box text expected afterwards.
struct CommitCase {
  const wchar_t* Typed;
  int Step;
  const wchar_t* Shown;
};

using Delays = MainWindowTest;

TEST_F(Delays, ATextLeftInABoxIsCommittedInMillisecondsOrPutBack) {
  // A millisecond is 48 steps, so "0.5" gives 24. "20" would be 960 and is held at the top step,
  // 599, shown as 599 / 48 = 12.479. The rows share one box and their order matters: "1,5" and
  // "-1" are refused, so they expect what "20" left behind.
  const CommitCase cases[] = {
      {L"1", 48, L"1.000"},     {L"0.5", 24, L"0.500"},  {L"20", 599, L"12.479"},
      {L"1,5", 599, L"12.479"}, {L"-1", 599, L"12.479"}, {L"0", 0, L"0.000"},
  };
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::vector<std::pair<int, CString>> seen;
  int partner = -1;
  dlg.Script = [&] {
    for (const CommitCase& c : cases) {
      TypeAndLeave(dlg, 0, c.Typed);
      seen.emplace_back(DelaySteps().GetDelayStep(0), Text(dlg, DelayEditIds[0]));
    }
    partner = DelaySteps().GetDelayStep(1);
    return true;
  };
  // The window is a local, so its registration lasts only as long as the modal loop and is cleared
  // before the window is destroyed.
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].Step)
        << "typed '" << ::testing::PrintToString(std::wstring(cases[i].Typed)) << "'";
    EXPECT_EQ(seen[i].second, cases[i].Shown)
        << "typed '" << ::testing::PrintToString(std::wstring(cases[i].Typed)) << "'";
  }
  EXPECT_EQ(partner, 0) << "CH2 is not bridged";
}

TEST_F(Delays, ABridgedPairKeepsEqualDelaysOnCommitsAndSteps) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  // No step is negative, so a value the script never filled in fails its check.
  int ch3AfterStep = -1, ch4AfterStep = -1, ch4AfterCommit = -1, ch5AfterStep = -1, ch1AfterStep = -1;
  int ch7AfterCommit = -1;
  dlg.Script = [&] {
    Model.Bridge34 = 1;
    Model.Bridge56 = 1;
    // The step is made in the second box of the pair and the commit below in the first, so
    // mirroring is tested in both directions.
    HWND ch4 = Control(dlg, DelayEditIds[3]);
    ::SetFocus(ch4);
    ::SendMessageW(ch4, WM_KEYDOWN, VK_UP, 0);
    ch4AfterStep = DelaySteps().GetDelayStep(3);
    ch3AfterStep = DelaySteps().GetDelayStep(2);
    TypeAndLeave(dlg, 2, L"2");
    // 2 ms at 48 steps each is 96, replacing the single step CH4 had taken.
    ch4AfterCommit = DelaySteps().GetDelayStep(3);
    HWND ch6 = Control(dlg, DelayEditIds[5]);
    ::SetFocus(ch6);
    ::SendMessageW(ch6, WM_KEYDOWN, VK_UP, 0);
    ch5AfterStep = DelaySteps().GetDelayStep(4);
    ch1AfterStep = DelaySteps().GetDelayStep(0);
    // A link group or the four-output mode does not carry a delay.
    Model.LinkMasks[6] = 0x0C0;
    Model.FourOutputMode = 1;
    TypeAndLeave(dlg, 6, L"1");
    // Index 7 is CH8, the other output in the mask 0x0C0 (bits 6 and 7). It has to stay at 0
    // although CH7 was given 1 ms.
    ch7AfterCommit = DelaySteps().GetDelayStep(7);
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  EXPECT_EQ(ch4AfterStep, 1);
  EXPECT_EQ(ch3AfterStep, 1) << "mirrored at once";
  EXPECT_EQ(ch4AfterCommit, 96) << "'2' ms left in CH3's box";
  EXPECT_EQ(ch5AfterStep, 1) << "CH6's step mirrored into CH5";
  EXPECT_EQ(ch1AfterStep, 0);
  EXPECT_EQ(ch7AfterCommit, 0);
}

TEST_F(Delays, TheUnitSwitchRewritesEveryBoxAndKeepsEveryStep) {
  // Centimetres come from the milliseconds as shown, already rounded, times 34: step 1 is 0.021 ms
  // and so 0.714 cm, where the unrounded 1 / 48 would give 0.708.
  const struct {
    int Step;
    const wchar_t* Ms;
    const wchar_t* Cm;
  } steps[] = {{0, L"0.000", L"0.000"},
               {1, L"0.021", L"0.714"},
               {48, L"1.000", L"34.000"},
               {599, L"12.479", L"424.286"}};
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::vector<CString> inCm, backInMs, byHiddenButton;
  DelayShownIn unitAfter = DelayShownIn::kMilliseconds;
  dlg.Script = [&] {
    // The four rows repeat over the twelve outputs, so neighbouring boxes hold different steps and
    // a text written to the wrong box shows up.
    for (int k = 0; k < kOutputCount; ++k) DelaySteps().SetDelayStep(k, steps[k % 4].Step);
    Click(dlg, DelayUnitIds[0]);
    for (int k = 0; k < kOutputCount; ++k) inCm.push_back(Text(dlg, DelayEditIds[k]));
    Click(dlg, DelayUnitIds[0]);
    for (int k = 0; k < kOutputCount; ++k) backInMs.push_back(Text(dlg, DelayEditIds[k]));
    // The third switch, from milliseconds again, so the window ends in centimetres.
    Click(dlg, DelayUnitIds[7]);
    for (int k = 0; k < kOutputCount; ++k) byHiddenButton.push_back(Text(dlg, DelayEditIds[k]));
    unitAfter = Model.DelayUnit;
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  ASSERT_EQ(inCm.size(), 12u);
  // This list is filled last, so its twelve entries also mean that the loop below can index
  // backInMs.
  ASSERT_EQ(byHiddenButton.size(), 12u);
  for (int k = 0; k < kOutputCount; ++k) {
    EXPECT_EQ(inCm[k], steps[k % 4].Cm) << "CH" << k + 1;
    EXPECT_EQ(backInMs[k], steps[k % 4].Ms) << "CH" << k + 1;
    EXPECT_EQ(byHiddenButton[k], steps[k % 4].Cm) << "CH" << k + 1 << ": CH8's hidden button switches all";
    EXPECT_EQ(DelaySteps().GetDelayStep(k), steps[k % 4].Step) << "CH" << k + 1;
  }
  EXPECT_EQ(unitAfter, DelayShownIn::kCentimetres);
  // Model is global and outlives the window, so the unit is set back here.
  Model.DelayUnit = DelayShownIn::kMilliseconds;
}

}  // namespace
}  // namespace main_window_test
