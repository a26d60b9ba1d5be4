// Buttons and statics: clicks, owner drawing, double clicks, colours and pictures.
#include "platform/bitmap.h"
#include "platform/button.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/resource_images.h"
#include "platform/static_ctrl.h"
#include "platform/sys_colors.h"
#include "ui_fixture.h"

#include <cstdlib>
#include <functional>

namespace ui_test {
namespace {

// Drives button and static windows with synthetic mouse and key input and checks both the messages
// they send and the pixels they paint. A test makes a control on the host window, empties the
// event log with TakeEvents, acts, and takes the log again, so the second take holds only what the
// act caused. Codes cuts such a log down to WM_COMMAND notification codes for exact comparison.
// Between clicks a test moves the fixture's clock on, so that two separate clicks are not paired
// into a double click. The snapshot tests read the painted windows back through WindowPixels and
// judge captions, fills and alignment by colour and ink bounds.
class ButtonTest : public UiTest {
 protected:
  // The button lies at (20, 20) on the host and measures 100 x 30, and the points the tests click
  // are counted from its own corner, not the host's.
  HWND MakeButton(DWORD style, int id = 1269, const wchar_t* text = L"Save") {
    return Make(WC_BUTTONW, text, style, id, 20, 20, 100, 30);
  }
  // Keeps the codes in the order they were sent, duplicates included, so comparing the result with
  // a list also fails on an extra notification.
  std::vector<UINT> Codes(const std::vector<Event>& events) {
    std::vector<UINT> codes;
    for (const Event& e : Only(events, WM_COMMAND)) codes.push_back(e.Code);
    return codes;
  }
};

TEST_F(ButtonTest, ReleaseInsideClicksAndReleaseOutsideCancels) {
  // With a 100 x 30 button, (99, 29) is the last pixel still inside, since the right and bottom
  // edges are exclusive; (300, 200) is well outside.
  struct Case {
    const char* Name;
    POINT Release;
    bool Clicked;
  } cases[] = {{"inside", {50, 15}, true}, {"outside", {300, 200}, false}, {"edge", {99, 29}, true}};
  for (const Case& c : cases) {
    HWND button = MakeButton(BS_PUSHBUTTON);
    TakeEvents();
    platform::test::MouseDown(platform::test::ClientPointOnScreen(button, POINT{10, 10}));
    Pump();
    EXPECT_EQ(GetFocus(), button) << c.Name << ": the button takes the focus on button-down";
    EXPECT_TRUE(platform::test::ButtonPressed(button)) << c.Name;
    // The pointer moves to the release point while the button is held, as in a real drag, so the
    // control can follow it before the release.
    platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(button, c.Release));
    platform::test::MouseUp(platform::test::ClientPointOnScreen(button, c.Release));
    auto codes = Codes(TakeEvents());
    EXPECT_EQ(codes, c.Clicked ? std::vector<UINT>{BN_CLICKED} : std::vector<UINT>{}) << c.Name;
    EXPECT_FALSE(platform::test::ButtonPressed(button)) << c.Name;
    DestroyWindow(button);
    // The next case presses the same spot, and without the time step it could count as the second
    // half of a double click.
    Clock.Advance(1000);
  }
}

TEST_F(ButtonTest, DoubleClicksByKindOfButton) {
  struct Case {
    const char* Name;
    DWORD Style;
    std::vector<UINT> Codes;
  } cases[] = {{"owner-drawn", BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}},
               {"notify", BS_PUSHBUTTON | BS_NOTIFY, {BN_CLICKED, BN_DOUBLECLICKED}},
               {"plain push", BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}}};
  for (const Case& c : cases) {
    HWND button = MakeButton(c.Style, 1008);
    TakeEvents();
    platform::test::DoubleClickWindow(button, POINT{10, 10});
    std::vector<UINT> codes;
    // A BS_NOTIFY button also reports focus changes through WM_COMMAND; those are dropped here so
    // that the three kinds compare on clicks alone.
    for (UINT code : Codes(TakeEvents()))
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) codes.push_back(code);
    EXPECT_EQ(codes, c.Codes) << c.Name;
    DestroyWindow(button);
    Clock.Advance(1000);
  }
}

