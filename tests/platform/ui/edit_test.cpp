// The edit control as the number boxes use it: focus notifications, typing, selection,
// limits, colours, the wheel and auto-repeated keys.
#include "platform/edit.h"

#include <cstdlib>

#include "platform/button.h"
#include "platform/sys_colors.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// A box that records the wheel and key messages it is sent, as the number boxes see them.
class RecordingEdit : public CEdit {
 public:
  // One entry is added per wheel message, so the size shows whether a turn arrived as one message
  // or was split, and the values show its order and sign.
  std::vector<int> WheelDeltas;
  // Runs parallel to WheelDeltas: entry i tells whether this box held the focus when delta i came
  // in.
  std::vector<bool> WheelWhileFocused;
  int KeyDowns = 0;

 protected:
  // Records before calling the base class, so the focus noted is the one in force when the message
  // arrived, whatever CEdit then does with it. The base call keeps the normal edit behaviour.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point) {
    WheelDeltas.push_back(delta);
    WheelWhileFocused.push_back(GetFocus() == this);
    return CEdit::OnMouseWheel(flags, delta, point);
  }
  // Counts each WM_KEYDOWN once and ignores the repeat argument, so key-downs merged into one
  // message with a higher repeat count would show up as a count that is too low.
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    ++KeyDowns;
    CEdit::OnKeyDown(ch, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};

// The two handlers are not virtual overrides. They are reached through these map entries, and
// without them the messages would go straight to CEdit and nothing would be recorded.
BEGIN_MESSAGE_MAP(RecordingEdit, CEdit)
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class EditTest : public UiTest {
 protected:
  // The height, width and y are fixed, so x alone keeps edits apart: 10 covers 10 to 90 and 120
  // covers 120 to 200. An empty text is the default because many tests type their own.
  HWND MakeEdit(int id, int x, DWORD style = ES_CENTER | ES_AUTOHSCROLL, const wchar_t* text = L"") {
    return Make(WC_EDITW, text, style, id, x, 20, 80, 20);
  }
  // The cast is unchecked, so the handle passed in has to be that of an edit control.
  CEdit* Edit(HWND hwnd) { return static_cast<CEdit*>(CWnd::FromHandle(hwnd)); }
};

TEST_F(EditTest, ClickingIntoAnotherEditKillsTheFirstFocusBeforeTheSecondGetsIt) {
  HWND first = MakeEdit(1001, 10);
  HWND second = MakeEdit(1002, 120);
  SetFocus(first);
  // Discards the notifications caused by creating the edits and setting the focus, so the list
  // taken after the click holds what the click caused.
  TakeEvents();
  HWND focusDuringKill = nullptr;
  // The hook looks at the notification while it is being delivered, which the recorded events
  // cannot show afterwards. Returning false leaves the message to its normal handling.
  HostHook() = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) focusDuringKill = GetFocus();
    return false;
  };
  ClickAt(second, 5, 5);
  EXPECT_TRUE(MessagesAre(Only(TakeEvents(), WM_COMMAND),
                          {{WM_COMMAND, EN_KILLFOCUS, 1001}, {WM_COMMAND, EN_SETFOCUS, 1002}}));
  // The focus has already moved when EN_KILLFOCUS is delivered: a handler that calls GetFocus
  // there sees the new edit, not the one that sent the notification.
  EXPECT_EQ(focusDuringKill, second);
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(EditTest, AButtonClickCommitsTheTypedEditFirst) {
  HWND edit = MakeEdit(1001, 10);
  HWND button = Make(WC_BUTTONW, L"Delay Cale", BS_PUSHBUTTON, 1506, 120, 20, 80, 24);
  SetFocus(edit);
  platform::test::TypeText(L"350");
  Pump();
  CString typedAtKill;
  // Reads the edit's text inside the EN_KILLFOCUS notification. A number box commits its value at
  // that point, so the full "350" must be there before the button's BN_CLICKED runs an action that
  // depends on it.
  HostHook() = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS)
      typedAtKill = platform::test::WindowText(edit);
    return false;
  };
  TakeEvents();
  ClickAt(button, 10, 10);
  EXPECT_TRUE(MessagesAre(Only(TakeEvents(), WM_COMMAND),
                          {{WM_COMMAND, EN_KILLFOCUS, 1001}, {WM_COMMAND, BN_CLICKED, 1506}}));
  EXPECT_EQ(typedAtKill, L"350");
}

