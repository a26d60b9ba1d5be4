// The text of a single-line edit with its caret and selection, without any window: the
// editing rules the edit control applies to typing, keys, clipboard and EM_* messages.
#pragma once

#include <string>

namespace platform::ui {

class EditText {
 public:
  // The largest text limit (EM_LIMITTEXT 0 sets it).
  static constexpr int kMaxLimit = 0x7FFFFFFE;

  const std::wstring& Text() const { return Chars; }
  int Caret() const { return CaretIndex; }
  int Anchor() const { return AnchorIndex; }
  int SelStart() const { return CaretIndex < AnchorIndex ? CaretIndex : AnchorIndex; }
  int SelEnd() const { return CaretIndex < AnchorIndex ? AnchorIndex : CaretIndex; }
  bool HasSelection() const { return CaretIndex != AnchorIndex; }
  std::wstring SelectedText() const {
    return Chars.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelEnd() - SelStart()));
  }
  int Limit() const { return MaxLength; }

  // Replaces the whole text (cut to the limit is not applied: text set from outside is
  // kept whole, as the platform does); caret and selection go to the start.
  void SetText(std::wstring text);
  // EM_SETSEL: start -1 removes the selection (the caret stays); end -1 or beyond the
  // text means the end; the caret goes to end.
  void SetSel(int start, int end);
  // EM_LIMITTEXT: 0 or less is the largest limit.
  void SetLimit(int limit);
  // Replaces the selection with what fits of text under the limit; false when nothing of
  // a non-empty text fits (the text is unchanged then).
  bool ReplaceSelection(const std::wstring& text);
  // Backspace and Delete: the selection, else one character before / after the caret.
  // False when nothing was removed.
  bool Backspace();
  bool DeleteForward();
  // Caret moves; extend keeps the anchor (Shift held).
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveHome(bool extend);
  void MoveEnd(bool extend);
  void MoveTo(int position, bool extend);
  // The word around position (letters, digits and '_' form words; other characters are
  // words of their own, white space included).
  void SelectWordAt(int position);

 private:
  int Clamp(int position) const;

  std::wstring Chars;
  int CaretIndex = 0;
  int AnchorIndex = 0;
  int MaxLength = kMaxLimit;
};

}  // namespace platform::ui
