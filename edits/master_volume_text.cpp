/*
 * Matches the whole text against the accepted shapes without cutting a unit off, so "-5d" gives
 * -1, and does not look at the current level.
 */
#include "edits/master_volume_text.h"

#include "model/model.h"

namespace {

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

bool IsLetter(wchar_t c, wchar_t upper) {
  // Upper and lower case lie 32 apart: L'O' is 79 and L'o' is 111.
  return c == upper || c == upper + (L'a' - L'A');
}

}  // namespace

int ReadMasterText(const CString& text) {
  const std::wstring& t = text.Str();
  if (t.size() == 3 && IsLetter(t[0], L'O') && IsLetter(t[1], L'F') && IsLetter(t[2], L'F')) return kLevelOff;
  if (t.size() == 3 && t[0] == L'-' && IsDigit(t[1]) && IsDigit(t[2])) {
    const int value = (t[1] - L'0') * 10 + (t[2] - L'0');
    // "-59" gives 59 and "-07" gives 7, but "-60" is refused: off is entered as the word.
    return value < kLevelOff ? value : -1;
  }
  if (t.size() == 2 && t[0] == L'-' && IsDigit(t[1])) return t[1] - L'0';
  if (t == L"0") return 0;
  return -1;
}
