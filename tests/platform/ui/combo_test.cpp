// The drop-down list combo box: items, silent SetCurSel, user changes by list, keys and
// wheel, owner-drawn items and the field height.
#include "platform/combobox.h"
#include "platform/sys_colors.h"

#include "ui_fixture.h"

namespace ui_test {
namespace {

// Exercises a drop-down list box through its methods, the mouse, the keys and the wheel, and
// checks its selection, its list and the number of CBN_SELCHANGE notifications. MakeCombo fills
// the box with four items; the dropped list is a window of its own, which ComboDropList returns
// while it is open and null otherwise. Tests empty the log after the setup, so the counts cover
// the user's act alone. MeasuringCombo and FaceCombo are attached to a box that already exists and
// are detached before they go out of scope.
class ComboTest : public UiTest {
 protected:
  // The items get the indices 0 to 3, on which the tests' expected selections rest.
  HWND MakeCombo(DWORD style = CBS_DROPDOWNLIST, int id = 1056) {
    HWND combo = Make(WC_COMBOBOXW, L"", style | WS_TABSTOP, id, 20, 20, 150, 120);
    for (const wchar_t* item : {L"12dB/Oct", L"18dB/Oct", L"24dB/Oct", L"OFF"}) Combo(combo)->AddString(item);
    return combo;
  }
  static CComboBox* Combo(HWND hwnd) { return static_cast<CComboBox*>(CWnd::FromHandle(hwnd)); }
  // Other notifications of the box, such as those for dropping and closing the list, are not
  // counted.
  static int SelChanges(const std::vector<Event>& events) {
    int n = 0;
    for (const Event& e : Only(events, WM_COMMAND)) n += e.Code == CBN_SELCHANGE;
    return n;
  }
  // Clicks item `index` of the dropped list.
  void PickFromList(HWND combo, int index) {
    // The list must already be open. A failed ASSERT returns from this helper only, not from the
    // test that called it.
    HWND list = platform::test::ComboDropList(combo);
    ASSERT_NE(list, nullptr);
    CListBox* box = static_cast<CListBox*>(CWnd::FromHandle(list));
    RECT item;
    ASSERT_EQ(box->GetItemRect(index, &item), 0);
    // The item's rectangle is in the list's coordinates, so the point is converted through the
    // list window, not through the box. The offset (5, 3) lands just inside the row.
    POINT p = platform::test::ClientPointOnScreen(list, POINT{item.left + 5, item.top + 3});
    platform::test::MouseMoveTo(p);
    platform::test::Click(p);
    Pump();
  }
};

TEST_F(ComboTest, SetCurSelSendsNothingAndAMissingIndexLeavesNoSelection) {
  HWND combo = MakeCombo();
  TakeEvents();
  // The cases run in order on one box. Index 8 follows a valid selection of 0, so the -1 after it
  // shows that the selection was cleared, not kept. Index -1 clears it too and also returns
  // CB_ERR.
  struct Case {
    int Index;
    int Result;
    int After;
  } cases[] = {
      {2, 2, 2}, {0, 0, 0}, {8, static_cast<int>(CB_ERR), -1}, {-1, static_cast<int>(CB_ERR), -1}, {3, 3, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(Combo(combo)->SetCurSel(c.Index), c.Result) << c.Index;
    EXPECT_EQ(Combo(combo)->GetCurSel(), c.After) << c.Index;
  }
  EXPECT_EQ(SelChanges(TakeEvents()), 0);
  EXPECT_EQ(Combo(combo)->GetCount(), 4);
  CString text;
  Combo(combo)->GetLBText(2, text);
  EXPECT_EQ(text, L"24dB/Oct");
  // The string still holds "24dB/Oct" from the call before, so finding it empty proves that a
  // missing index clears it.
  Combo(combo)->GetLBText(9, text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ComboTest, PickingFromTheDropListNotifiesOnlyAChange) {
  HWND combo = MakeCombo();
  Combo(combo)->SetCurSel(0);
  TakeEvents();
  ClickAt(combo, 20, 5);
  ASSERT_NE(platform::test::ComboDropList(combo), nullptr) << "a click drops the list";
  EXPECT_EQ(GetFocus(), combo);
  PickFromList(combo, 2);
  EXPECT_EQ(platform::test::ComboDropList(combo), nullptr) << "a pick closes the list";
  EXPECT_EQ(Combo(combo)->GetCurSel(), 2);
  // The selection went from 0 to 2 in one pick, which makes one notification.
  EXPECT_EQ(SelChanges(TakeEvents()), 1);
  Clock.Advance(1000);
  ClickAt(combo, 20, 5);
  PickFromList(combo, 2);
  EXPECT_EQ(SelChanges(TakeEvents()), 0) << "the item already selected is no change";
}

TEST_F(ComboTest, APressOutsideTheListClosesItWithoutAChange) {
  HWND combo = MakeCombo();
  Combo(combo)->SetCurSel(1);
  ClickAt(combo, 20, 5);
  ASSERT_NE(platform::test::ComboDropList(combo), nullptr);
  Clock.Advance(1000);
  // This point of the host is clear of the box, which spans 20 to 170 across.
  ClickAt(Host, 400, 280);
  EXPECT_EQ(platform::test::ComboDropList(combo), nullptr);
  EXPECT_EQ(Combo(combo)->GetCurSel(), 1);
  // The log was not emptied after SetCurSel(1), so this also covers that call, the drop and the
  // close.
  EXPECT_EQ(SelChanges(TakeEvents()), 0);
}

TEST_F(ComboTest, KeysAndWheelOnTheFocusedClosedBoxChangeTheSelection) {
  HWND combo = MakeCombo();
  Combo(combo)->SetCurSel(1);
  SetFocus(combo);
  TakeEvents();
  // Each case starts where the last one ended: from 1 the selection goes to 2, 1, 3, 3, 0, 1, 0
  // and 2. One wheel notch is 120, so -240 moves two items but still notifies once, and a key that
  // cannot move further notifies nothing.
  struct Case {
    const char* Name;
    std::function<void()> Act;
    int Want;
    int Changes;
  } cases[] = {
      {"down", [] { Press(VK_DOWN); }, 2, 1},
      {"up", [] { Press(VK_UP); }, 1, 1},
      {"end", [] { Press(VK_END); }, 3, 1},
      {"down at the end", [] { Press(VK_DOWN); }, 3, 0},
      {"home", [] { Press(VK_HOME); }, 0, 1},
      {"wheel towards the user", [] { platform::test::Wheel(-120); }, 1, 1},
      {"wheel away", [] { platform::test::Wheel(120); }, 0, 1},
      {"two notches", [] { platform::test::Wheel(-240); }, 2, 1},
  };
  for (const Case& c : cases) {
    c.Act();
    Pump();
    EXPECT_EQ(Combo(combo)->GetCurSel(), c.Want) << c.Name;
    EXPECT_EQ(SelChanges(TakeEvents()), c.Changes) << c.Name;
  }
}

TEST_F(ComboTest, EnterPicksTheHighlightedItemOfTheDroppedList) {
  HWND combo = MakeCombo();
  Combo(combo)->SetCurSel(0);
  SetFocus(combo);
  Press(VK_F4);
  ASSERT_NE(platform::test::ComboDropList(combo), nullptr);
  Press(VK_DOWN);
  Press(VK_DOWN);
  // Emptied after the arrow keys, so the single change counted below belongs to Enter.
  TakeEvents();
  Press(VK_RETURN);
  EXPECT_EQ(platform::test::ComboDropList(combo), nullptr);
  EXPECT_EQ(Combo(combo)->GetCurSel(), 2);
  EXPECT_EQ(SelChanges(TakeEvents()), 1);
}

// A box class that measures its own items, attached after the box was created, as a
// dialog's data exchange attaches it.
class MeasuringCombo : public CComboBox {
 public:
  int Asked = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++Asked;
    // The item number is unsigned and is -1 for the field, hence the cast. The field gets 26 and
    // the items 30, two values that tell the measures apart.
    mis->itemHeight = static_cast<int>(mis->itemID) < 0 ? 26 : 30;
  }
};

TEST_F(ComboTest, AnOwnerDrawnBoxAsksAgainAfterSubclassingWhenItsListFirstDrops) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 1286);
  int createdItemHeight = Combo(combo)->GetItemHeight(0);
  // If the items were 30 high already, the check for 30 after the drop would prove nothing.
  ASSERT_NE(createdItemHeight, 30);
  CWnd parent;  // reflects WM_MEASUREITEM to the box's object, as a dialog does
  ASSERT_TRUE(parent.SubclassWindow(Host));
  MeasuringCombo box;
  ASSERT_TRUE(box.SubclassWindow(combo));
  EXPECT_EQ(box.Asked, 0) << "attaching alone asks nothing";
  Combo(combo)->SetCurSel(0);
  ClickAt(combo, 20, 5);
  HWND list = platform::test::ComboDropList(combo);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(box.Asked, 2) << "field and items, once";
  EXPECT_EQ(Combo(combo)->GetItemHeight(0), 30);
  RECT item;
  ASSERT_EQ(static_cast<CListBox*>(CWnd::FromHandle(list))->GetItemRect(1, &item), 0);
  EXPECT_EQ(item.bottom - item.top, 30) << "the list is laid out with the measured height";
  RECT rect = platform::test::WindowRect(combo);
  EXPECT_EQ(rect.bottom - rect.top, 32) << "field 26 + 6";
  Clock.Advance(1000);
  // This click closes the open list and the next one drops it again, so the count below covers a
  // second drop.
  ClickAt(combo, 20, 5);
  Clock.Advance(1000);
  ClickAt(combo, 20, 5);
  EXPECT_EQ(box.Asked, 2) << "later drops ask nothing";
  // Both objects are locals attached to windows made elsewhere, so they let go of them before they
  // are destroyed.
  box.UnsubclassWindow();
  parent.UnsubclassWindow();
}

TEST_F(ComboTest, SettingAHeightAfterSubclassingMeasuresTheOtherAndKeepsTheOneSet) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 1286);
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(Host));
  MeasuringCombo box;
  ASSERT_TRUE(box.SubclassWindow(combo));
  // Index -1 means the field. The call itself sets off the outstanding measure of both heights:
  // the items take 30, while the field keeps 18 in place of the measured 26.
  box.SetItemHeight(-1, 18);
  EXPECT_EQ(box.Asked, 2);
  EXPECT_EQ(box.GetItemHeight(-1), 18);
  EXPECT_EQ(box.GetItemHeight(0), 30);
  box.SetCurSel(0);
  ClickAt(combo, 20, 5);
  EXPECT_EQ(box.Asked, 2);
  EXPECT_EQ(box.GetItemHeight(-1), 18) << "a later measure does not undo a set height";
  box.UnsubclassWindow();
  parent.UnsubclassWindow();
}

