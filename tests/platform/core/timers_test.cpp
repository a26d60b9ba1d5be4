// Conformance of timers on the layer clock: periods, the shared tick, restarts, coalescing, KillTimer,
// and ticks that keep coming inside modal loops, also re-entrantly.
#include "core_fixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace coretest;

namespace {

// Records each WM_TIMER with the virtual time it was handled at, so the tests can compare exact
// times instead of waiting in real time.
class TimerWnd : public RecordingWnd {
 public:
  std::function<void(UINT_PTR)> OnTick;
  std::vector<std::pair<UINT_PTR, std::uint64_t>> Ticks;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    // The tick is stored before OnTick runs, so a callback that reads Ticks.size() counts the tick
    // it is in, and ticks from a nested loop follow the one that opened it.
    Ticks.emplace_back(id, platform::NowMs());
    if (OnTick) OnTick(id);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class TimersTest : public CoreTest {};

TEST_F(TimersTest, ATimerTicksOncePerPeriodOfTheLayerClock) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  std::uint64_t start = platform::NowMs();
  EXPECT_EQ(w.SetTimer(2, 10, nullptr), 2u);
  // 35 ms hold three whole periods, and the fourth tick, due at 40, stays outside. The exact sums
  // also need the clock to start on a 10 ms tick, as a timer set between ticks fires later.
  Run(35);
  ASSERT_EQ(w.Ticks.size(), 3u);
  EXPECT_EQ(w.Ticks[0].second, start + 10);
  EXPECT_EQ(w.Ticks[1].second, start + 20);
  EXPECT_EQ(w.Ticks[2].second, start + 30);
}

TEST_F(TimersTest, SettingARunningTimerAgainRestartsItsPeriod) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  std::uint64_t start = platform::NowMs();
  w.SetTimer(10, 100, nullptr);
  Run(60);
  // Setting the same id again drops the tick due at 100 and counts from now: 60 + 100 = 160. The
  // next one would be at 260, past the end of the run at 210, so a single tick is left.
  w.SetTimer(10, 100, nullptr);
  Run(150);
  ASSERT_EQ(w.Ticks.size(), 1u);
  EXPECT_EQ(w.Ticks[0].second, start + 160);
}

TEST_F(TimersTest, ATimerHasAtMostOneTickPendingHoweverLateTheLoopIs) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  w.SetTimer(1, 10, nullptr);
  // Only the clock moves here and no message is taken, so a hundred periods pass before the pump
  // gets to look.
  Clock.Advance(1000);
  platform::PumpPending();
  EXPECT_EQ(w.Ticks.size(), 1u);
  Clock.Advance(10);
  platform::PumpPending();
  EXPECT_EQ(w.Ticks.size(), 2u) << "the period counts from the tick that was taken";
}

// A tick handled slower than its period is due again before the pump has finished: the pump
// handles what was due at its start, so it ends, as a test's pump on a loaded machine must.
TEST_F(TimersTest, PumpPendingTakesEachDueTimerOnceWhenItsHandlingOutlastsItsPeriod) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  w.OnTick = [&](UINT_PTR id) {
    // With period 10 and 25 ms per handler, the tick taken at 10 ends at 35, when its timer is
    // already due again. Timer 2 is then handled until 60, and both wait for the next pump.
    Clock.Advance(25);
    // Ends a pump that would otherwise never end.
    if (w.Ticks.size() >= 10) w.KillTimer(id);
  };
  w.SetTimer(1, 10, nullptr);
  w.SetTimer(2, 10, nullptr);
  Clock.Advance(10);
  platform::PumpPending();
  EXPECT_EQ(w.Ticks.size(), 2u) << "each timer due at the start, once";
  platform::PumpPending();
  EXPECT_EQ(w.Ticks.size(), 4u) << "the next pump finds both due again";
}

TEST_F(TimersTest, TimersFireOnTheTenMillisecondTickNeverBeforeTheirPeriod) {
  struct Case {
    const char* Name;
    std::uint64_t StartOffset;  // ms after a tick at which the timer is set
    UINT Period;
    std::uint64_t FirstTick;  // ms after that tick
  };
  // The expected tick is the start plus the period, raised to at least 10, then rounded up to the
  // next multiple of 10. Set at 3 with period 10 it is 13, so 20; set at 9 with 120 it is 129, so
  // 130; set at 4 with 0 it is 4 + 10 = 14, so 20.
  const Case cases[] = {
      {"on a tick", 0, 10, 10},
      {"between ticks", 3, 10, 20},
      {"just before a tick", 9, 120, 130},
      {"a period below the minimum", 0, 5, 10},
      {"a period of zero", 4, 0, 20},
      {"a period off the tick", 0, 25, 30},
  };
  for (const Case& c : cases) {
    TimerWnd w;
    ASSERT_TRUE(w.CreateTop(L"t"));
    // Moves the clock to the next tick, so that StartOffset counts from a known place. At 37 this
    // runs 3 ms; on a tick already, it runs a full 10.
    Run(USER_TIMER_MINIMUM - platform::NowMs() % USER_TIMER_MINIMUM);
    const std::uint64_t tick = platform::NowMs();
    Run(c.StartOffset);
    w.SetTimer(1, c.Period, nullptr);
    // The extra 40 ms let the short periods tick again for the checks below. The period of 120
    // gets no second tick, so its loop has nothing to compare.
    Run(c.FirstTick - c.StartOffset + 40);
    ASSERT_FALSE(w.Ticks.empty()) << c.Name;
    EXPECT_EQ(w.Ticks[0].second, tick + c.FirstTick) << c.Name;
    for (std::size_t i = 1; i < w.Ticks.size(); ++i) {
      EXPECT_EQ(w.Ticks[i].second % USER_TIMER_MINIMUM, 0u) << c.Name;
      // The gap is a lower bound, because a period off the tick is stretched: 25 ms counted from
      // the tick at 30 gives 55, which fires at 60.
      EXPECT_GE(w.Ticks[i].second - w.Ticks[i - 1].second, std::max(c.Period, USER_TIMER_MINIMUM)) << c.Name;
    }
    w.DestroyWindow();
  }
}

