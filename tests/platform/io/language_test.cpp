/*
 * Checks the language id derived from a POSIX locale name and the Windows version reported to the
 * program, including the refusal of a wrong structure size.
 */
#include "platform/language.h"
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <string>

TEST(Language, SystemDefaultFollowsTheLocaleName) {
  struct Case {
    const char* Locale;
    LANGID Expected;
  };
  // An id is the sublanguage times 1024 plus the primary language: zh_TW is 1 * 1024 + 4 = 1028,
  // zh_HK 3 * 1024 + 4 = 3076. Unknown names fall back to 1033.
  const Case cases[] = {
      {"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076},      {"zh", 2052},
      {"en_US.UTF-8", 1033}, {"en_GB", 2057},       {"de_DE@euro", 1031}, {"ja_JP.eucJP", 1041},
      {"C", 1033},           {"POSIX", 1033},       {"C.UTF-8", 1033},    {"xx_YY", 1033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    platform::SetSystemLocaleName(c.Locale);
    EXPECT_EQ(GetSystemDefaultLangID(), c.Expected);
  }
  platform::SetSystemLocaleName("");
}

TEST(Language, EveryChineseRegionHasTheChinesePrimaryLanguage) {
  for (const char* locale : {"zh_CN", "zh_TW", "zh_HK", "zh_SG", "zh_MO"}) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(PRIMARYLANGID(platform::LangIdFromLocaleName(locale)), LANG_CHINESE);
  }
}

TEST(SystemVersion, IsNeverLegacyAndChecksTheSize) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_GE(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  // Shorter than the structure, so the call must refuse it.
  info.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(GetVersionExW(nullptr));
}