TEST_F(ComboTest, OwnerDrawnItemsAreMeasuredWhenCreatedAndDrawnByTheParent) {
  int measuredField = 0;
  int measuredItems = 0;
  // Must be set before the box is made, because the measure requests arrive during its creation.
  // One asks for the field, with a negative item number, and one for the items.
  HostHook() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_MEASUREITEM) return false;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    EXPECT_EQ(mis->CtlType, ODT_COMBOBOX);
    (static_cast<int>(mis->itemID) < 0 ? measuredField : measuredItems) += 1;
    mis->itemHeight = 30;
    *result = TRUE;
    return true;
  };
  HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 1286);
  EXPECT_EQ(measuredField, 1);
  EXPECT_EQ(measuredItems, 1);
  RECT rect = platform::test::WindowRect(combo);
  EXPECT_EQ(rect.bottom - rect.top, 36) << "field 30 + 6";
  // Changes the field only: the box shrinks to 23 + 6 = 29 while the items stay at 30.
  Combo(combo)->SetItemHeight(-1, 23);
  rect = platform::test::WindowRect(combo);
  EXPECT_EQ(rect.bottom - rect.top, 29);
  EXPECT_EQ(Combo(combo)->GetItemHeight(-1), 23);
  EXPECT_EQ(Combo(combo)->GetItemHeight(0), 30);

  TakeEvents();
  Combo(combo)->SetCurSel(1);
  // There is no pump after SetCurSel, so the field's draw request must have been sent within the
  // call.
  auto fieldDraws = Only(TakeEvents(), WM_DRAWITEM);
  ASSERT_FALSE(fieldDraws.empty());
  EXPECT_TRUE(fieldDraws.back().Code & ODS_COMBOBOXEDIT);
  EXPECT_EQ(fieldDraws.back().Pos, 1);
  EXPECT_EQ(fieldDraws.back().From, combo);

  ClickAt(combo, 20, 5);
  auto events = TakeEvents();
  bool askedListColours = false;
  for (const Event& e : events) askedListColours |= e.Message == WM_CTLCOLORLISTBOX;
  EXPECT_TRUE(askedListColours);
  std::vector<int> drawn;
  bool selectedDrawnSelected = false;
  for (const Event& e : Only(events, WM_DRAWITEM)) {
    // ODS_COMBOBOXEDIT marks a draw of the field; skipping those leaves the rows of the list.
    if (e.Code & ODS_COMBOBOXEDIT) continue;
    drawn.push_back(e.Pos);
    if (e.Pos == 1) selectedDrawnSelected = (e.Code & ODS_SELECTED) != 0;
  }
  // The exact comparison asks for each row once, from top to bottom; a row drawn twice would fail.
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(selectedDrawnSelected);
}

