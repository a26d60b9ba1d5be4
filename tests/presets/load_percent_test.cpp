// The progress window: it closes itself once the progress is 1000 or more, whatever the user
// presses, while the main window's timers keep running in its loop.
#include "presets_fixture.h"
#include "resources/resource_ids.h"

#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "platform/modal.h"
#include "presets/load_percent.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

namespace presets_test {
namespace {

constexpr UINT_PTR kMainTimer = 2;

class LoadPercentTest : public PresetsTest {
 protected:
  // Runs the progress window with the main window's 10 ms timer calling step with its tick
  // count (from 1); the result of DoModal.
  INT_PTR RunWithMainTicks(const std::function<void(int tick)>& step) {
    // Lives on this stack frame and is captured by reference, so the timer and the handler are
    // both removed before the method returns. DoModal blocks until the window closes; step must
    // therefore raise ProgressPermille to 1000 unless it is already there.
    int ticks = 0;
    Main.OnTick = [&](UINT_PTR id) {
      if (id == kMainTimer) step(++ticks);
    };
    Main.SetTimer(kMainTimer, 10, nullptr);
    CLoadPercent importModeToDspPercent;
    const INT_PTR result = importModeToDspPercent.DoModal();
    Main.KillTimer(kMainTimer);
    Main.OnTick = nullptr;
    MainTicks = ticks;
    return result;
  }

  // Returns the top modal window only if it holds the progress bar, so another dialog is not
  // mistaken for the progress window.
  static HWND OpenDialog() {
    HWND top = platform::test::TopModalWindow();
    return top != nullptr && platform::test::FindChild(top, kProgressBarId) != nullptr ? top : nullptr;
  }

