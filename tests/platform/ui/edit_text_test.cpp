// The editing rules of a single-line edit, without a window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit_text.h"

namespace {

using platform::ui::EditText;

// One row of the table: the text, limit and selection to begin with, one action, and the state it
// must leave. A new rule needs a new row and no new test body.
struct EditCase {
  const char* Name;
  std::wstring Text;
  int SelStart, SelEnd;  // EM_SETSEL before the action
  // A limit of 0 means no limit: the row that types "0" into "125" has it and still grows to four
  // characters.
  int Limit;
  // Holds the plain functions Back and Del as well as the closures that Type and Sel return.
  std::function<bool(EditText&)> Action;
  std::wstring WantText;
  int WantStart, WantEnd, WantCaret;
  bool WantResult;
};

class EditTextRules : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTextRules, GiveTheTextAndSelection) {
  const EditCase& c = GetParam();
  EditText model;
  model.SetText(c.Text);
  model.SetLimit(c.Limit);
  // The selection has to be set after the text, since SetText puts the caret back to the start and
  // would undo it.
  model.SetSel(c.SelStart, c.SelEnd);
  EXPECT_EQ(c.Action(model), c.WantResult);
  EXPECT_EQ(model.Text(), c.WantText);
  EXPECT_EQ(model.SelStart(), c.WantStart);
  EXPECT_EQ(model.SelEnd(), c.WantEnd);
  EXPECT_EQ(model.Caret(), c.WantCaret);
}

auto Type(std::wstring s) {
  // The string is captured by value because the closure is stored in the table and runs long after
  // Type has returned.
  return [s](EditText& m) { return m.ReplaceSelection(s); };
}
bool Back(EditText& m) {
  return m.Backspace();
}
bool Del(EditText& m) {
  return m.DeleteForward();
}
auto Sel(int a, int b) {
  return [a, b](EditText& m) {
    m.SetSel(a, b);
    // SetSel's outcome is judged by the selection, not by a result, so the closure returns true
    // and its rows expect true.
    return true;
  };
}

// Results are false where nothing could change: Backspace at the start, Delete at the end, typing
// into a full text. The limit counts the text left after the selection is removed, so two letters
// can replace two in a full text of ten, while "abc" after eight characters is cut to "ab". For
// the reversed selection 4 to 1, start and end are sorted to 1 and 4 and the caret stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTextRules,
    ::testing::Values(
        EditCase{"TypingReplacesTheWholeSelection", L"-3.5", 0, -1, 0, Type(L"7"), L"7", 1, 1, 1, true},
        EditCase{"TypingInsertsAtTheCaret", L"125", 1, 1, 0, Type(L"0"), L"1025", 2, 2, 2, true},
        EditCase{"TheLimitCutsWhatIsInserted", L"12345678", 8, 8, 10, Type(L"abc"), L"12345678ab", 10, 10, 10,
                 true},
        EditCase{"AFullTextTakesNothing", L"1234567890", 10, 10, 10, Type(L"x"), L"1234567890", 10, 10, 10,
                 false},
        EditCase{"ReplacingWithinTheLimitWorksWhenFull", L"1234567890", 0, 2, 10, Type(L"ab"), L"ab34567890",
                 2, 2, 2, true},
        EditCase{"BackspaceRemovesTheCharacterBefore", L"abc", 2, 2, 0, Back, L"ac", 1, 1, 1, true},
        EditCase{"BackspaceAtTheStartDoesNothing", L"abc", 0, 0, 0, Back, L"abc", 0, 0, 0, false},
        EditCase{"BackspaceRemovesTheSelection", L"abcdef", 1, 4, 0, Back, L"aef", 1, 1, 1, true},
        EditCase{"DeleteRemovesTheCharacterAfter", L"abc", 1, 1, 0, Del, L"ac", 1, 1, 1, true},
        EditCase{"DeleteAtTheEndDoesNothing", L"abc", 3, 3, 0, Del, L"abc", 3, 3, 3, false},
        EditCase{"SelectAllWithMinusOne", L"hello", 0, 0, 0, Sel(0, -1), L"hello", 0, 5, 5, true},
        EditCase{"StartMinusOneRemovesTheSelection", L"hello", 1, 4, 0, Sel(-1, 0), L"hello", 4, 4, 4, true},
        EditCase{"AReversedSelectionKeepsTheCaretAtItsEnd", L"hello", 0, 0, 0, Sel(4, 1), L"hello", 1, 4, 1,
                 true},
        EditCase{"AnEndBeyondTheTextMeansTheEnd", L"hi", 0, 0, 0, Sel(1, 99), L"hi", 1, 2, 2, true}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.Name); });

TEST(EditTextMoves, LeftWithoutShiftCollapsesTheSelectionToItsStart) {
  EditText model;
  model.SetText(L"abcdef");
  model.SetSel(1, 4);
  model.MoveLeft(false);
  EXPECT_EQ(model.Caret(), 1);
  EXPECT_FALSE(model.HasSelection());
  // With the caret at 1, two steps with the selection extended cover positions 1 to 3, "bc".
  // MoveEnd then keeps the anchor at 1 and stretches to the end, while MoveHome without extending
  // drops the selection.
  model.MoveRight(true);
  model.MoveRight(true);
  EXPECT_EQ(model.SelectedText(), L"bc");
  model.MoveEnd(true);
  EXPECT_EQ(model.SelectedText(), L"bcdef");
  model.MoveHome(false);
  EXPECT_EQ(model.Caret(), 0);
}

TEST(EditTextWords, ADoubleClickSelectsTheWordUnderIt) {
  EditText model;
  model.SetText(L"gain -12.5 dB");
  model.SelectWordAt(1);
  EXPECT_EQ(model.SelectedText(), L"gain");
  // Position 7 is the "2" of "-12.5". The word ends at the minus sign on one side and at the point
  // on the other, so a double click picks "12" and not the whole number; the minus at position 5
  // is selected on its own.
  model.SelectWordAt(7);
  EXPECT_EQ(model.SelectedText(), L"12");
  model.SelectWordAt(5);
  EXPECT_EQ(model.SelectedText(), L"-");
}

TEST(EditTextOutside, TextSetFromOutsideIsKeptWholeAndPutsTheCaretAtTheStart) {
  EditText model;
  // The limit is set first on purpose, to show that it restrains what is inserted by editing but
  // does not cut a text given through SetText.
  model.SetLimit(3);
  model.SetText(L"123456");
  EXPECT_EQ(model.Text(), L"123456");
  EXPECT_EQ(model.Caret(), 0);
}

}  // namespace