TEST_F(EditTest, TypingReplacesTheSelectionAndSendsChange) {
  HWND edit = MakeEdit(1001, 10, ES_CENTER, L"-3.5");
  SetFocus(edit);
  // With 0 and -1 the whole "-3.5" is selected, so the first key replaces it. The text then goes
  // "7", empty, "1", "12", which makes four changes.
  Edit(edit)->SetSel(0, -1, TRUE);
  TakeEvents();
  platform::test::TypeText(L"7");
  Press(VK_BACK);
  platform::test::TypeText(L"12");
  Pump();
  EXPECT_EQ(platform::test::WindowText(edit), L"12");
  auto events = Only(TakeEvents(), WM_COMMAND);
  int changes = 0;
  // The comparison adds 1 for a change and 0 for another notification, so other commands in the
  // list do not disturb the count.
  for (const Event& e : events) changes += e.Code == EN_CHANGE;
  EXPECT_EQ(changes, 4);  // 7, Backspace, 1, 2
}

TEST_F(EditTest, TextSetFromOutsideSendsNothing) {
  HWND edit = MakeEdit(1001, 10);
  SetFocus(edit);
  TakeEvents();
  SetWindowTextW(edit, L"-12dB");
  // SetWindowTextW leaves the caret at the start, so the "x" lands in front of "-12dB" and not
  // behind it. Neither call may notify the parent, or a box's change handler would run on the
  // program's own writes.
  Edit(edit)->ReplaceSel(L"x");
  EXPECT_TRUE(Only(TakeEvents(), WM_COMMAND).empty());
  EXPECT_EQ(platform::test::WindowText(edit), L"x-12dB");
}

TEST_F(EditTest, SelectAllAndReadBack) {
  HWND edit = MakeEdit(1001, 10, ES_CENTER, L"1000");
  // The cases share one edit and their order matters. The last one, a start of -1, drops the
  // selection and leaves the caret where the case before it, {2, 2}, had put it. A reversed pair
  // such as {3, 1} reads back in ascending order as 1 and 3.
  struct Case {
    int Start, End;
    int WantStart, WantEnd;
  } cases[] = {{0, -1, 0, 4}, {1, 3, 1, 3}, {3, 1, 1, 3}, {2, 2, 2, 2}, {-1, 0, 2, 2}};
  for (const Case& c : cases) {
    Edit(edit)->SetSel(c.Start, c.End, TRUE);
    // Starting from -1, a value none of the cases expects, makes a GetSel that writes nothing
    // fail.
    int start = -1;
    int end = -1;
    Edit(edit)->GetSel(start, end);
    EXPECT_EQ(start, c.WantStart) << c.Start << "," << c.End;
    EXPECT_EQ(end, c.WantEnd) << c.Start << "," << c.End;
    // The form without arguments packs the start into the low word and the end into the high word,
    // so a selection from 1 to 3 reads as 0x00030001.
    EXPECT_EQ(Edit(edit)->GetSel(), MAKELONG(static_cast<WORD>(c.WantStart), static_cast<WORD>(c.WantEnd)));
  }
}

TEST_F(EditTest, TheTextLimitStopsTypingAndSaysSo) {
  HWND edit = MakeEdit(1237, 10, ES_LEFT);
  Edit(edit)->SetLimitText(10);
  SetFocus(edit);
  TakeEvents();
  // Twelve letters against a limit of ten: A to J are kept, and K and L are refused with one
  // EN_MAXTEXT apiece, hence the count of 2 below.
  platform::test::TypeText(L"ABCDEFGHIJKL");
  Pump();
  EXPECT_EQ(platform::test::WindowText(edit), L"ABCDEFGHIJ");
  int maxText = 0;
  for (const Event& e : Only(TakeEvents(), WM_COMMAND)) maxText += e.Code == EN_MAXTEXT;
  EXPECT_EQ(maxText, 2);
}