  int MainTicks = 0;
};

struct ProgressCase {
  const char* Name;
  std::uint64_t Progress;
  bool Closes;
  // Not checked for the cases that close. A progress of 0 is expected to show as 1.
  int BarPosition;  // what the bar shows while open
};

class ProgressValueTest : public LoadPercentTest, public ::testing::WithParamInterface<ProgressCase> {};

// Sets the value at tick 1 and looks at the window at tick 60. The high-bit cases show that the
// whole 64-bit value is compared: 1 << 32 has zero in its low 32 bits and still closes the window.
TEST_P(ProgressValueTest, ClosesAtOneThousandOrMoreAndShowsTheLow32Bits) {
  const ProgressCase c = GetParam();
  bool openAfterTenPolls = false;
  int shown = -1;
  const INT_PTR result = RunWithMainTicks([&](int tick) {
    if (tick == 1) ProgressPermille = c.Progress;
    if (tick == 60) {
      HWND dialog = OpenDialog();
      openAfterTenPolls = dialog != nullptr;
      if (dialog) shown = platform::test::ControlPos(platform::test::FindChild(dialog, kProgressBarId));
      // Lets a window that rightly stayed open close now; otherwise DoModal would not return.
      ProgressPermille = 1000;
    }
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(openAfterTenPolls, !c.Closes);
  if (!c.Closes) {
    EXPECT_EQ(shown, c.BarPosition);
  } else {
    // Fewer than 60 ticks means that the release at tick 60 did not run, so the case's own value
    // closed the window.
    EXPECT_LT(MainTicks, 60) << "closed by the first poll that saw the value";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProgressValueTest,
    ::testing::Values(ProgressCase{"Zero", 0, false, 1}, ProgressCase{"Half", 500, false, 500},
                      ProgressCase{"AlmostDone", 999, false, 999}, ProgressCase{"Done", 1000, true, 0},
                      ProgressCase{"Beyond", 1001, true, 0},
                      ProgressCase{"HighBitsOnly", 1ull << 32, true, 0},
                      ProgressCase{"HighBitsAndSmallLow", (1ull << 32) + 5, true, 0}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.Name); });

TEST_F(LoadPercentTest, AProgressLeftAtOneThousandClosesItAtTheFirstPoll) {
  ProgressPermille = 1000;
  const std::uint64_t start = platform::NowMs();
  // The step does nothing, so only the value left from before can end the loop.
  EXPECT_EQ(RunWithMainTicks([](int) {}), IDOK);
  EXPECT_LE(platform::NowMs() - start, 60u);
}

TEST_F(LoadPercentTest, EnterEscAndTheDisabledCancelButtonDoNotCloseIt) {
  bool openAfterKeys = false;
  bool cancelEnabled = true;
  RunWithMainTicks([&](int tick) {
    HWND dialog = OpenDialog();
    if (tick == 1) {
      // A failed ASSERT leaves only this tick's lambda; tick 40 still comes and ends the loop.
      ASSERT_NE(dialog, nullptr);
      HWND cancel = platform::test::FindChild(dialog, IDCANCEL);
      cancelEnabled = platform::test::Enabled(cancel);
      platform::test::PressKey(VK_RETURN);
      platform::test::PressKey(VK_ESCAPE);
      platform::test::ClickWindow(cancel, POINT{5, 5});
      // Sent straight to the dialog, these commands arrive even though the Cancel button is
      // disabled, so the dialog's own handling of them is tested.
      SendMessageW(dialog, WM_COMMAND, IDOK, 0);
      SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // The long gap gives a close set off by queued input time to happen before the window is
    // looked for.
    if (tick == 40) {
      openAfterKeys = dialog != nullptr;
      ProgressPermille = 1000;
    }
  });
  EXPECT_TRUE(openAfterKeys);
  EXPECT_FALSE(cancelEnabled);
}

TEST_F(LoadPercentTest, TheMainWindowsTimersRunInsideItsLoopAndTheMainWindowTakesNoInput) {
  bool mainEnabledInside = true;
  const INT_PTR result = RunWithMainTicks([&](int tick) {
    if (tick == 25) {
      // Read while DoModal is running, when the main window must be disabled; after the return it
      // must be enabled again.
      mainEnabledInside = Main.IsWindowEnabled() != FALSE;
      ProgressPermille = 1000;
    }
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_GE(MainTicks, 25);
  EXPECT_FALSE(mainEnabledInside);
  EXPECT_TRUE(Main.IsWindowEnabled());
}

TEST_F(LoadPercentTest, TheBarFollowsTheProgress) {
  std::vector<int> shown;
  RunWithMainTicks([&](int tick) {
    // Integer division makes steps of ten ticks: tick 1 sets 0, tick 11 sets 200, tick 41 sets
    // 800, and tick 51 sets 1000, which closes the window. Each value is read eight ticks later,
    // and the limit of 50 stops the readings before the window is gone.
    if (tick % 10 == 1) ProgressPermille = static_cast<std::uint64_t>(tick / 10 * 200);
    if (tick % 10 == 9 && tick < 50)
      shown.push_back(platform::test::ControlPos(platform::test::FindChild(OpenDialog(), kProgressBarId)));
  });
  EXPECT_EQ(shown, (std::vector<int>{1, 200, 400, 600, 800}));
}

// The connect-time read as the main window's poll tick runs it: the window opens inside the tick
// that starts the read and closes when the link goes down before the read is complete.
TEST_F(LoadPercentTest, ALinkLostDuringTheReadClosesIt) {
  UsbConnected = 1;
  DeviceIdentified = 1;
  int syncState = 0;
  bool linkUp = true;
  int pollsInside = 0;
  bool readRan = false;
  Main.OnTick = [&](UINT_PTR id) {
    if (id != kMainTimer) return;
    if (RunPollTick(linkUp, syncState) == PollResult::kReadStarted) {
      // Set before DoModal, because the dialog's loop calls this same handler again for later
      // ticks while this call is still waiting, and those nested ticks count pollsInside.
      readRan = true;
      CLoadPercent importModeToDspPercent;
      importModeToDspPercent.DoModal();
      return;
    }
    if (readRan && ++pollsInside == 20) {
      // Only drops the link. The next RunPollTick sees it down and has to bring the progress to
      // 1000 or more, which closes the window.
      linkUp = false;
      UsbConnected = 0;
    }
  };
  Main.SetTimer(kMainTimer, 10, nullptr);
  // Keeps pumping messages until the read has started, the window is gone and the link has been
  // dropped at the twentieth nested tick.
  ASSERT_TRUE(
      platform::RunModalLoop([&] { return !readRan || OpenDialog() != nullptr || pollsInside < 20; }));
  Main.KillTimer(kMainTimer);
  EXPECT_TRUE(readRan);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_EQ(syncState, 0);
  EXPECT_GE(ProgressPermille.load(), 1000u);
}

}  // namespace
}  // namespace presets_test
