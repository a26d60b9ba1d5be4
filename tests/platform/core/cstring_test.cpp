// CString as the program uses it.
#include "platform/cstring.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringTest, FormatTakesWideStringsForPercentS) {
  CString s;
  s.Format(L"%s=%d %.1f %c %S %5.2f%%", L"gain", -12, 3.25, L'x', "narrow", 1.5);
  EXPECT_EQ(s, CString(L"gain=-12 3.2 x narrow  1.50%"));
  s.Format(L"%I64d|%02X|%u", 1234567890123LL, 10u, 7u);
  EXPECT_EQ(s, CString(L"1234567890123|0A|7"));
  s.Format(L"%s", L"\x9759\x97F3");
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(CStringTest, PartsAreClampedToTheString) {
  CString s(L"-12dB");
  EXPECT_EQ(s.Left(3), CString(L"-12"));
  EXPECT_EQ(s.Right(2), CString(L"dB"));
  EXPECT_EQ(s.Mid(1, 2), CString(L"12"));
  EXPECT_EQ(s.Mid(3), CString(L"dB"));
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
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s, CString(L"1234"));
  s.GetBuffer(8)[2] = 0;
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s, CString(L"12"));
}

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  CString s(L"a-b-c");
  EXPECT_EQ(s.Replace(L"-", L"--"), 2);
  EXPECT_EQ(s, CString(L"a--b--c"));
  EXPECT_EQ(s.Remove(L'-'), 4);
  s.Insert(1, L'+');
  EXPECT_EQ(s, CString(L"a+bc"));
  s.Delete(0, 2);
  EXPECT_EQ(s, CString(L"bc"));
}

}  // namespace