TEST_F(EditTest, ReadOnlyAndDisabledEditsTakeNoTextAndAskStaticColours) {
  struct Case {
    const char* Name;
    DWORD Style;
    bool Enabled;
    UINT ColourMessage;
    bool TakesText;
  } cases[] = {{"plain", ES_CENTER, true, WM_CTLCOLOREDIT, true},
               {"read-only", ES_CENTER | ES_READONLY, true, WM_CTLCOLORSTATIC, false},
               {"disabled", ES_CENTER, false, WM_CTLCOLORSTATIC, false}};
  int id = 1100;
  for (const Case& c : cases) {
    HWND edit = MakeEdit(++id, 10, c.Style, L"ab");
    // The focus is set while the edit is still enabled, so the disabled case covers an edit that
    // had the focus and must nevertheless refuse the key.
    SetFocus(edit);
    EnableWindow(edit, c.Enabled);
    platform::test::TypeText(L"z");
    // Drops the events of the typing and of enabling, so a colour question found later must come
    // from the repaint forced below.
    TakeEvents();
    InvalidateRect(edit, nullptr, TRUE);
    // UpdateWindow paints at once, without waiting for the message loop, so the colour question is
    // already recorded when the events are taken.
    UpdateWindow(edit);
    auto colours = TakeEvents();
    bool asked = false;
    // One matching question is enough, as an edit may ask for its colours more than once. The
    // sender is checked so that another window's question does not count.
    for (const Event& e : colours) asked |= e.From == edit && e.Message == c.ColourMessage;
    EXPECT_TRUE(asked) << c.Name;
    // The "z" either went into the text or did not: the plain edit must differ from "ab", and the
    // other two must still equal it.
    EXPECT_EQ(platform::test::WindowText(edit) != L"ab", c.TakesText) << c.Name;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, ADisabledEditsTextTakesTheColourItsCtlColorStaticHandlerSets) {
  constexpr COLORREF kCaption = RGB(179, 179, 179);
  // Static so that the lambda, which captures nothing, can use it, and so that the brush is still
  // valid whenever the edit paints with it.
  static HBRUSH ground = CreateSolidBrush(RGB(45, 45, 48));
  HostHook() = [](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Answers for edit 1201 alone. Edit 1202 gets false and falls through to the default colours,
    // which gives the second half of the test its comparison.
    if (message != WM_CTLCOLORSTATIC || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != 1201) return false;
    SetTextColor(reinterpret_cast<HDC>(wParam), kCaption);
    // A transparent background mode keeps the text from painting its own background box over the
    // brush returned for the ground.
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    *result = reinterpret_cast<LRESULT>(ground);
    return true;
  };
  HWND answered = MakeEdit(1201, 10, ES_CENTER, L"8888");
  HWND byDefault = MakeEdit(1202, 120, ES_CENTER, L"8888");
  EnableWindow(answered, FALSE);
  EnableWindow(byDefault, FALSE);
  Pump();
  const RECT box{0, 0, 80, 20};
  // The anti-aliased ink comes within a few steps of its colour; the two greys are 70 apart.
  auto near = [](COLORREF a, COLORREF b) { return std::abs(GetGValue(a) - GetGValue(b)) <= 20; };
  // On the dark ground the ink is the lightest pixel. On the default light ground below it is the
  // darkest, so the two edits need opposite searches.
  COLORREF answeredInk = WindowPixels(answered).Lightest(box);
  EXPECT_TRUE(near(answeredInk, kCaption)) << "the handler's colour on its dark ground, not the system grey: "
                                           << static_cast<int>(GetGValue(answeredInk));
  COLORREF defaultInk = WindowPixels(byDefault).Darkest(box);
  EXPECT_TRUE(near(defaultInk, GetSysColor(COLOR_GRAYTEXT)))
      << "the default answer greys a disabled edit: " << static_cast<int>(GetGValue(defaultInk));
}

TEST_F(EditTest, AWheelNotchOf240ReachesTheEditUnderThePointerAsOneMessage) {
  RecordingEdit box, focused;
  HWND edit = MakeEdit(1101, 10);
  HWND other = MakeEdit(1102, 120);
  box.SubclassWindow(edit);
  focused.SubclassWindow(other);
  SetFocus(edit);
  POINT overBox = platform::test::ClientPointOnScreen(edit, POINT{5, 5});
  // A delta of 240 is two standard notches of 120. It has to arrive as a single message carrying
  // 240, not as two of 120, and the turn back must keep its sign.
  platform::test::Wheel(240, overBox);
  platform::test::Wheel(-120, overBox);
  Pump();
  // An assertion, not an expectation, because the lines below index the vector and must not run on
  // a shorter one.
  ASSERT_EQ(box.WheelDeltas.size(), 2u);
  EXPECT_EQ(box.WheelDeltas[0], 240);
  EXPECT_EQ(box.WheelDeltas[1], -120);
  EXPECT_TRUE(box.WheelWhileFocused[0]);
  // The pointer over the other edit: the wheel goes there, not to the focus, and moves no focus.
  platform::test::Wheel(120, platform::test::ClientPointOnScreen(other, POINT{5, 5}));
  Pump();
  EXPECT_EQ(box.WheelDeltas.size(), 2u);
  ASSERT_EQ(focused.WheelDeltas.size(), 1u);
  EXPECT_FALSE(focused.WheelWhileFocused[0]);
  EXPECT_EQ(GetFocus(), edit);
  // Detaches both objects while their windows still exist, since the objects go out of scope at
  // the end of the test and the windows were not created by them.
  focused.UnsubclassWindow();
  box.UnsubclassWindow();
}

TEST_F(EditTest, EveryAutoRepeatedKeyDownArrives) {
  RecordingEdit box;
  HWND edit = MakeEdit(1101, 10);
  box.SubclassWindow(edit);
  SetFocus(edit);
  platform::test::KeyDown(VK_UP);
  // The second argument marks a repeat of a key that is already down. With the first press this
  // gives 1 + 4 = 5 messages, and none may be merged with another while they wait for Pump.
  for (int i = 0; i < 4; ++i) platform::test::KeyDown(VK_UP, true);
  platform::test::KeyUp(VK_UP);
  Pump();
  EXPECT_EQ(box.KeyDowns, 5);
  box.UnsubclassWindow();
}

TEST_F(EditTest, CopyAndPasteGoThroughTheProgramsClipboard) {
  HWND from = MakeEdit(1001, 10, ES_LEFT, L"48.5");
  HWND to = MakeEdit(1002, 120, ES_LEFT, L"x");
  SetFocus(from);
  Edit(from)->SetSel(0, -1);
  // The modifier is held across both presses, because C and V act as copy and paste only in
  // combination with it, and is released before the texts are compared.
  platform::test::SetKeyState(false, true);
  Press('C');
  SetFocus(to);
  // Selecting the old "x" makes the paste replace it. With a bare caret the result would be "48.5"
  // joined to the "x".
  Edit(to)->SetSel(0, -1);
  Press('V');
  platform::test::SetKeyState(false, false);
  EXPECT_EQ(platform::test::WindowText(to), L"48.5");
  EXPECT_EQ(platform::test::WindowText(from), L"48.5");
}

TEST_F(EditTest, ADoubleClickSelectsAWord) {
  HWND edit = MakeEdit(1001, 10, ES_LEFT, L"abc def");
  platform::test::DoubleClickWindow(edit, POINT{4, 5});
  Pump();
  auto sel = platform::test::EditSelection(edit);
  // The selection covers positions 0 to 3, the letters "abc", and stops before the space, so
  // typing over the word leaves the gap to "def".
  EXPECT_EQ(sel.Start, 0);
  EXPECT_EQ(sel.End, 3);
}

// As far from the frame's inside as a borderless edit's text is from its edge, on the left and
// on the right, and as far below it.
TEST_F(EditTest, ABorderedEditsTextKeepsItsMarginInsideTheFrame) {
  for (const DWORD align : {DWORD{ES_LEFT}, DWORD{ES_RIGHT}}) {
    HWND plain = Make(WC_EDITW, L"CH1", align, 1001, 10, 20, 80, 20);
    HWND framed = Make(WC_EDITW, L"CH1", align | WS_BORDER, 1002, 120, 20, 80, 20);
    const RECT whole{0, 0, 80, 20};
    const RECT plainInk = WindowPixels(plain).InkBounds(whole, GetSysColor(COLOR_WINDOW));
    const WindowPixels framedPixels(framed);
    // The frame is found by its own grey, so the test measures where the border was really drawn
    // instead of assuming it.
    const RECT frame = framedPixels.Bounds(whole, RGB(122, 122, 122));
    // Steps one pixel in on each side, the width of the frame line. Without this the frame itself
    // would count as ink in the next search.
    const RECT inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    const RECT framedInk = framedPixels.InkBounds(inside, GetSysColor(COLOR_WINDOW));
    // Without these two checks, a text or a frame that was not drawn would give empty bounds, and
    // the comparisons below would mean nothing.
    ASSERT_LT(plainInk.left, plainInk.right) << "the text is drawn";
    ASSERT_LT(frame.left, frame.right) << "the frame is drawn";
    if (align == ES_LEFT)
      EXPECT_EQ(framedInk.left - inside.left, plainInk.left) << "left";
    else
      EXPECT_EQ(inside.right - framedInk.right, 80 - plainInk.right) << "right";
    // The offset is counted from the inside of the frame: if the plain text starts 3 pixels down
    // and the frame's top is 0, the framed text has to start at 4.
    EXPECT_EQ(framedInk.top - inside.top, plainInk.top) << "below the top";
    DestroyWindow(plain);
    DestroyWindow(framed);
  }
}

TEST_F(EditTest, SnapshotOfEdits) {
  HWND plain = MakeEdit(1001, 10, ES_LEFT, L"Left text");
  HWND centred = MakeEdit(1002, 120, ES_CENTER, L"-12dB");
  HWND readOnly = MakeEdit(1003, 230, ES_RIGHT | ES_READONLY, L"read only");
  HWND chinese = Make(WC_EDITW, L"品牌_车型_日期", ES_LEFT, 1004, 10, 60, 200, 20);
  SetFocus(plain);
  // Selects the four letters of "Left". The highlight must therefore lie in the left half of the
  // box and leave the right half untouched, which the two counts below check.
  Edit(plain)->SetSel(0, 4);
  Snapshot(Host, "edit");

  const RECT box{0, 0, 80, 20};
  WindowPixels focused(plain);
  EXPECT_GT(focused.Count(RECT{0, 0, 40, 20}, GetSysColor(COLOR_HIGHLIGHT)), 60) << "the selection";
  EXPECT_EQ(focused.Count(RECT{40, 0, 80, 20}, GetSysColor(COLOR_HIGHLIGHT)), 0) << "only the selection";
  RECT left = focused.InkBounds(box, GetSysColor(COLOR_WINDOW));
  EXPECT_LE(left.left, 3) << "left aligned";
  RECT middle = WindowPixels(centred).InkBounds(box, GetSysColor(COLOR_WINDOW));
  // Compares the gap on the left with the gap on the right. Ink from 22 to 57, for example, leaves
  // 22 and 23 and passes, as the difference may be up to 3.
  EXPECT_LE(std::abs(middle.left - (80 - middle.right)), 3) << "centred";
  WindowPixels fixed(readOnly);
  // The point lies near the left edge, away from the right-aligned text, so it shows the ground
  // and not a letter.
  EXPECT_EQ(fixed.At(2, 10), GetSysColor(COLOR_BTNFACE)) << "a read-only edit takes the static ground";
  RECT right = fixed.InkBounds(box, GetSysColor(COLOR_BTNFACE));
  EXPECT_GE(right.right, 76) << "right aligned";
  RECT wide = WindowPixels(chinese).InkBounds(RECT{0, 0, 200, 20}, GetSysColor(COLOR_WINDOW));
  EXPECT_GT(wide.right - wide.left, 60) << "the Chinese text is drawn";
}

}  // namespace
}  // namespace ui_test
