// CString as the program uses it.
#include "platform/cstring.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringTest, FormatTakesWideStringsForPercentS) {
  CString s;
  // In a wide format %s takes a wide string and %S a narrow one. 3.25 is an exact tie at one
  // decimal, so the expected 3.2 pins rounding to even. %5.2f pads 1.50 to five columns, which
  // makes two spaces before it.
  s.Format(L"%s=%d %.1f %c %S %5.2f%%", L"gain", -12, 3.25, L'x', "narrow", 1.5);
  EXPECT_EQ(s, CString(L"gain=-12 3.2 x narrow  1.50%"));
  s.Format(L"%I64d|%02X|%u", 1234567890123LL, 10u, 7u);
  EXPECT_EQ(s, CString(L"1234567890123|0A|7"));
  // Two characters beyond ASCII count as two: the length is in wchar_t units, not bytes.
  s.Format(L"%s", L"\x9759\x97F3");
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(CStringTest, PartsAreClampedToTheString) {
  CString s(L"-12dB");
  EXPECT_EQ(s.Left(3), CString(L"-12"));
  EXPECT_EQ(s.Right(2), CString(L"dB"));
  EXPECT_EQ(s.Mid(1, 2), CString(L"12"));
  EXPECT_EQ(s.Mid(3), CString(L"dB"));
  // A count past the end gives the whole string, and a start past the end gives an empty one;
  // neither is an error.
  EXPECT_EQ(s.Left(99), s);
  EXPECT_EQ(s.Mid(99), CString());
  EXPECT_EQ(s.Find(L'd'), 3);
  EXPECT_EQ(s.Find(L"dB"), 3);
  EXPECT_EQ(s.Find(L'x'), -1);
  EXPECT_EQ(s.ReverseFind(L'B'), 4);
}

TEST(CStringTest, TrimRemovesWhiteSpaceOrTheGivenCharacters) {
  CString s(L"  20.0 \t");
  EXPECT_EQ(s.Trim(), CString(L"20.0"));
  CString t(L"xx1xx");
  // Trimming changes t itself: the left trim leaves 1xx, which the right trim then cuts to 1.
  EXPECT_EQ(t.TrimLeft(L'x'), CString(L"1xx"));
  EXPECT_EQ(t.TrimRight(L"x"), CString(L"1"));
}

TEST(CStringTest, ComparesAndConvertsToAPointer) {
  CString a(L"OFF");
  EXPECT_TRUE(a == L"OFF");
  EXPECT_TRUE(a != L"off");
  EXPECT_EQ(a.CompareNoCase(L"off"), 0);
  EXPECT_LT(CString(L"a").Compare(L"b"), 0);
  const wchar_t* p = a;
  EXPECT_EQ(std::wstring(p), L"OFF");
  CString b = L"x" + a + L'!';
  EXPECT_EQ(b, CString(L"xOFF!"));
}

TEST(CStringTest, ABufferWrittenInPlaceTakesItsLengthFromTheTerminator) {
  CString s;
  wchar_t* buffer = s.GetBuffer(16);
  wcscpy(buffer, L"1234");
  // Writing through the buffer does not update the length; ReleaseBuffer finds it by looking for
  // the terminator.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s, CString(L"1234"));
  // GetBuffer must keep the present text: a zero at index 2 of 1234 leaves 12.
  s.GetBuffer(8)[2] = 0;
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s, CString(L"12"));
}

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  CString s(L"a-b-c");
  // The result counts replacements, and the hyphens just put in are not replaced again.
  EXPECT_EQ(s.Replace(L"-", L"--"), 2);
  EXPECT_EQ(s, CString(L"a--b--c"));
  // Remove also returns a count; it leaves abc, which the next two edits turn into a+bc and then
  // bc.
  EXPECT_EQ(s.Remove(L'-'), 4);
  s.Insert(1, L'+');
  EXPECT_EQ(s, CString(L"a+bc"));
  s.Delete(0, 2);
  EXPECT_EQ(s, CString(L"bc"));
}

TEST(Utf8Test, ASequenceIsWellFormedOnlyInItsShortestFormBelowTheSurrogatesAndTheLimit) {
  struct Case {
    const char* Bytes;
    // The bytes the sequence takes, or 0 when it is not well formed; the empty string counts as 0
    // too.
    std::size_t Length;
  } cases[] = {
      {"a", 1},
      {"\x7f", 1},
      {"\xc3\xa9", 2},          // é
      {"\xc2\x80", 2},          // U+0080, the first of two bytes
      {"\xc1\xbf", 0},          // an overlong U+007F
      {"\xc3", 0},              // cut short
      {"\xc3\x41", 0},          // not a continuation
      {"\xe6\x8a\xa5", 3},      // 报
      {"\xe0\x9f\xbf", 0},      // an overlong U+07FF
      {"\xed\x9f\xbf", 3},      // U+D7FF, the last before the surrogates
      {"\xed\xa0\x80", 0},      // U+D800, a surrogate
      {"\xed\xb2\x80", 0},      // U+DC80
      {"\xf0\x9f\x98\x80", 4},  // U+1F600
      {"\xf0\x8f\xbf\xbf", 0},  // an overlong U+FFFF
      {"\xf4\x8f\xbf\xbf", 4},  // U+10FFFF
      {"\xf4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 0},
      {"\x80", 0},
      {"\xff", 0},
      {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::Utf8SequenceLength(c.Bytes), c.Length)
        << testing::PrintToString(std::string(c.Bytes));
}

}  // namespace