// A skinned box as the program's is: it marks its face pressed between the button's down
// and up, which it sees both.
class FaceCombo : public CComboBox {
 public:
  int Downs = 0;
  int Ups = 0;

 protected:
  // Counts, then passes the press on to the base class, which does the dropping; the release below
  // works the same way.
  afx_msg void OnLButtonDown(UINT flags, CPoint point) {
    ++Downs;
    CComboBox::OnLButtonDown(flags, point);
  }
  afx_msg void OnLButtonUp(UINT flags, CPoint point) {
    ++Ups;
    CComboBox::OnLButtonUp(flags, point);
  }
  DECLARE_MESSAGE_MAP()
};

// The handlers are not virtual, so these entries are what routes the two messages to them.
BEGIN_MESSAGE_MAP(FaceCombo, CComboBox)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

TEST_F(ComboTest, ThePressThatDropsTheListIsReleasedOnTheBoxOrDraggedOntoAnItem) {
  HWND combo = MakeCombo();
  FaceCombo face;
  face.SubclassWindow(combo);
  Combo(combo)->SetCurSel(0);
  TakeEvents();
  ClickAt(combo, 20, 5);
  EXPECT_EQ(face.Downs, 1);
  EXPECT_EQ(face.Ups, 1) << "the box sees the release of its own press";
  ASSERT_NE(platform::test::ComboDropList(combo), nullptr) << "released on the box, the list stays down";
  Clock.Advance(1000);
  ClickAt(combo, 20, 5);
  EXPECT_EQ(platform::test::ComboDropList(combo), nullptr) << "a second press on the box closes it";
  // Keeps the drag's press from being paired with the click that closed the list.
  Clock.Advance(1000);

  // Press, drag onto the third item, release: that item is picked.
  platform::test::MouseDown(platform::test::ClientPointOnScreen(combo, POINT{20, 5}));
  Pump();
  HWND list = platform::test::ComboDropList(combo);
  ASSERT_NE(list, nullptr);
  RECT item;
  static_cast<CListBox*>(CWnd::FromHandle(list))->GetItemRect(2, &item);
  POINT over = platform::test::ClientPointOnScreen(list, POINT{item.left + 5, item.top + 3});
  platform::test::MouseMoveTo(over);
  platform::test::MouseUp(over);
  Pump();
  EXPECT_EQ(platform::test::ComboDropList(combo), nullptr);
  EXPECT_EQ(Combo(combo)->GetCurSel(), 2);
  EXPECT_EQ(SelChanges(TakeEvents()), 1);
  // Three presses, three releases: the click that dropped the list, the one that closed it, and
  // the drag, whose release the box sees although the pointer was over the list.
  EXPECT_EQ(face.Ups, 3);
  face.UnsubclassWindow();
}

