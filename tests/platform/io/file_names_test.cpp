// The file-name rule: a name's bytes and the program's text go into each other by UTF-8, and a
// name whose bytes are not UTF-8 keeps them through its text; a path of the program becomes the
// same bytes whatever the locale.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cstring.h"
#include "platform/paths.h"

namespace file_names_test {
namespace {

// One file name in both forms. In Text, a byte that is not part of valid UTF-8 appears as 0xDC00
// plus its value, so 0xE9 becomes U+DCE9.
struct NameCase {
  // Becomes the suffix of the generated test's name, so it must be unique and use only characters
  // googletest accepts there.
  const char* Name;
  std::string Bytes;
  std::wstring Text;
};

class FileNameRuleTest : public ::testing::TestWithParam<NameCase> {};

// Checks each direction separately as well as the round trip, so two errors that cancel each other
// out still show. The path's native form must equal the raw bytes, with the escapes undone.
TEST_P(FileNameRuleTest, BytesAndTextGoIntoEachOtherAndBack) {
  const NameCase& c = GetParam();
  EXPECT_EQ(platform::FileNameText(c.Bytes), c.Text);
  EXPECT_EQ(platform::FileNameBytes(c.Text), c.Bytes);
  EXPECT_EQ(platform::TextOfPath(platform::PathOfText(c.Text)), c.Text);
  EXPECT_EQ(platform::PathOfText(c.Text).native(), c.Bytes);
}

// Malformed sequences are escaped byte by byte, never decoded: C0 AF must not turn into a slash,
// and ED A0 80 must not turn into U+D800. Some literals are split because a hex escape would
// otherwise swallow a following letter such as 'b'.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameRuleTest,
    ::testing::Values(NameCase{"Ascii", "CarModel_Data.txt", L"CarModel_Data.txt"},
                      NameCase{"Accent", "pr\xC3\xA9set.txt", L"pr\u00E9set.txt"},
                      NameCase{"Chinese", "\xE6\x8A\xA5\xE5\x91\x8A.txt", L"\u62A5\u544A.txt"},
                      NameCase{"ChineseBlankAndUmlaut", "\xE9\x85\x8D\xE7\xBD\xAE \xC3\xBC.txt",
                               L"\u914D\u7F6E \u00FC.txt"},
                      NameCase{"BeyondTheBasicPlane", "\xF0\x9F\x8E\xB5.txt", L"\U0001F3B5.txt"},
                      NameCase{"InvalidBytes", "\xFF\xFE.txt", L"\xDCFF\xDCFE.txt"},
                      NameCase{"Latin1Accent", "pr\xE9set.txt", L"pr\xDCE9set.txt"},
                      NameCase{"OverlongSlash",
                               "a\xC0\xAF"
                               "b",
                               L"a\xDCC0\xDCAF"
                               L"b"},
                      NameCase{"EncodedSurrogate", "\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},
                      NameCase{"CutSequence", "\xE6\x8A.txt", L"\xDCE6\xDC8A.txt"},
                      NameCase{"LoneContinuation", "\x80", L"\xDC80"},
                      NameCase{"InvalidBesideValid", "\xFF\xC3\xA9\xFF", L"\xDCFF\u00E9\xDCFF"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.Name); });

// Every name of two bytes, and of three with each lead byte, comes back from its text as it was.
TEST(FileNameRule, EveryShortNameComesBackByteForByte) {
  // Starts at 1 because a file name cannot contain a zero byte.
  for (int first = 1; first < 256; ++first) {
    for (int second = 1; second < 256; ++second) {
      const std::string two{static_cast<char>(first), static_cast<char>(second)};
      ASSERT_EQ(platform::FileNameBytes(platform::FileNameText(two)), two) << first << " " << second;
      // Three continuation bytes, including both ends of their range, and one plain letter. After
      // E6 8A, 0x80 completes a character, while 0x41 cuts the sequence short, giving two escapes
      // and 'A'.
      for (int third : {0x80, 0xA0, 0xBF, 0x41}) {
        const std::string three = two + static_cast<char>(third);
        ASSERT_EQ(platform::FileNameBytes(platform::FileNameText(three)), three)
            << first << " " << second << " " << third;
      }
    }
  }
}

// These values are a lone surrogate, a number past U+10FFFF and one just below the byte escapes.
// Each becomes the UTF-8 form of U+FFFD, so this direction loses information. Only U+DC80 to
// U+DCFF turn back into single bytes, since bytes below 0x80 are plain ASCII and need no escape.
TEST(FileNameRule, TextWithoutAUtf8FormBecomesTheReplacementCharacter) {
  EXPECT_EQ(platform::FileNameBytes(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(platform::FileNameBytes(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
  EXPECT_EQ(platform::FileNameBytes(std::wstring(1, static_cast<wchar_t>(0xDC7F))), "\xEF\xBF\xBD")
      << "below U+DC80 nothing stands for a byte";
}

TEST(FileNameRule, ResolvedPathsHoldTheNamesBytes) {
  // Drive C now maps to /cfg, so "C:\" is replaced by that folder and the backslashes become
  // slashes.
  platform::SetDriveFolder(L'C', std::filesystem::path("/cfg"));
  EXPECT_EQ(platform::ResolvePath(L"C:\\pr\u00E9set.txt")->native(), "/cfg/pr\xC3\xA9set.txt");
  EXPECT_EQ(platform::ResolvePath(L"C:\\\u62A5\u544A\\\u914D\u7F6E \u00FC.txt")->native(),
            "/cfg/\xE6\x8A\xA5\xE5\x91\x8A/\xE9\x85\x8D\xE7\xBD\xAE \xC3\xBC.txt");
  // A path that already starts with a slash keeps its folders, and its escapes still become the
  // raw bytes FF FE.
  EXPECT_EQ(platform::ResolvePath(L"/tmp/\xDCFF\xDCFE.txt")->native(), "/tmp/\xFF\xFE.txt");
  // The drive mapping outlives this test, so it is reset for whatever runs next.
  platform::RestoreDefaultDriveFolders();
}

}  // namespace
}  // namespace file_names_test