TEST_F(ButtonTest, AnOwnerDrawnButtonDrawsEveryStateChangeAndAsksColoursJustBefore) {
  HWND button = MakeButton(BS_OWNERDRAW, 1041, L"静音");
  TakeEvents();
  // Takes the log, so each call covers only what happened since the last one. It returns the
  // ODS_SELECTED bit of each draw in order and checks that the entry right before a draw is the
  // colour request.
  auto draws = [&] {
    std::vector<Event> events = TakeEvents();
    std::vector<UINT> states;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].Message != WM_DRAWITEM) continue;
      EXPECT_GT(i, 0u);
      // EXPECT_GT does not stop the test, so the separate check below keeps events[i - 1] from
      // wrapping round at index 0.
      if (i > 0) {
        EXPECT_EQ(events[i - 1].Message, WM_CTLCOLORBTN);
      }
      EXPECT_EQ(events[i].Id, 1041);
      states.push_back(events[i].Code & ODS_SELECTED);
    }
    return states;
  };
  platform::test::MouseDown(platform::test::ClientPointOnScreen(button, POINT{10, 10}));
  Pump();
  auto pressed = draws();
  ASSERT_FALSE(pressed.empty());
  // One press may draw the button more than once, for instance for the focus, so only the last
  // draw has to show the pressed state.
  EXPECT_EQ(pressed.back(), ODS_SELECTED);
  platform::test::MouseUp(platform::test::ClientPointOnScreen(button, POINT{10, 10}));
  Pump();
  auto released = draws();
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released.back(), 0u);
  SetWindowTextW(button, L"非静音");
  Pump();
  EXPECT_FALSE(draws().empty()) << "a new text redraws the button";
  EnableWindow(button, FALSE);
  Pump();
  EXPECT_FALSE(draws().empty()) << "disabling redraws the button";
}

TEST_F(ButtonTest, AHiddenOrDisabledButtonTakesNoClickAndKeepsItsText) {
  HWND hidden = MakeButton(BS_OWNERDRAW, 1258, L"导出MCU参数");
  ShowWindow(hidden, SW_HIDE);
  HWND disabled = Make(WC_BUTTONW, L"Cancel", BS_PUSHBUTTON | WS_DISABLED, 2, 200, 20, 80, 30);
  TakeEvents();
  ClickAt(hidden, 10, 10);
  // Keeps the two clicks apart in time; the log is read once, after both, so it must be free of
  // commands from either button.
  Clock.Advance(1000);
  ClickAt(disabled, 10, 10);
  EXPECT_TRUE(Only(TakeEvents(), WM_COMMAND).empty());
  EXPECT_EQ(platform::test::WindowText(hidden), L"导出MCU参数");
  SetWindowTextW(hidden, L"毫秒");
  EXPECT_EQ(platform::test::WindowText(hidden), L"毫秒");
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonAndAnAutoCheckBoxToggles) {
  HWND check = MakeButton(BS_AUTOCHECKBOX, 1790, L"Mute");
  auto* wrapper = static_cast<CButton*>(CWnd::FromHandle(check));
  // The focus is set before the log is emptied, so a message sent by the focus change cannot mix
  // with those of the key.
  SetFocus(check);
  TakeEvents();
  Press(VK_SPACE, L' ');
  EXPECT_EQ(Codes(TakeEvents()), std::vector<UINT>{BN_CLICKED});
  EXPECT_EQ(wrapper->GetCheck(), BST_CHECKED);
  // The log was emptied when the space key was checked, so the final check covers SetCheck alone.
  wrapper->SetCheck(BST_UNCHECKED);
  EXPECT_EQ(wrapper->GetCheck(), BST_UNCHECKED);
  EXPECT_TRUE(Only(TakeEvents(), WM_COMMAND).empty()) << "SetCheck notifies nobody";
}

