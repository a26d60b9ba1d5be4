/*
 * Checks that the UI language belongs to each thread, starts at the default, and can be set
 * directly or through the locale.
 */
#include "platform/thread_language.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadUiLanguage, EachThreadHasItsOwn) {
  SetThreadUILanguage(2052);
  LANGID seenByOther = 0;
  LANGID setByOther = 0;
  std::thread other([&] {
    seenByOther = GetThreadUILanguage();
    SetThreadUILanguage(1041);
    setByOther = GetThreadUILanguage();
  });
  other.join();
  EXPECT_EQ(seenByOther, DEFAULT_THREAD_UI_LANGUAGE)
      << "a new thread does not inherit its creator's language";
  EXPECT_EQ(setByOther, 1041) << "any LANGID is taken as given";
  EXPECT_EQ(GetThreadUILanguage(), 2052);
  // Puts the default back for later tests on this thread.
  SetThreadUILanguage(0);
}

TEST(ThreadUiLanguage, ZeroAndLocaleSetTheLanguage) {
  EXPECT_EQ(SetThreadUILanguage(2052), 2052);
  // The call returns the language now in force, so passing zero yields the default, 1033, and not
  // 0.
  EXPECT_EQ(SetThreadUILanguage(0), DEFAULT_THREAD_UI_LANGUAGE);
  EXPECT_EQ(GetThreadUILanguage(), 1033);
  EXPECT_TRUE(SetThreadLocale(2052));
  EXPECT_EQ(GetThreadUILanguage(), 2052);
  SetThreadUILanguage(0);
}
