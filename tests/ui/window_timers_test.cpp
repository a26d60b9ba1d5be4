// The main window's timers: each has an id of its own, since a second SetTimer with an id in use
// replaces the first timer and a KillTimer of one would end the other.
#include "ui/window_messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(MainWindowTimers, EveryTimerHasAnIdOfItsOwn) {
  const UINT_PTR ids[] = {TIMER_POLL,          TIMER_CURVE_SYNC,  TIMER_DIFF_SYNC,    TIMER_STATUS,
                          TIMER_READ_WATCHDOG, TIMER_UPLOAD_WAIT, TIMER_UPGRADE_WATCH};
  const std::set<UINT_PTR> distinct(std::begin(ids), std::end(ids));
  EXPECT_EQ(distinct.size(), std::size(ids));
  EXPECT_NE(TIMER_UPLOAD_WAIT, TIMER_UPGRADE_WATCH);
}

}  // namespace