TEST_F(ButtonTest, SnapshotOfButtons) {
  HWND ok = MakeButton(BS_PUSHBUTTON, 1, L"OK");
  HWND cancel = Make(WC_BUTTONW, L"取消", BS_PUSHBUTTON, 2, 140, 20, 100, 30);
  HWND disabled = Make(WC_BUTTONW, L"Disabled", BS_PUSHBUTTON | WS_DISABLED, 3, 260, 20, 100, 30);
  HWND check = Make(WC_BUTTONW, L"Check box", BS_AUTOCHECKBOX, 4, 20, 70, 120, 20);
  static_cast<CButton*>(CWnd::FromHandle(check))->SetCheck(BST_CHECKED);
  // Stands in for a parent that paints its owner-drawn button. It is set before that button is
  // made, so no draw request goes unanswered; returning true marks the message as handled, false
  // leaves it to the normal path.
  HostHook() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
    if (message != WM_DRAWITEM) return false;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    HBRUSH brush = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(60, 60, 160) : RGB(63, 63, 70));
    FillRect(dis->hDC, &dis->rcItem, brush);
    DeleteObject(brush);
    SetTextColor(dis->hDC, RGB(179, 179, 179));
    SetBkMode(dis->hDC, TRANSPARENT);
    wchar_t text[64];
    // GetWindowTextW cuts a longer caption to 63 characters and the terminator.
    GetWindowTextW(dis->hwndItem, text, 64);
    DrawTextW(dis->hDC, text, -1, &dis->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return true;
  };
  HWND owner = Make(WC_BUTTONW, L"Owner drawn", BS_OWNERDRAW, 5, 160, 70, 120, 30);
  Snapshot(Host, "button");

  // Leaves out 3 pixels on each side of the 100 x 30 button, so that the frame does not count as
  // caption ink.
  const RECT face{3, 3, 97, 27};
  for (HWND button : {ok, cancel}) {
    COLORREF ink = WindowPixels(button).Darkest(face);
    EXPECT_LT(GetGValue(ink), 60) << "dark caption of " << GetDlgCtrlID(button);
  }
  EXPECT_GT(GetGValue(WindowPixels(disabled).Darkest(face)), 80) << "a disabled caption is grey";
  // The left margin is caption.left and the right one is 100 - caption.right. Ink from 42 to 59,
  // for example, gives margins of 42 and 41, a difference of 1.
  RECT caption = WindowPixels(ok).InkBounds(face, RGB(225, 225, 225));
  EXPECT_LE(std::abs(caption.left - (100 - caption.right)), 3) << "centred";
  WindowPixels box(check);
  // Only the first 16 columns are searched, to keep the caption's own dark pixels out of the
  // count.
  EXPECT_GT(box.Count(RECT{0, 0, 16, 20}, RGB(51, 51, 51)), 20) << "the frame and the check mark";
  WindowPixels drawn(owner);
  // The area is 3600 pixels, so more than 1800 must have the hook's unpressed fill colour.
  EXPECT_GT(drawn.Count(RECT{0, 0, 120, 30}, RGB(63, 63, 70)), 120 * 30 / 2) << "the parent's drawing";
  // The fill's green is 70 at most in the hook's colours, less than the text's 179, so this value
  // can only come from the caption.
  EXPECT_EQ(GetGValue(drawn.Lightest(RECT{0, 0, 120, 30})), 179) << "its caption colour";
}

class StaticTest : public UiTest {};

TEST_F(StaticTest, OnlyANotifyingStaticTakesClicks) {
  HWND notify = Make(WC_STATICW, L"click me", SS_NOTIFY, 1546, 20, 20, 100, 20);
  HWND label = Make(WC_STATICW, L"Type:", SS_RIGHT, 1482, 20, 60, 100, 20);
  int hostPresses = 0;
  // Counts the presses that reach the host itself and returns false, so the host still handles
  // them as usual.
  HostHook() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
    hostPresses += message == WM_LBUTTONDOWN;
    return false;
  };
  TakeEvents();
  ClickAt(notify, 5, 5);
  EXPECT_TRUE(MessagesAre(Only(TakeEvents(), WM_COMMAND), {{WM_COMMAND, STN_CLICKED, 1546}}));
  EXPECT_EQ(hostPresses, 0);
  Clock.Advance(1000);
  ClickAt(label, 5, 5);
  EXPECT_TRUE(Only(TakeEvents(), WM_COMMAND).empty());
  // The count was still 0 after the notifying static was clicked, so this one press came through
  // the label.
  EXPECT_EQ(hostPresses, 1) << "a plain label lets the press through to the window below";
}

