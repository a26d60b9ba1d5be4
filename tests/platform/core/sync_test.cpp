/*
 * Checks that events work as Win32 describes them: auto-reset and manual-reset, waits with and
 * without a time limit, and failure on handles that are none.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Events, AutoResetEventReleasesOneWaitAndResets) {
  // The second argument chooses manual reset and the third the initial state, so this event is
  // auto-reset and unset.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The successful wait before this one used up the signal.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, ManualResetEventStaysSignalledUntilReset) {
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, InfiniteWaitEndsWhenAnotherThreadSets) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    WaitForSingleObject(event, INFINITE);
    woke = true;
  });
  // Gives the waiter time to reach its wait. A slow start cannot fail the check, since woke stays
  // false until the event is set.
  Sleep(20);
  EXPECT_FALSE(woke);
  SetEvent(event);
  // The join comes before CloseHandle, so the handle is not closed under a wait.
  waiter.join();
  EXPECT_TRUE(woke);
  CloseHandle(event);
}

TEST(Events, CallsOnNoHandleFailWithInvalidHandle) {
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
}
