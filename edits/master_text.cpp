/*
 * Matches the text, once cut, against the accepted shapes in turn, and uses -1 both for a bad text
 * and for a level that needs no change.
 */
#include "edits/master_text.h"

#include "model/model.h"

namespace {

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

bool IsOff(const CString& t) {
  return t.GetLength() == 3 && (t[0] == L'O' || t[0] == L'o') && (t[1] == L'F' || t[1] == L'f') &&
         (t[2] == L'F' || t[2] == L'f');
}

}  // namespace

int ParseMasterText(const CString& text, int current) {
  if (text.GetLength() > 3) return -1;
  CString t;
  // The length is checked before the cut: "-5d" becomes "-5" and gives 5, but "-12dB" is already
  // refused.
  for (int i = 0; i < text.GetLength() && text[i] != L'd'; ++i) t += text[i];
  if (IsOff(t)) return current == kLevelOff ? -1 : kLevelOff;
  if (t.GetLength() == 3 && t[0] == L'-' && IsDigit(t[1]) && IsDigit(t[2])) {
    const int level = (t[1] - L'0') * 10 + (t[2] - L'0');
    return level >= kLevelOff || level == current ? -1 : level;
  }
  // There is no comparison with current here: at level 5, "-5" gives 5 while "-05" gives -1.
  if (t.GetLength() == 2 && t[0] == L'-' && IsDigit(t[1])) return t[1] - L'0';
  if (t == L"0") return current == 0 ? -1 : 0;
  return -1;
}