TEST_F(StaticTest, SetBitmapShowsThePictureAndReturnsThePreviousOne) {
  HWND picture = Make(WC_STATICW, L"", SS_BITMAP, 1276, 20, 20, 40, 40);
  auto* wrapper = static_cast<CStatic*>(CWnd::FromHandle(picture));
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP first = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP second = CreateCompatibleBitmap(screen, 16, 16);
  // A bitmap can be selected into only one device context at a time, so it is painted red here and
  // deselected again before the static gets it.
  HGDIOBJ old = SelectObject(screen, second);
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(screen, &all, red);
  SelectObject(screen, old);
  EXPECT_EQ(wrapper->SetBitmap(first), nullptr);
  EXPECT_EQ(wrapper->SetBitmap(second), first);
  EXPECT_EQ(wrapper->GetBitmap(), second);
  Pump();
  const WindowPixels shown(picture);
  ASSERT_FALSE(shown.Empty());
  EXPECT_EQ(shown.At(5, 5), RGB(255, 0, 0));
  // The static lets go of the bitmap before it is deleted, so it is never left showing a dead
  // handle.
  wrapper->SetBitmap(nullptr);
  DeleteObject(red);
  DeleteObject(first);
  DeleteObject(second);
  DeleteDC(screen);
}

TEST_F(StaticTest, ABitmapStaticOfATemplateLoadsTheBitmapItNamesAndTakesItsSize) {
  // The image source hands out this object's address, so it is static to outlive each use of the
  // source.
  static const platform::ImageData picture = [] {
    platform::ImageData image;
    image.Width = 30;
    image.Height = 12;
    // The bytes are alpha, red, green and blue from the top: opaque 2E, 96, 5A, the colour counted
    // in the dialog below.
    image.Pixels.assign(30 * 12, 0xFF2E965Au);
    return image;
  }();
  // Knows picture 193 only and answers null for any other number, which makes the item naming #191
  // the missing one. It must be in place before the dialog is created, because the items load
  // their bitmaps then.
  platform::SetResourceImageSource(
      platform::ResourceImageSource{[](int id) { return id == 193 ? &picture : nullptr; }, nullptr, nullptr});
  platform::DialogTemplate t;
  t.Id = 9401;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 100;
  t.Cy = 40;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {{1266, L"Static", L"#193", WS_VISIBLE | SS_BITMAP, 0, 10, 10, 18, 13},
             {1265, L"Static", L"#191", WS_VISIBLE | SS_BITMAP, 0, 40, 10, 18, 13}};
  platform::RegisterDialogTemplate(t);
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(9401));
  Pump();
  auto* shown = static_cast<CStatic*>(dialog.GetDlgItem(1266));
  ASSERT_NE(shown->GetBitmap(), nullptr) << "the template's bitmap is loaded";
  RECT r;
  shown->GetClientRect(&r);
  // 30 x 12 is the picture's size in pixels; the 18 x 13 of the template is in dialog units and
  // gives way to it.
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 12);
  WindowPixels px(shown->m_hWnd);
  EXPECT_EQ(px.Count(RECT{0, 0, 30, 12}, RGB(0x2E, 0x96, 0x5A)), 30 * 12) << "and shown";
  EXPECT_EQ(static_cast<CStatic*>(dialog.GetDlgItem(1265))->GetBitmap(), nullptr) << "a missing bitmap: none";
  dialog.DestroyWindow();
  // The source is global, so it is reset to keep this picture out of later tests, and only after
  // the dialog that used it is gone.
  platform::SetResourceImageSource(platform::ResourceImageSource{});
}

