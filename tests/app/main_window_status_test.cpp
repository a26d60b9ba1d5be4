// What the status timer shows of the state the worker threads change: the mode and source
// labels, the connection label with its WM_DEVICE_LOST, and the upgrade label. The clock is
// virtual and jumps to each next timer, so the 300 ms ticks pass at once.
#include "link/link_state.h"
#include "link/window_messages.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/clock.h"
#include "resources/resource_ids.h"

#include <functional>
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

}  // namespace
}  // namespace main_window_test
