// The dialog keyboard handling with the standard controls: the focused control sees the
// key first, then Enter, Esc and Tab act on the dialog, then the key reaches its window.
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Runs a modal dialog on keys queued before DoModal and checks which control or command each key
// reached. The modal loop reads the queued keys, so every sequence has to end with one that closes
// the dialog, or DoModal would not return. KeysDialog puts the focus where the test wants it, logs
// click commands, and notes the focus and the second edit's state just before it ends, since its
// windows are gone afterwards. NavEdit counts the keys it sees before and after dispatch.
constexpr UINT kTemplate = 9301;

void RegisterKeysTemplate() {
  platform::DialogTemplate t;
  t.Id = kTemplate;
  t.Language = 1033;
  t.Style = WS_POPUP | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  auto item = [](int id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy) {
    platform::DialogItemTemplate i;
    i.Id = id;
    i.ClassName = cls;
    i.Text = text;
    i.Style = style;
    i.X = static_cast<short>(x);
    i.Y = static_cast<short>(y);
    i.Cx = static_cast<short>(cx);
    i.Cy = static_cast<short>(cy);
    return i;
  };
  // The order matters: Tab follows it from 1237 to 1238, and the default button must stay first
  // because its style is changed by index below.
  t.Items = {
      item(IDOK, L"Button", L"确定", child | BS_DEFPUSHBUTTON, 223, 129, 50, 14),
      item(1237, L"Edit", L"", child | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, 20, 20, 40, 12),
      item(1238, L"Edit", L"abc", child | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, 80, 20, 40, 12),
      item(1271, L"Button", L"加载", child | BS_OWNERDRAW, 38, 54, 93, 14),
      item(1236, L"Button", L"重置全部", child | BS_PUSHBUTTON, 148, 54, 93, 14),
  };
  // The default button of the skinned dialogs is hidden.
  t.Items[0].Style &= ~WS_VISIBLE;
  platform::RegisterDialogTemplate(t);
}

// A box that moves the focus to its neighbour on VK_RIGHT before dispatch, as the number
// boxes do, and counts what it sees.
class NavEdit : public CEdit {
 public:
  // While this is null, VK_RIGHT moves no focus.
  HWND Neighbour = nullptr;
  int PreTranslated = 0;
  int KeyDowns = 0;
  // Runs before dispatch. The message already carries its target window, so moving the focus here
  // does not redirect this key, only the ones after it.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) {
      ++PreTranslated;
      if (msg->wParam == VK_RIGHT && Neighbour) ::SetFocus(Neighbour);
    }
    return CEdit::PreTranslateMessage(msg);
  }

 protected:
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    ++KeyDowns;
    CEdit::OnKeyDown(ch, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NavEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class KeysDialog : public CDialog {
 public:
  explicit KeysDialog(int focusId) : CDialog(kTemplate), FocusId(focusId) {}
  std::vector<int> Commands;
  NavEdit Box;
  int FocusAtEnd = 0;
  CString SecondText;
  platform::test::Selection SecondSelection;

 protected:
  // The base class runs first, then the edit is subclassed and the focus set. Returning FALSE
  // tells the dialog to keep that focus and not choose its own.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    Box.SubclassDlgItem(1237, this);
    Box.Neighbour = ::GetDlgItem(m_hWnd, 1238);
    ::SetFocus(::GetDlgItem(m_hWnd, FocusId));
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Edits send WM_COMMAND too, with other codes, and those are left out. The id is stored before
    // the base call, which may end the dialog.
    if (HIWORD(wParam) == BN_CLICKED) Commands.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override { Finish(IDOK); }
  void OnCancel() override { Finish(IDCANCEL); }

 private:
  // Everything is read before EndDialog, while the controls and the focus still exist.
  void Finish(int result) {
    FocusAtEnd = ::GetDlgCtrlID(::GetFocus());
    SecondText = platform::test::WindowText(::GetDlgItem(m_hWnd, 1238));
    SecondSelection = platform::test::EditSelection(::GetDlgItem(m_hWnd, 1238));
    EndDialog(result);
  }
  int FocusId;
};

class DialogKeysTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterKeysTemplate();
  }
};

TEST_F(DialogKeysTest, EnterAndEscapeByFocusedControl) {
  // On an owner-drawn button Enter gives IDOK and not the button's own id, 1271, and it does so
  // although the default button is hidden.
  struct Case {
    const char* Name;
    int Focus;
    UINT Key;
    INT_PTR Result;
    std::vector<int> Commands;
  } cases[] = {
      {"Enter in an edit", 1237, VK_RETURN, IDOK, {IDOK}},
      {"Esc in an edit", 1237, VK_ESCAPE, IDCANCEL, {IDCANCEL}},
      {"Enter on an owner-drawn button", 1271, VK_RETURN, IDOK, {IDOK}},
      {"Esc on an owner-drawn button", 1271, VK_ESCAPE, IDCANCEL, {IDCANCEL}},
  };
  for (const Case& c : cases) {
    KeysDialog dialog(c.Focus);
    platform::test::PressKey(c.Key);
    EXPECT_EQ(dialog.DoModal(), c.Result) << c.Name;
    EXPECT_EQ(dialog.Commands, c.Commands) << c.Name;
  }
}

TEST_F(DialogKeysTest, EnterOnAFocusedPushButtonClicksIt) {
  KeysDialog dialog(1236);
  platform::test::PressKey(VK_RETURN);
  // The click on 1236 does not close the dialog, so Esc is queued to end it; both commands show up
  // in order.
  platform::test::PressKey(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.Commands, (std::vector<int>{1236, IDCANCEL}));
}

TEST_F(DialogKeysTest, TabMovesToTheNextTabStopAndSelectsItsText) {
  KeysDialog dialog(1237);
  platform::test::PressKey(VK_TAB);
  platform::test::PressKey(VK_ESCAPE);
  dialog.DoModal();
  EXPECT_EQ(dialog.FocusAtEnd, 1238);
  EXPECT_EQ(dialog.SecondSelection.Start, 0);
  // The second edit holds "abc", so a selection from 0 to 3 is its whole text.
  EXPECT_EQ(dialog.SecondSelection.End, 3);
}

TEST_F(DialogKeysTest, TheFocusedBoxSeesTheKeyFirstAndTheKeyStillReachesIt) {
  KeysDialog dialog(1237);
  platform::test::PressKey(VK_RIGHT);
  platform::test::PressKey(VK_ESCAPE);
  dialog.DoModal();
  // The box saw two keys queued but only one arrived: VK_RIGHT moved the focus to 1238, a plain
  // edit that is not counted, and Esc went there.
  EXPECT_EQ(dialog.Box.PreTranslated, 1) << "Esc went to the neighbour, which had the focus then";
  EXPECT_EQ(dialog.Box.KeyDowns, 1) << "VK_RIGHT is dispatched to the box although it lost the focus";
  EXPECT_EQ(dialog.FocusAtEnd, 1238);
}

}  // namespace
}  // namespace ui_test