TEST_F(StaticTest, SettingTheTextOrPictureItShowsAlreadyPaintsNothingAndAnotherRepaints) {
  HWND label = Make(WC_STATICW, L"SaveMode: 1", SS_LEFT, 1259, 20, 20, 120, 20);
  HWND picture = Make(WC_STATICW, L"", SS_BITMAP | SS_CENTERIMAGE, 1276, 20, 60, 40, 40);
  auto* pictureWrapper = static_cast<CStatic*>(CWnd::FromHandle(picture));
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP first = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP second = CreateCompatibleBitmap(screen, 16, 16);
  // Sets the starting picture before the table runs, so that setting it again really is no change.
  pictureWrapper->SetBitmap(first);
  struct Case {
    const char* What;
    HWND Control;
    std::function<void()> Set;
    bool Repaints;
  };
  // The cases run in order on the same two controls, and each leaves its text or picture behind;
  // hence the label ends with "SaveMode: 2".
  const Case cases[] = {
      {"the same text", label, [&] { SetWindowTextW(label, L"SaveMode: 1"); }, false},
      {"another text", label, [&] { SetWindowTextW(label, L"SaveMode: 2"); }, true},
      {"the same picture", picture, [&] { pictureWrapper->SetBitmap(first); }, false},
      {"another picture", picture, [&] { pictureWrapper->SetBitmap(second); }, true},
  };
  for (const Case& c : cases) {
    // Pending paints are finished first and the empty update region is asserted, so a region found
    // after the set can only come from the set.
    Pump();
    ASSERT_FALSE(GetUpdateRect(c.Control, nullptr, FALSE)) << c.What << ": painted before the set";
    c.Set();
    EXPECT_EQ(GetUpdateRect(c.Control, nullptr, FALSE) != FALSE, c.Repaints) << c.What;
  }
  EXPECT_EQ(platform::test::WindowText(label), L"SaveMode: 2");
  pictureWrapper->SetBitmap(nullptr);
  DeleteObject(first);
  DeleteObject(second);
  DeleteDC(screen);
}

TEST_F(StaticTest, TextIsDrawnInTheParentsColours) {
  HWND label = Make(WC_STATICW, L"High Level Mix Volume:", SS_RIGHT, 1532, 20, 20, 200, 20);
  TakeEvents();
  // UpdateWindow paints an invalid window at once, so the colour request is in the log without
  // pumping messages.
  InvalidateRect(label, nullptr, TRUE);
  UpdateWindow(label);
  bool asked = false;
  for (const Event& e : TakeEvents()) asked |= e.Message == WM_CTLCOLORSTATIC && e.From == label;
  EXPECT_TRUE(asked);
}

TEST_F(StaticTest, SnapshotOfStatics) {
  HWND left = Make(WC_STATICW, L"Left aligned", SS_LEFT, 1, 20, 20, 180, 20);
  HWND centre = Make(WC_STATICW, L"高通滤波器", SS_CENTER, 2, 20, 50, 180, 20);
  HWND right = Make(WC_STATICW, L"Right:", SS_RIGHT, 3, 20, 80, 180, 20);
  HWND wrapped =
      Make(WC_STATICW, L"A longer label that wraps onto a second line", SS_LEFT, 4, 220, 20, 150, 40);
  Snapshot(Host, "static");

  const COLORREF ground = GetSysColor(COLOR_BTNFACE);
  const RECT line{0, 0, 180, 20};
  RECT l = WindowPixels(left).InkBounds(line, ground);
  EXPECT_LE(l.left, 2);
  EXPECT_LT(l.right, 120);
  RECT c = WindowPixels(centre).InkBounds(line, ground);
  EXPECT_GT(c.left, 30);
  EXPECT_LE(std::abs(c.left - (180 - c.right)), 3) << "centred";
  RECT r = WindowPixels(right).InkBounds(line, ground);
  // The label is 180 wide, so its ink must end within 3 pixels of the right edge.
  EXPECT_GE(r.right, 177) << "right aligned";
  EXPECT_GT(r.left, 120);
  RECT w = WindowPixels(wrapped).InkBounds(RECT{0, 0, 150, 40}, ground);
  // The whole height of a one-line label here is 20, so taller ink means the text broke into a
  // second line.
  EXPECT_GT(w.bottom - w.top, 20) << "two lines";
  EXPECT_LE(w.right, 150);
}

}  // namespace
}  // namespace ui_test
