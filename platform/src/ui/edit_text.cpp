#include "edit_text.h"

#include <cwctype>

namespace platform::ui {

int EditText::Clamp(int position) const {
  int length = static_cast<int>(text_.size());
  return position < 0 ? 0 : (position > length ? length : position);
}

void EditText::SetText(std::wstring text) {
  text_ = std::move(text);
  caret_ = anchor_ = 0;
}

void EditText::SetSel(int start, int end) {
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  int length = static_cast<int>(text_.size());
  if (end < 0 || end > length) end = length;
  anchor_ = Clamp(start);
  caret_ = end;
}

void EditText::SetLimit(int limit) {
  limit_ = limit <= 0 ? kMaxLimit : limit;
}

bool EditText::ReplaceSelection(const std::wstring& text) {
  int start = selStart();
  int removed = selEnd() - start;
  long long room = static_cast<long long>(limit_) - (static_cast<long long>(text_.size()) - removed);
  size_t fits =
      room <= 0 ? 0 : (static_cast<long long>(text.size()) < room ? text.size() : static_cast<size_t>(room));
  if (fits == 0 && !text.empty()) return false;
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(removed), text, 0, fits);
  caret_ = anchor_ = start + static_cast<int>(fits);
  return true;
}

bool EditText::Backspace() {
  if (!hasSelection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
  }
  return ReplaceSelection(std::wstring());
}

bool EditText::DeleteForward() {
  if (!hasSelection()) {
    if (caret_ >= static_cast<int>(text_.size())) return false;
    anchor_ = caret_ + 1;
  }
  return ReplaceSelection(std::wstring());
}

void EditText::MoveTo(int position, bool extend) {
  caret_ = Clamp(position);
  if (!extend) anchor_ = caret_;
}

void EditText::MoveLeft(bool extend) {
  if (!extend && hasSelection()) return MoveTo(selStart(), false);
  MoveTo(caret_ - 1, extend);
}

void EditText::MoveRight(bool extend) {
  if (!extend && hasSelection()) return MoveTo(selEnd(), false);
  MoveTo(caret_ + 1, extend);
}

void EditText::MoveHome(bool extend) {
  MoveTo(0, extend);
}

void EditText::MoveEnd(bool extend) {
  MoveTo(static_cast<int>(text_.size()), extend);
}

void EditText::SelectWordAt(int position) {
  int length = static_cast<int>(text_.size());
  if (length == 0) return MoveTo(0, false);
  int at = Clamp(position);
  if (at == length) at = length - 1;
  auto kind = [this](int i) {
    wchar_t c = text_[static_cast<size_t>(i)];
    if (std::iswalnum(static_cast<wint_t>(c)) || c == L'_') return 0;
    return std::iswspace(static_cast<wint_t>(c)) ? 1 : 2;
  };
  int k = kind(at);
  int start = at;
  int end = at + 1;
  if (k != 2) {
    while (start > 0 && kind(start - 1) == k) --start;
    while (end < length && kind(end) == k) ++end;
  }
  anchor_ = start;
  caret_ = end;
}

}  // namespace platform::ui
