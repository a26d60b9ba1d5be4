/*
 * Keeps one string together with two indexes, the anchor and the caret; the selection is the span
 * between them and is empty when they are equal. Deletions stretch the anchor over a character and
 * then share ReplaceSelection with typed or pasted text. Each method leaves both indexes between 0
 * and the text length, which lets the code use them on the string unchecked.
 */
#include "edit_text.h"

#include <cwctype>

namespace platform::ui {

int EditText::Clamp(int position) const {
  int length = static_cast<int>(Chars.size());
  return position < 0 ? 0 : (position > length ? length : position);
}

void EditText::SetText(std::wstring text) {
  Chars = std::move(text);
  CaretIndex = AnchorIndex = 0;
}

void EditText::SetSel(int start, int end) {
  if (start == -1) {
    AnchorIndex = CaretIndex;
    return;
  }
  int length = static_cast<int>(Chars.size());
  if (end < 0 || end > length) end = length;
  AnchorIndex = Clamp(start);
  // The caret may land before the anchor: SetSel(5, 2) selects 2 to 5 with the caret at 2.
  CaretIndex = end;
}

void EditText::SetLimit(int limit) {
  MaxLength = limit <= 0 ? kMaxLimit : limit;
}

bool EditText::ReplaceSelection(const std::wstring& text) {
  int start = SelStart();
  int removed = SelEnd() - start;
  // The selected characters count as free room: a limit of 10 with 8 characters, 3 of them
  // selected, leaves 5. Room is negative when SetText stored more than the limit.
  long long room = static_cast<long long>(MaxLength) - (static_cast<long long>(Chars.size()) - removed);
  size_t fits =
      room <= 0 ? 0 : (static_cast<long long>(text.size()) < room ? text.size() : static_cast<size_t>(room));
  // An empty text passes even with no room left, so deletions work in a text over its limit.
  if (fits == 0 && !text.empty()) return false;
  Chars.replace(static_cast<size_t>(start), static_cast<size_t>(removed), text, 0, fits);
  CaretIndex = AnchorIndex = start + static_cast<int>(fits);
  return true;
}

bool EditText::Backspace() {
  if (!HasSelection()) {
    if (CaretIndex == 0) return false;
    AnchorIndex = CaretIndex - 1;
  }
  return ReplaceSelection(std::wstring());
}

bool EditText::DeleteForward() {
  if (!HasSelection()) {
    if (CaretIndex >= static_cast<int>(Chars.size())) return false;
    AnchorIndex = CaretIndex + 1;
  }
  return ReplaceSelection(std::wstring());
}

void EditText::MoveTo(int position, bool extend) {
  CaretIndex = Clamp(position);
  if (!extend) AnchorIndex = CaretIndex;
}

void EditText::MoveLeft(bool extend) {
  // Without Shift, a selection collapses to its edge instead of moving the caret by one.
  if (!extend && HasSelection()) return MoveTo(SelStart(), false);
  MoveTo(CaretIndex - 1, extend);
}

void EditText::MoveRight(bool extend) {
  if (!extend && HasSelection()) return MoveTo(SelEnd(), false);
  MoveTo(CaretIndex + 1, extend);
}

void EditText::MoveHome(bool extend) {
  MoveTo(0, extend);
}

void EditText::MoveEnd(bool extend) {
  MoveTo(static_cast<int>(Chars.size()), extend);
}

void EditText::SelectWordAt(int position) {
  int length = static_cast<int>(Chars.size());
  if (length == 0) return MoveTo(0, false);
  int at = Clamp(position);
  // Past the last character there is nothing to classify, so the last one is taken.
  if (at == length) at = length - 1;
  auto kind = [this](int i) {
    wchar_t c = Chars[static_cast<size_t>(i)];
    if (std::iswalnum(static_cast<wint_t>(c)) || c == L'_') return 0;
    return std::iswspace(static_cast<wint_t>(c)) ? 1 : 2;
  };
  int k = kind(at);
  int start = at;
  int end = at + 1;
  // Word characters and white space extend to their whole run, while other characters stay single:
  // in "ab  +c", position 2 selects 2 to 4 and position 4 selects only the plus sign.
  if (k != 2) {
    while (start > 0 && kind(start - 1) == k) --start;
    while (end < length && kind(end) == k) ++end;
  }
  AnchorIndex = start;
  CaretIndex = end;
}

}  // namespace platform::ui
