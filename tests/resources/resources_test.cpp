#include "platform/strings.h"

#include <gtest/gtest.h>

TEST(ProgramStrings, EveryIdReadsInBothLanguagesWithEnglishStandingInForMissingChinese) {
  struct Case {
    UINT id;
    const wchar_t* english;
    const wchar_t* chinese;
  };
  const Case cases[] = {
      {0xE000, L"Alert", L"提示"}, {101, L"About", L"关于"},      {123, L"  0°", L"正相"},
      {124, L" 180°", L"反相"},    {135, L"Invalid", L"Invalid"}, {245, L"USB", L"USB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(platform::FindString(c.id, 1033), c.english);
    EXPECT_EQ(platform::FindString(c.id, 2052), c.chinese);
  }
}