TEST_F(TimersTest, TimersOfDifferentPeriodsSetApartShareTheirTicks) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  // This timer fires on each 10 ms tick and so marks the times at which the thread wakes anyway.
  w.SetTimer(1, 10, nullptr);
  Run(3);
  w.SetTimer(2, 120, nullptr);
  Run(7);
  w.SetTimer(3, 100, nullptr);
  Run(600);
  // Collected in a pass of its own, because a slow timer's tick can stand in the list before the
  // fast one of the same moment.
  std::set<std::uint64_t> fastTicks;
  for (const auto& [id, at] : w.Ticks)
    if (id == 1) fastTicks.insert(at);
  int slow = 0;
  for (const auto& [id, at] : w.Ticks) {
    if (id == 1) continue;
    ++slow;
    EXPECT_TRUE(fastTicks.count(at)) << "timer " << id << " at " << at << " woke the thread on its own";
  }
  // Counted from the first SetTimer, timer 3 fires at 110, 210, 310, 410 and 510 and timer 2 at
  // 130, 250, 370 and 490, which makes nine. The ticks at 610, the last moment of the run, are not
  // relied on.
  EXPECT_GE(slow, 9);
}

TEST_F(TimersTest, KillTimerInsideItsOwnTickStopsIt) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  BOOL killed = FALSE;
  // The result is kept because TRUE shows that the timer still counts as running while its own
  // tick is handled.
  w.OnTick = [&](UINT_PTR id) { killed = w.KillTimer(id); };
  w.SetTimer(13, 100, nullptr);
  Run(1000, 10);
  EXPECT_EQ(w.Ticks.size(), 1u);
  EXPECT_TRUE(killed);
}

TEST_F(TimersTest, KillTimerOfATimerThatIsNotRunningIsHarmless) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  EXPECT_FALSE(w.KillTimer(10));
  w.SetTimer(11, 10, nullptr);
  // Another timer of the same window is running now, so this shows that the id has to match and
  // that the failed call leaves timer 11 ticking.
  EXPECT_FALSE(w.KillTimer(10));
  Run(20);
  EXPECT_EQ(w.Ticks.size(), 2u);
}

TEST_F(TimersTest, DueTimersTickInDueOrderThenIdOrder) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  w.SetTimer(7, 20, nullptr);
  w.SetTimer(2, 20, nullptr);
  w.SetTimer(11, 10, nullptr);
  // By now timer 11 has been due at 10 and at 20 but has one tick pending, dated 10, so it goes
  // first. Timers 7 and 2 are both due at 20, and the lower id wins although 7 was set first.
  Clock.Advance(20);
  platform::PumpPending();
  ASSERT_EQ(w.Ticks.size(), 3u);
  EXPECT_EQ(w.Ticks[0].first, 11u);
  EXPECT_EQ(w.Ticks[1].first, 2u);
  EXPECT_EQ(w.Ticks[2].first, 7u);
}

TEST_F(TimersTest, AHandlerThatRunsAModalLoopKeepsGettingItsOwnAndOtherTicks) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  int depth = 0, maxDepth = 0, nestedOther = 0, nestedSame = 0;
  w.OnTick = [&](UINT_PTR id) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Only ticks that arrive while another handler is on the stack are counted, so the outer ticks
    // that the pump takes itself do not help the test to pass.
    if (depth > 1) (id == 13 ? nestedSame : nestedOther) += 1;
    // The depth check lets only an outer tick open a modal loop. Without it each nested tick of
    // timer 13 would open one more, and maxDepth would not stay at 2.
    if (id == 13 && depth == 1) {
      // The tick runs a modal loop, as a progress dialog inside its own tick does.
      platform::RunModalLoop([&] { return nestedSame < 3 || nestedOther < 3; });
    }
    --depth;
  };
  // Neither the handler nor the loop's condition moves the clock, so the modal loop depends on
  // this to reach further periods.
  Clock.SetAutoAdvance(true);
  w.SetTimer(13, 100, nullptr);
  w.SetTimer(2, 10, nullptr);
  Clock.Advance(100);
  platform::PumpPending();
  EXPECT_GE(nestedSame, 3) << "the same timer ticks again inside its own handler";
  EXPECT_GE(nestedOther, 3);
  EXPECT_EQ(maxDepth, 2);
}

TEST_F(TimersTest, DestroyingAWindowEndsItsTimers) {
  TimerWnd w;
  ASSERT_TRUE(w.CreateTop(L"t"));
  w.SetTimer(1, 10, nullptr);
  w.DestroyWindow();
  Run(50);
  EXPECT_TRUE(w.Ticks.empty());
}

TEST_F(TimersTest, SleepAndGetTickCountReadTheLayerClock) {
  // Unsigned subtraction gives the right distance even when the 32-bit count wraps between the two
  // reads.
  DWORD before = GetTickCount();
  Clock.Advance(250);
  EXPECT_EQ(GetTickCount() - before, 250u);
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(100);
    woke = true;
  });
  // The sleep ends only as virtual time passes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The real 20 ms give the other thread time to enter Sleep while virtual time stands still.
  EXPECT_FALSE(woke);
  // The clock is moved until the thread wakes, not by a fixed 100 ms, because the thread may enter
  // Sleep late and its 100 ms count from then.
  while (!woke) {
    Clock.Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sleeper.join();
}

}  // namespace
