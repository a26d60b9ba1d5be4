/*
 * Fills a string table with texts in two languages and checks how they are read back, directly by
 * id and language or through LoadStringW and CString, which take the language of the calling
 * thread. The table is shared by the tests and nothing is removed from it, so a test that changes
 * it needs an id of its own. The language is state of the thread and is put back after each test.
 */
#include "platform/strings.h"

#include "platform/cstring.h"

#include "platform/thread_language.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Ids far from the program's own, so that nothing else in the table answers them.
constexpr UINT kBoth = 60001;
constexpr UINT kEnglishOnly = 60002;
constexpr UINT kChineseOnly = 60003;
// Never registered, so it stands for an id that has no text in any language.
constexpr UINT kMissing = 60004;

class StringTable : public ::testing::Test {
 protected:
  // Runs once for the suite, so the tests find these entries whatever order they run in.
  static void SetUpTestSuite() {
    static const platform::StringResource entries[] = {
        {kBoth, 1033, L"Alert"},
        {kBoth, 2052, L"提示"},
        {kEnglishOnly, 1033, L"     OFF"},
        {kChineseOnly, 2052, L"正相"},
    };
    platform::RegisterStrings(entries);
  }
  // Zero restores the default language; without it a test that set 2052 would change what the next
  // one on this thread reads.
  void TearDown() override { SetThreadUILanguage(0); }
};

}  // namespace

TEST_F(StringTable, LookupGoesByLanguageAndFallsBackToEnglish) {
  struct Case {
    UINT Id;
    LANGID Language;
    const wchar_t* Expected;  // nullptr: no text
  };
  // Language 1041 has no entries and falls back to 1033. The fallback goes one way only: the text
  // that exists just in 2052 is not found when 1033 is asked for.
  const Case cases[] = {
      {kBoth, 1033, L"Alert"},           {kBoth, 2052, L"提示"},        {kBoth, 1041, L"Alert"},
      {kEnglishOnly, 2052, L"     OFF"}, {kChineseOnly, 2052, L"正相"}, {kChineseOnly, 1033, nullptr},
      {kMissing, 2052, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.Id << " language " << c.Language);
    auto text = platform::FindString(c.Id, c.Language);
    if (c.Expected == nullptr) {
      EXPECT_FALSE(text.has_value());
    } else {
      // An ASSERT, because the next line dereferences the optional.
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.Expected);
    }
  }
}

TEST_F(StringTable, LoadStringUsesTheCallingThreadsLanguage) {
  SetThreadUILanguage(2052);
  wchar_t buffer[16];
  EXPECT_EQ(LoadStringW(nullptr, kBoth, buffer, 16), 2);
  EXPECT_STREQ(buffer, L"提示");

  // Written by the worker and read only after the join, so it needs no lock.
  std::wstring seenByWorker;
  std::thread worker([&] {
    wchar_t own[16];
    LoadStringW(nullptr, kBoth, own, 16);
    seenByWorker = own;
  });
  worker.join();
  EXPECT_EQ(seenByWorker, L"Alert") << "a worker that did not set its language reads English";
}

TEST_F(StringTable, LoadStringTruncatesToTheBufferAndReportsMissingTexts) {
  wchar_t buffer[4] = L"xyz";
  // Four places hold three characters and the terminator. The text begins with five spaces, so the
  // part that fits is three spaces, and the result counts those 3.
  EXPECT_EQ(LoadStringW(nullptr, kEnglishOnly, buffer, 4), 3);
  EXPECT_STREQ(buffer, L"   ");

  // A missing id also overwrites the buffer with an empty string, so the earlier text cannot be
  // taken for the result.
  EXPECT_EQ(LoadStringW(nullptr, kMissing, buffer, 4), 0);
  EXPECT_STREQ(buffer, L"");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  const wchar_t* text = nullptr;
  // With size 0 the buffer argument is the address of a pointer, which is set to the stored text
  // itself. The caller goes by the returned length of 5 and does not count on a terminator.
  EXPECT_EQ(LoadStringW(nullptr, kBoth, reinterpret_cast<LPWSTR>(&text), 0), 5);
  EXPECT_EQ(std::wstring(text, 5), L"Alert");
}

TEST_F(StringTable, ALaterEntryReplacesTheEarlierOne) {
  // Has its own id because the replaced text stays in the table for the tests that follow.
  constexpr UINT kReplaced = 60005;
  const platform::StringResource first[] = {{kReplaced, 1033, L"old"}};
  const platform::StringResource second[] = {{kReplaced, 1033, L"new"}};
  platform::RegisterStrings(first);
  platform::RegisterStrings(second);
  EXPECT_EQ(platform::FindString(kReplaced, 1033), L"new");
}

TEST_F(StringTable, CStringLoadsInTheThreadsLanguageAndEmptiesOnAMissingId) {
  SetThreadUILanguage(2052);
  CString text(L"before");
  // The thread's language is 2052 but this id has only an English text, so the fallback works
  // through CString too.
  EXPECT_TRUE(text.LoadString(kEnglishOnly));
  EXPECT_STREQ(text, L"     OFF");
  EXPECT_TRUE(text.LoadString(kBoth));
  EXPECT_STREQ(text, L"提示");
  EXPECT_FALSE(text.LoadString(kMissing));
  EXPECT_TRUE(text.IsEmpty());
}
