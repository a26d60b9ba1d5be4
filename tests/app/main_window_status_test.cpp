// What the status timer shows of the state the worker threads change: the mode and source
// labels, the connection label with its WM_DEVICE_LOST, and the upgrade label. The clock is
// virtual and jumps to each next timer, so the 300 ms ticks pass at once; against the simulated
// device, on the real clock, the ticks that change nothing paint nothing.
#include "dspsim/device_state.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "model/inputs.h"
#include "model/model.h"
#include "platform/clock.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/window_snapshot.h"
#include "ui/window_messages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace main_window_test {
namespace {

// The main window that counts the WM_DEVICE_LOST it receives.
class LossCountingWindow : public ScriptedMainWindow {
 public:
  int DevicesLost = 0;

 protected:
  afx_msg LRESULT OnLost(WPARAM wParam, LPARAM lParam) {
    ++DevicesLost;
    return OnDeviceLost(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LossCountingWindow, ScriptedMainWindow)
ON_MESSAGE(WM_DEVICE_LOST, &LossCountingWindow::OnLost)
END_MESSAGE_MAP()

class StatusTimer : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Clock.SetAutoAdvance(true);
    platform::SetClock(&Clock);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    MainWindowTest::TearDown();
  }

  platform::VirtualClock Clock;
};

// One change of the shared state and what the labels read after the next status tick.
struct Step {
  const char* What;
  std::function<void()> Change;
  int Label;
  const wchar_t* Text;
  int DevicesLost;
};

TEST_F(StatusTimer, ItShowsWhatTheWorkersChanged) {
  const Step steps[] = {
      {"the current mode", [] { Model.CurMode = 2; }, kCurModeLabelId, L"CurrentMode: 3", 0},
      {"the save mode", [] { Model.SaveMode = 6; }, kSaveModeLabelId, L"SaveMode: 7", 0},
      {"the USB source", [] { Model.InputSource = 9; }, kSourceLabelId, L"SRC:USB", 0},
      {"the optical source", [] { Model.InputSource = 5; }, kSourceLabelId, L"SRC:Optical", 0},
      {"a source without a name", [] { Model.InputSource = 7; }, kSourceLabelId, L"SRC:Invalid", 0},
      {"a USB device", [] { UsbConnected = 1; }, kConnectionLabelId, L"Connected", 0},
      {"the USB device gone", [] { UsbConnected = 0; }, kConnectionLabelId, L"Disconnect", 1},
      {"an upgrade", [] { UpgradeMode = 1; }, kUpgradeLabelId, L"Updating", 1},
      {"the upgrade over", [] { UpgradeMode = 0; }, kUpgradeLabelId, L"Updated", 1},
  };
  LossCountingWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::size_t next = 0;
  bool changed = false;
  std::vector<CString> shown;
  std::vector<int> lost;
  // From the tick that shows "Updated": how many ticks it is shown.
  int ticksUpdatedShown = 0;
  const auto upgradeLabel = [&] {
    return platform::test::WindowText(platform::test::FindChild(dlg, kUpgradeLabelId));
  };
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id != TIMER_STATUS) return;
    if (next < std::size(steps) && !changed) {
      // A message the previous tick posted has been handled by now.
      if (next > 0) lost.push_back(dlg.DevicesLost);
      steps[next].Change();
      changed = true;
      return;
    }
    if (next < std::size(steps)) {
      shown.push_back(platform::test::WindowText(platform::test::FindChild(dlg, steps[next].Label)));
      ++next;
      changed = false;
    }
    if (next == std::size(steps) && !upgradeLabel().IsEmpty()) ++ticksUpdatedShown;
  };
  dlg.Script = [&] { return next == std::size(steps) && upgradeLabel().IsEmpty(); };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  lost.push_back(dlg.DevicesLost);
  ASSERT_EQ(shown.size(), std::size(steps));
  ASSERT_EQ(lost.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].What);
    EXPECT_EQ(shown[i], CString(steps[i].Text));
    EXPECT_EQ(lost[i], steps[i].DevicesLost) << "only the USB device's going brings WM_DEVICE_LOST";
  }
  EXPECT_EQ(ticksUpdatedShown, 14) << "\"Updated\" stays 14 ticks, about 4.2 s";
}

// The window's picture under a control, as painted.
std::vector<std::uint32_t> PaintedPixels(HWND control) {
  return platform::test::WindowSnapshot(control).Pixels();
}

