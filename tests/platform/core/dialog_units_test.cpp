// Conformance of dialog units: one table of base units per template font and DPI class.
// The 9-point rows give the pixel sizes a captionless 722 x 385 window was drawn for at
// each class; the 8-point rows keep 6 x 13 at 96 DPI, grown with the class.
#include "core_fixture.h"

#include "platform/display.h"

using namespace coretest;

namespace {

// This id must differ from those in the shared fixture, which registers its own templates before
// every test.
constexpr UINT kNinePointWindow = 9101;
constexpr int kCurveView = 1233;
constexpr int kConnectionLabel = 1463;

// A template of the main window's shape: 9 points, no caption, no border.
void RegisterNinePointWindow() {
  platform::DialogTemplate t;
  t.Id = kNinePointWindow;
  t.Language = 1033;
  t.Style = WS_POPUP | DS_SETFONT;
  t.Cx = 722;
  t.Cy = 385;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 9;
  // The numbers after the two styles are x, y, width and height in dialog units, so the curve view
  // spans 24 to 591 across and 21 to 143 down.
  t.Items = {
      {kCurveView, L"Static", L"", WS_VISIBLE, 0, 24, 21, 567, 122},
      {kConnectionLabel, L"Static", L"", WS_VISIBLE, 0, 672, 29, 43, 8},
  };
  platform::RegisterDialogTemplate(t);
}

// Gives the control's rectangle in the dialog's client coordinates. GetWindowRect answers in
// screen coordinates, and the two corners are mapped as two points.
RECT ChildRect(HWND dialog, int id) {
  RECT r{};
  HWND child = GetDlgItem(dialog, id);
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

class DialogUnits : public CoreTest {
 protected:
  void TearDown() override {
    // The DPI setting outlives a dialog, so it is put back here; otherwise the last row's DPI
    // would reach the following tests.
    platform::SetDpiSetting(0);
    CoreTest::TearDown();
  }
};

TEST_F(DialogUnits, TheDpiClassesSplitAt110_132_158And188) {
  // Each class is tested at its lowest DPI and at the last one below the next: 109 is still class
  // 0 and 110 is class 1.
  const std::pair<int, int> cases[] = {{96, 0},  {109, 0}, {110, 1}, {131, 1}, {132, 2},
                                       {157, 2}, {158, 3}, {187, 3}, {188, 4}, {288, 4}};
  for (auto [dpi, dpiClass] : cases) EXPECT_EQ(platform::DialogDpiClass(dpi), dpiClass) << dpi;
}

TEST_F(DialogUnits, ANinePointWindowOf722By385GetsItsBackgroundSizeAndControlPlacesAtEachClass) {
  RegisterNinePointWindow();
  struct Case {
    int Dpi;
    SIZE Client;
    RECT CurveView;
    RECT ConnectionLabel;
  };
  // The 96 DPI row fits base units of 7 by 14: 722 * 7 / 4 = 1263.5 gives 1264, and 385 * 14 / 8 =
  // 673.75 gives 674.
  const Case cases[] = {
      {96, {1264, 674}, {42, 37, 1034, 250}, {1176, 51, 1251, 65}},
      {120, {1444, 866}, {48, 47, 1182, 322}, {1344, 65, 1430, 83}},
      {144, {1805, 1059}, {60, 58, 1478, 393}, {1680, 80, 1788, 102}},
      {168, {2166, 1203}, {72, 66, 1773, 447}, {2016, 91, 2145, 116}},
      {192, {2347, 1396}, {78, 76, 1921, 518}, {2184, 105, 2324, 134}},
      // A DPI inside a class takes the class's base units.
      {100, {1264, 674}, {42, 37, 1034, 250}, {1176, 51, 1251, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dpi);
    // Set before Create, because the window and its controls get their pixel sizes when they are
    // made.
    platform::SetDpiSetting(c.Dpi);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(kNinePointWindow));
    RECT client{};
    dialog.GetClientRect(&client);
    RECT window{};
    dialog.GetWindowRect(&window);
    EXPECT_EQ(client.right, c.Client.cx);
    EXPECT_EQ(client.bottom, c.Client.cy);
    EXPECT_EQ(window.right - window.left, c.Client.cx) << "no border";
    ExpectRect(ChildRect(dialog.m_hWnd, kCurveView), c.CurveView, "curve view");
    ExpectRect(ChildRect(dialog.m_hWnd, kConnectionLabel), c.ConnectionLabel, "connection label");
    // The curve view's template rectangle as edges, 24 + 567 = 591 and 21 + 122 = 143; mapping it
    // must agree with where the control was placed.
    RECT mapped{24, 21, 591, 143};
    dialog.MapDialogRect(&mapped);
    ExpectRect(mapped, c.CurveView, "MapDialogRect");
    dialog.DestroyWindow();
  }
}

TEST_F(DialogUnits, AnEightPointDialogOf280By150Keeps420By244AtClass0AndGrowsWithTheClass) {
  struct Case {
    int Dpi;
    SIZE Client;
    SIZE BaseUnits;
  };
  // Sizes grow from the class 0 result, not from the rounded base units. At 120 DPI, 420 * 1.25 =
  // 525 and 244 * 1.25 = 305, while a base width of 8 would give 280 * 8 / 4 = 560. The base units
  // are rounded on their own: 6 * 1.25 = 7.5 gives 8.
  const Case cases[] = {
      {96, {420, 244}, {6, 13}},   {120, {525, 305}, {8, 16}},  {144, {630, 366}, {9, 20}},
      {168, {735, 427}, {11, 23}}, {192, {840, 488}, {12, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dpi);
    platform::SetDpiSetting(c.Dpi);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(kPlainDialog));
    RECT client{};
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right, c.Client.cx);
    EXPECT_EQ(client.bottom, c.Client.cy);
    dialog.DestroyWindow();
    // The width is in the low word and the height in the high word. The call takes no window, so
    // it can follow the dialog's destruction.
    LONG base = GetDialogBaseUnits();
    EXPECT_EQ(LOWORD(base), c.BaseUnits.cx);
    EXPECT_EQ(HIWORD(base), c.BaseUnits.cy);
  }
}

}  // namespace
