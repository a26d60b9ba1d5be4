// The owner-drawn combo box: its face, its owner-drawn drop list with the hot item, the
// notifications of a pick, and a face with no selection.
#include "controls/mycombobox.h"

#include "controls_fixture.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

namespace controls_test {
namespace {

constexpr COLORREF kText = RGB(254, 254, 254);
constexpr COLORREF kGround = RGB(51, 51, 55);
constexpr COLORREF kHotGround = RGB(63, 63, 70);
constexpr COLORREF kBorder = RGB(67, 67, 70);

// Text pixels: the item colour, or the bright core of its smoothed strokes.
bool IsText(COLORREF c) {
  // Both grounds and the border stay at 70 or below in each channel, so 200 takes none of them.
  return GetRValue(c) >= 200 && GetGValue(c) >= 200 && GetBValue(c) >= 200;
}

class ComboTest : public ControlsTest {
 protected:
  // A template-made owner-drawn box, subclassed and filled as the main window does.
  void MakeCombo() {
    // The height of 200 includes the room for the drop list; the face gets its own height from
    // SetItemHeight below. The menu argument of a child window carries its control id.
    HWND raw = CreateWindowExW(0, WC_COMBOBOXW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 20,
                               20, 200, 200, Host.m_hWnd, reinterpret_cast<HMENU>(1286), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    ASSERT_TRUE(Combo.SubclassWindow(raw));
    for (const wchar_t* text : {L"High Level", L"AUX", L"Bluetooth", L"Optical", L"USB"})
      Combo.AddItem(text, 0, kText);
    Combo.SetTextFont(12, L"黑体", 0, 0);
    Combo.SetArrowImages(kArrowPng, kArrowPng);
    Combo.SetCurSel(0);
    // Index -1 addresses the selection field, not a list item: its 18 rows and 6 of frame make the
    // face 24 high.
    Combo.SetItemHeight(-1, 18);
    Pump();
    // Drops what the setup recorded, so that SelChanges counts only what a test does.
    Take(0);
  }
  HWND Box() { return Combo.m_hWnd; }
  RECT Client() {
    RECT r;
    Combo.GetClientRect(&r);
    return r;
  }
  // Text pixels in the face's text area (left of the drop button).
  int TextPixels() {
    RECT r = Client();
    // One still picture serves the whole count. The columns stop 22 short of the right edge,
    // before the drop button, so the arrow cannot count as text.
    const WindowSnapshot face(Box());
    int n = 0;
    for (int y = 1; y < r.bottom - 1; ++y)
      for (int x = 1; x < r.right - 22; ++x) n += IsText(face.AtClient(x, y));
    return n;
  }
  // With the drop-down list style a press on the text part opens the list too. Pump lets the box
  // handle it before the caller looks for the list.
  void PressFace() {
    POINT p = platform::test::ClientPointOnScreen(Box(), POINT{20, 5});
    platform::test::MouseMoveTo(p);
    platform::test::Click(p);
    Pump();
  }
  // Take removes the messages it returns, so each call counts only the picks since the one before.
  int SelChanges() {
    int n = 0;
    for (const Message& m : Take(WM_COMMAND)) n += m.Pos == CBN_SELCHANGE && m.From == Box();
    return n;
  }

  CMyComboBox Combo;
};

TEST_F(ComboTest, TheFacePaintsTheSelectedTextOnItsGroundAndTheDropPicture) {
  MakeCombo();
  RECT r = Client();
  EXPECT_EQ(r.bottom, 24) << "the selection field's 18 pixels and its frame";
  const WindowSnapshot face(Box());
  EXPECT_EQ(face.AtClient(0, 0), kBorder);
  EXPECT_EQ(face.AtClient(2, r.bottom / 2), kGround);
  EXPECT_GT(TextPixels(), 20) << "the item's text in its colour";
  // Column right - 11 runs through the middle of the button, which spans right - 21 to right - 2.
  for (int y = 1; y < r.bottom - 1; ++y)
    ASSERT_EQ(face.AtClient(r.right - 11, y), kArrowColour) << "the drop picture fills its button, row " << y;
  EXPECT_EQ(face.AtClient(r.right - 11, 0), kBorder) << "one row of border above the picture";
}

TEST_F(ComboTest, WithNoSelectionTheFaceIsEmptyNotStale) {
  MakeCombo();
  ASSERT_GT(TextPixels(), 0);
  // The system answers -1 with CB_ERR even when it has cleared the selection, so the result is
  // read back with GetCurSel.
  Combo.SetCurSel(-1);
  Pump();
  EXPECT_EQ(Combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(TextPixels(), 0) << "the old text is gone";
  RECT r = Client();
  const WindowSnapshot face(Box());
  EXPECT_EQ(face.AtClient(30, r.bottom / 2), kGround);
  EXPECT_EQ(face.AtClient(r.right - 11, r.bottom / 2), kArrowColour);
}

TEST_F(ComboTest, TheDropListIsOwnerDrawnWithTheItemUnderTheCursorHot) {
  MakeCombo();
  PressFace();
  HWND list = platform::test::ComboDropList(Box());
  ASSERT_NE(list, nullptr);
  CListBox* box = static_cast<CListBox*>(CWnd::FromHandle(list));
  RECT item2;
  ASSERT_EQ(box->GetItemRect(2, &item2), 0);
  EXPECT_EQ(item2.bottom - item2.top, 30) << "the box's own MeasureItem sets the item height";
  // Items 30 rows high put item 2 at rows 60 to 89 and the pointer at 75, its middle.
  platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(list, POINT{40, item2.top + 15}));
  Pump();
  EXPECT_EQ(Combo.GetHotItem(), 2);
  const int midRow = 15;
  const WindowSnapshot hot(list);
  // Column 3 lies left of the text, which is looked for from column 5 on, so it shows the bare
  // fill.
  EXPECT_EQ(hot.AtClient(3, item2.top + midRow), kHotGround) << "the hot item's fill";
  EXPECT_EQ(hot.AtClient(3, midRow), kGround) << "the other items' ground";
  RECT item4;
  box->GetItemRect(4, &item4);
  EXPECT_EQ(hot.AtClient(3, item4.top + midRow), kGround);
  int textInHot = 0;
  for (int y = item2.top; y < item2.bottom; ++y)
    for (int x = 5; x < 60; ++x) textInHot += IsText(hot.AtClient(x, y));
  EXPECT_GT(textInHot, 10) << "the hot item's text";
  platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(list, POINT{40, item4.top + 15}));
  Pump();
  EXPECT_EQ(Combo.GetHotItem(), 4);
  // Needs a new snapshot, as the earlier one still holds the old picture. Moving on has to repaint
  // the item left as well as the one entered.
  EXPECT_EQ(WindowSnapshot(list).AtClient(3, item2.top + midRow), kGround)
      << "the previous hot item is drawn plain again";
}

TEST_F(ComboTest, APickNotifiesOnceAndSetCurSelNotifiesNobody) {
  MakeCombo();
  PressFace();
  HWND list = platform::test::ComboDropList(Box());
  ASSERT_NE(list, nullptr);
  RECT item;
  static_cast<CListBox*>(CWnd::FromHandle(list))->GetItemRect(3, &item);
  POINT p = platform::test::ClientPointOnScreen(list, POINT{40, item.top + 10});
  platform::test::MouseMoveTo(p);
  Pump();
  Clock.Advance(1000);
  platform::test::Click(p);
  Pump();
  EXPECT_EQ(platform::test::ComboDropList(Box()), nullptr);
  EXPECT_EQ(Combo.GetCurSel(), 3);
  EXPECT_EQ(SelChanges(), 1);
  EXPECT_EQ(Combo.GetHotItem(), 3) << "the hot item stays after the list closes";
  Combo.SetCurSel(1);
  Pump();
  // The count above already took the pick's message, so a 1 here could come only from SetCurSel.
  EXPECT_EQ(SelChanges(), 0);
}

TEST_F(ComboTest, TheFaceHoverEndsWhenThePointerLeaves) {
  MakeCombo();
  platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(Box(), POINT{30, 5}));
  Pump();
  EXPECT_TRUE(Combo.IsHover());
  // The box covers x 20 to 219 and y 20 to 43 of the host, so this point is well outside it.
  platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(Host.m_hWnd, POINT{300, 250}));
  Pump();
  EXPECT_FALSE(Combo.IsHover());
}

TEST_F(ComboTest, WithoutItsPicturesTheBoxDrawsTheSystemArrow) {
  MakeCombo();
  Combo.SetArrowImages(kArrowPng, 4242);
  Combo.Invalidate();
  Pump();
  RECT r = Client();
  const WindowSnapshot face(Box());
  // Searches the entire button, since even one pixel in the picture's colour would mean that the
  // picture that did load was drawn alone.
  int arrow = 0;
  for (int y = 1; y < r.bottom - 1; ++y)
    for (int x = r.right - 21; x < r.right - 1; ++x) arrow += face.AtClient(x, y) == kArrowColour;
  EXPECT_EQ(arrow, 0) << "one missing picture drops both";
}

}  // namespace
}  // namespace controls_test