// The routing matrix's input labels light the group of the source in use (their colours are the
// colour answers' test). A source change is seen by the status timer, which paints the groups of
// the old and the new source again and names the Bluetooth inputs after the one of the two sources
// they carry: the picture of a label whose lighting or text changes is painted anew. (Neighbouring
// labels overlap by a pixel or two, so a label next to those may change a little too.)
TEST_F(StatusTimer, ASourceChangePaintsTheMatrixLabelsOfTheOldAndTheNewSourceAgain) {
  struct SourceStep {
    int Source;
    std::set<int> Lit;
    const wchar_t* BtLeft;
    const wchar_t* BtRight;
  };
  const SourceStep steps[] = {
      {1, {0, 1, 2, 3, 4, 5, 12, 13}, L"BT-L", L"BT-R"},  // as the window starts
      {9, {10, 11}, L"USB-L", L"USB-R"},
      {5, {8, 9}, L"USB-L", L"USB-R"},
      {3, {10, 11}, L"BT-L", L"BT-R"},
      {2, {6, 7, 14, 15}, L"BT-L", L"BT-R"},
      {7, {}, L"BT-L", L"BT-R"},
      {1, {0, 1, 2, 3, 4, 5, 12, 13}, L"BT-L", L"BT-R"},
  };
  constexpr int kRows[] = {0, 5};
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  const auto label = [&](int row, int input) {
    return platform::test::FindChild(dlg, MixLabelIds[row][input]);
  };
  std::size_t next = 0;
  // Status ticks since the step's change: the first shows it, the window paints, the second looks.
  int ticks = -1;
  std::map<int, std::vector<std::uint32_t>> before;
  std::vector<std::string> faults;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id != TIMER_STATUS || next == std::size(steps)) return;
    const SourceStep& step = steps[next];
    if (ticks < 0) Model.InputSource = step.Source;
    if (++ticks < 2) return;
    const std::string at = "source " + std::to_string(step.Source);
    for (int row : kRows) {
      const bool renamed = next > 0 && std::wstring_view(step.BtLeft) != steps[next - 1].BtLeft;
      for (int input = 0; input < kInputCount; ++input) {
        if (!::IsWindowVisible(label(row, input))) continue;
        std::vector<std::uint32_t> now = PaintedPixels(label(row, input));
        const int id = MixLabelIds[row][input];
        if (next > 0) {
          const bool relit = steps[next - 1].Lit.count(input) != step.Lit.count(input);
          const bool retexted = renamed && (input == kBtLeftInput || input == kBtRightInput);
          if ((relit || retexted) && now == before[id])
            faults.push_back(at + ", row " + std::to_string(row) + ", input " + std::to_string(input) +
                             ": not painted again");
        }
        before[id] = std::move(now);
      }
      if (platform::test::WindowText(label(row, kBtLeftInput)) != step.BtLeft ||
          platform::test::WindowText(label(row, kBtRightInput)) != step.BtRight)
        faults.push_back(at + ", row " + std::to_string(row) + ": the Bluetooth inputs' names");
    }
    ++next;
    ticks = -1;
  };
  dlg.Script = [&] { return next == std::size(steps); };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Every window under the main window, the main window first.
void CollectWindows(HWND window, std::vector<HWND>& windows) {
  windows.push_back(window);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    CollectWindows(child, windows);
}

// With the device read and nothing changing, the ticks of the timers (the status labels set every
// 300 ms, the curve sync, the poll and the device's answers) paint nothing: the window becomes quiet
// for four status ticks and two answers of the device in a row, and stays so.
TEST_F(MainWindowTest, QuietTicksWithTheLinkUpPaintNothing) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  ScriptedMainWindow dlg;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(device.Settings());
  dlg.Patience = std::chrono::seconds(30);
  WindowsAbove above(dlg);
  constexpr int kQuietStatusTicks = 4;
  constexpr std::uint64_t kQuietAnswers = 2;
  int statusTicks = 0;
  dlg.AfterTick = [&](UINT_PTR id) { statusTicks += id == TIMER_STATUS; };
  // The paint count of every window when the stretch began, and what the stretch saw.
  std::map<HWND, int> paintsAtStart;
  int ticksAtStart = 0;
  std::uint64_t answersAtStart = 0;
  bool stretchOpen = false;
  std::set<int> paintedIds;
  const auto startStretch = [&] {
    dlg.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<HWND> windows;
    CollectWindows(dlg, windows);
    paintsAtStart.clear();
    for (HWND w : windows) paintsAtStart[w] = platform::test::PaintCount(w);
    ticksAtStart = statusTicks;
    answersAtStart = device.Simulator().Counters().FramesOut;
    stretchOpen = true;
  };
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0 || !platform::test::Visible(dlg)) return false;
    if (!stretchOpen) {
      startStretch();
      return false;
    }
    if (statusTicks - ticksAtStart < kQuietStatusTicks ||
        device.Simulator().Counters().FramesOut - answersAtStart < kQuietAnswers)
      return false;
    dlg.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    paintedIds.clear();
    for (const auto& [w, paints] : paintsAtStart)
      if (platform::test::PaintCount(w) != paints) paintedIds.insert(GetDlgCtrlID(w));
    if (paintedIds.empty()) return true;
    // What the read left to settle (names, the curve's last hand-over) may still paint: a new
    // stretch begins; a window that paints at every tick never ends one.
    startStretch();
    return false;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "never quiet; the last stretch painted " << paintedIds.size()
                             << " windows, the first with id "
                             << (paintedIds.empty() ? 0 : *paintedIds.begin());
  EXPECT_TRUE(paintedIds.empty());
}

}  // namespace
}  // namespace main_window_test