TEST_F(ComboTest, SnapshotOfComboBoxes) {
  HWND closed = MakeCombo();
  Combo(closed)->SetCurSel(2);
  HWND open = Make(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST, 1055, 200, 20, 150, 120);
  for (const wchar_t* item : {L"Butterworth", L"Bessel", L"巴特沃斯", L"贝塞尔"})
    Combo(open)->AddString(item);
  Combo(open)->SetCurSel(1);
  Snapshot(Host, "combobox");
  RECT box;
  GetClientRect(closed, &box);
  const COLORREF face = RGB(225, 225, 225);
  // Leaves out the frame and the 20 columns at the right that hold the arrow, so the ink measured
  // is the text's.
  RECT text = WindowPixels(closed).InkBounds(RECT{2, 2, box.right - 20, box.bottom - 2}, face);
  EXPECT_GT(text.right - text.left, 30) << "the selected item's text";
  RECT arrow = WindowPixels(closed).Bounds(RECT{box.right - 20, 0, box.right, box.bottom}, RGB(96, 96, 96));
  EXPECT_GT(arrow.right - arrow.left, 4) << "the drop arrow";

  ClickAt(open, 20, 5);
  HWND list = platform::test::ComboDropList(open);
  ASSERT_NE(list, nullptr);
  Snapshot(list, "combobox_list");
  WindowPixels rows(list);
  RECT lit = rows.Bounds(RECT{0, 0, rows.Width(), rows.Height()}, GetSysColor(COLOR_HIGHLIGHT));
  // Takes off a one-pixel border at the top and bottom and shares the rest among four rows. A list
  // 66 high gives rows of 16, with the second starting at 17.
  int itemHeight = (rows.Height() - 2) / 4;
  EXPECT_NEAR(lit.top, 1 + itemHeight, 2) << "the selected second item is highlighted";
  EXPECT_NEAR(lit.bottom - lit.top, itemHeight, 2);
  // Item 1 is left out because its ground is the highlight colour, so measuring ink against the
  // window colour would take in the whole row.
  for (int item : {0, 2, 3}) {
    RECT row{2, 1 + item * itemHeight, rows.Width() - 2, 1 + (item + 1) * itemHeight};
    EXPECT_GT(rows.InkBounds(row, GetSysColor(COLOR_WINDOW)).right, 20) << "item " << item << " has its text";
  }
}

}  // namespace
}  // namespace ui_test
