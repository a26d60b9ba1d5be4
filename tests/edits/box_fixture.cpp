/*
 * Builds the window and the input helpers that the number box tests share. SetUp installs a
 * virtual clock and a visible main window, Attach puts boxes on it, and the key, wheel and mouse
 * helpers inject input and then pump the message loop, so its effects are in the window's log when
 * they return. TearDown undoes the global settings in turn, because the clock and the main window
 * pointer refer to members of the fixture.
 */
#include "box_fixture.h"

#include "link/link_reset.h"
#include "model/model.h"
#include "platform/modal.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "test_support/test_seams.h"

namespace edits_test {

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  // std::hex stays in force on a stream, so std::dec has to follow the message number or the
  // parameters would print in hex too.
  return out << "{0x" << std::hex << sent.Message << std::dec << ", " << sent.WParam << ", " << sent.LParam
             << "}";
}

Sent FocusNote(UINT code, int id) {
  return Sent{WM_COMMAND, code, id};
}

BEGIN_MESSAGE_MAP(BoxWindow, CWnd)
ON_MESSAGE(WM_FOCUS_NAV, &BoxWindow::OnPrivate)
ON_MESSAGE(WM_VALUE_STEPPED, &BoxWindow::OnPrivate)
ON_MESSAGE(WM_VALUE_ENTERED, &BoxWindow::OnPrivate)
ON_MESSAGE(WM_DELAY_CHANGED, &BoxWindow::OnPrivate)
END_MESSAGE_MAP()

BOOL BoxWindow::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
  const UINT code = HIWORD(wParam);
  // Other edit notifications, such as those for changed text, count as handled but stay out of the
  // log.
  if (code != EN_SETFOCUS && code != EN_KILLFOCUS) return TRUE;
  Log.push_back(FocusNote(code, LOWORD(wParam)));
  if (FocusNoteHook) FocusNoteHook(code, LOWORD(wParam));
  return TRUE;
}

LRESULT BoxWindow::OnPrivate(WPARAM wParam, LPARAM lParam) {
  // One handler serves all four mapped messages and its parameters do not say which one came, so
  // the number is taken from the current message.
  const Sent sent{GetCurrentMessage()->message, wParam, lParam};
  Log.push_back(sent);
  if (MessageHook) MessageHook(sent);
  return 0;
}

void BoxTest::SetUp() {
  ResetLinkToLoadState();
  platform::SetClock(&TestClock);
  TestClock.SetAutoAdvance(true);
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  platform::WindowClassInfo info;
  info.Name = L"EditsTestWindow";
  info.Background = RGB(40, 40, 40);
  platform::RegisterWindowClass(info);
  ASSERT_TRUE(MainWindow.CreateEx(0, L"EditsTestWindow", L"boxes", WS_POPUP | WS_VISIBLE, 50, 50, 900, 300,
                                  nullptr, nullptr));
  platform::SetMainWnd(&MainWindow);
  MainWindow.SetActiveWindow();
  // Works off the messages of creation and activation now, so they do not mix with a test's first
  // input.
  Pump();
}

void BoxTest::TearDown() {
  // Boxes are detached while their edit controls still exist, since destroying the main window
  // destroys its children. The list holds plain pointers, so a box given to Attach must outlive
  // the test body.
  for (CEdit* box : AttachedBoxes) box->UnsubclassWindow();
  MainWindow.DestroyWindow();
  Pump();
  platform::SetMainWnd(nullptr);
  platform::SetClock(nullptr);
  ResetLinkToLoadState();
}

// Does not enter the box in AttachedBoxes, so a caller using it directly has to detach the box
// itself. For a child window the menu argument of CreateWindowExW carries the control id.
void BoxTest::AttachTo(CWnd& parent, CEdit& box, int id, int x, int y) {
  HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL, x, y, 40,
                              16, parent.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(box.SubclassWindow(edit));
}

void BoxTest::Attach(CEdit& box, int id) {
  const int place = NextPlace++;
  // Lays the 40 by 16 edits out in rows of 20 with gaps of 4 pixels: place 21 lands at x = 48, y =
  // 24.
  AttachTo(MainWindow, box, id, 4 + 44 * (place % 20), 4 + 20 * (place / 20));
  AttachedBoxes.push_back(&box);
}

void BoxTest::Pump() {
  platform::PumpPending();
}

void BoxTest::Press(UINT vk) {
  platform::test::PressKey(vk);
  Pump();
}

void BoxTest::Hold(UINT vk, int repeats) {
  platform::test::KeyDown(vk);
  // The repeats follow without pumping in between; the loop runs once, after the last one.
  for (int i = 0; i < repeats; ++i) platform::test::KeyDown(vk, true);
  Pump();
}

void BoxTest::Release(UINT vk) {
  platform::test::KeyUp(vk);
  Pump();
}

void BoxTest::Wheel(int delta) {
  platform::test::Wheel(delta);
  Pump();
}

void BoxTest::Click(const CWnd& box) {
  // Far enough from any earlier click not to make a double click with it.
  TestClock.Advance(1000);
  // The middle of the 40 by 16 edit that AttachTo makes.
  platform::test::ClickWindow(box.GetSafeHwnd(), POINT{20, 8});
  Pump();
}

void BoxTest::Enter(const CWnd& box, const wchar_t* text) {
  Click(box);
  // Typing nothing would leave the selected old text in place, so an empty text is entered by
  // deleting the selection.
  if (*text == 0) {
    Press(VK_DELETE);
  } else {
    platform::test::TypeText(text);
    Pump();
  }
  Press(VK_RETURN);
}

CString BoxTest::Text(const CWnd& box) {
  return platform::test::WindowText(box.GetSafeHwnd());
}

void BoxTest::SetText(CWnd& box, const wchar_t* text) {
  box.SetWindowText(text);
}

// The box must really be a CEdit, as the cast is unchecked. An empty box with the focus counts as
// fully selected, since start, end and length are all 0.
bool BoxTest::AllSelected(const CWnd& box) {
  const auto& edit = static_cast<const CEdit&>(box);
  int start = 0, end = 0;
  edit.GetSel(start, end);
  return platform::test::Focus() == box.GetSafeHwnd() && start == 0 && end == Text(box).GetLength();
}

std::vector<Sent> BoxTest::Take() {
  std::vector<Sent> taken;
  // The swap empties the log as it hands it over, so a call before an action also discards earlier
  // entries.
  taken.swap(MainWindow.Log);
  return taken;
}

std::vector<Sent> BoxTest::Only(const std::vector<Sent>& log, UINT message) {
  std::vector<Sent> only;
  for (const Sent& s : log) {
    if (s.Message == message) only.push_back(s);
  }
  return only;
}

}  // namespace edits_test
