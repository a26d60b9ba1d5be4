// The filter dialog's skin at DPI classes 0 and 4, in English and Chinese: its controls sized by
// class, its combo boxes filled and showing the selected output, every slope item's text ("OFF"
// as much as "12dB/Oct") starting at one margin, its title in the strip, and its colours by kind
// of control (white captions, grey labels, blue on black in the cut-off boxes, the Cancel face).
// With VELTRA_SHOTS_DIR set, each dialog is also saved there as a PNG to look at.
#include "channels/dialogfiltersetup.h"
#include "controls/mycombobox.h"
#include "link/link_reset.h"
#include "model/model.h"
#include "platform/dc.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/thread_language.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCancel = 2;
constexpr COLORREF kWhite = RGB(254, 254, 254);
constexpr COLORREF kGrey = RGB(153, 153, 153);
constexpr COLORREF kTitleGrey = RGB(179, 179, 179);
// The title: the caption of the main window's button that opens the dialog.
constexpr UINT kTitleString = 173;
constexpr COLORREF kBlue = RGB(0, 183, 238);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Runs the script once the dialog has been painted.
class ShownDialog : public CDialogFilterSetup {
 public:
  static constexpr UINT_PTR kScriptTimer = 77;
  std::function<void(HWND)> Script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CDialogFilterSetup::OnInitDialog();
    SetTimer(kScriptTimer, 100, nullptr);
    return result;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kScriptTimer) return;
    KillTimer(kScriptTimer);
    Script(m_hWnd);
    EndDialog(IDCANCEL);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShownDialog, CDialogFilterSetup)
ON_WM_TIMER()
END_MESSAGE_MAP()

// Text is smoothed: its pixels count when they are near its colour.
bool Near(COLORREF a, COLORREF b) {
  const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) <= 40 && d(GetGValue(a), GetGValue(b)) <= 40 &&
         d(GetBValue(a), GetBValue(b)) <= 40;
}

int CountColour(HWND top, HWND control, COLORREF colour) {
  const platform::test::WindowSnapshot shown(top);
  if (shown.Empty()) return -1;
  RECT r;
  GetClientRect(control, &r);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += Near(shown.AtClient(control, x, y), colour);
  return n;
}

SIZE SizeOf(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return SIZE{r.right, r.bottom};
}

CString ComboText(HWND combo, int item) {
  wchar_t text[64] = {};
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return CString(text);
}

// The first column of a drop-list item's drawing in which its (white) text shows.
int FirstTextColumn(HWND comboBox, int item) {
  auto* combo = dynamic_cast<CMyComboBox*>(CWnd::FromHandlePermanent(comboBox));
  if (combo == nullptr) return -1;
  const SIZE size = SizeOf(comboBox);
  CClientDC screen(combo);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap target;
  target.CreateCompatibleBitmap(&screen, size.cx, size.cy);
  CBitmap* old = dc.SelectObject(&target);
  combo->DrawListItem(0, RECT{0, 0, size.cx, size.cy}, &dc, static_cast<UINT>(item));
  int first = -1;
  for (int x = 0; x < size.cx && first < 0; ++x)
    for (int y = 0; y < size.cy && first < 0; ++y)
      if (GetRValue(dc.GetPixel(x, y)) > 150) first = x;
  dc.SelectObject(old);
  return first;
}

struct Case {
  int Dpi;
  LANGID Language;
  SIZE Cancel;
  SIZE Edit;
  const wchar_t* Bessel;
  const wchar_t* Off;
};

class FilterDialogSkin : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ResetLinkToLoadState();
    platform::test::SetUiThread();
    platform::SetDpiSetting(GetParam().Dpi);
    ScreenDpiX = GetParam().Dpi;
    SetThreadUILanguage(GetParam().Language);
  }
  void TearDown() override {
    SetThreadUILanguage(0);
    platform::SetDpiSetting(96);
    ScreenDpiX = 0;
    ResetLinkToLoadState();
  }
};

TEST_P(FilterDialogSkin, SizesItsControlsByClassFillsItsListsAndColoursEachKind) {
  const Case& c = GetParam();
  Model.HighPassTypes[0] = 1;
  Model.HighPassFreqs[0] = 150;
  Model.LowPassSlopes[0] = 7;
  ShownDialog dialog;
  bool ran = false;
  dialog.Script = [&](HWND d) {
    ran = true;
    EXPECT_EQ(SizeOf(::GetDlgItem(d, kCancel)).cx, c.Cancel.cx);
    EXPECT_EQ(SizeOf(::GetDlgItem(d, kCancel)).cy, c.Cancel.cy);
    EXPECT_EQ(SizeOf(::GetDlgItem(d, kLowCutEditId)).cx, c.Edit.cx);
    EXPECT_EQ(SizeOf(::GetDlgItem(d, kLowCutEditId)).cy, c.Edit.cy);
    HWND type = ::GetDlgItem(d, kHighPassTypeComboId);
    EXPECT_EQ(::SendMessageW(type, CB_GETCURSEL, 0, 0), 1) << "the selected output's type";
    EXPECT_EQ(ComboText(type, 1), c.Bessel);
    HWND slope = ::GetDlgItem(d, kLowPassSlopeComboId);
    EXPECT_EQ(::SendMessageW(slope, CB_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(ComboText(slope, 7), c.Off);
    // The glyphs' own side bearings move a text's first column by a pixel or two; a blank by more.
    EXPECT_GE(FirstTextColumn(slope, 0), 0);
    for (int item = 1; item < 8; ++item)
      EXPECT_NEAR(FirstTextColumn(slope, item), FirstTextColumn(slope, 0), ScaleDpi(2))
          << "slope item " << item;
    HWND title = ::GetDlgItem(d, kStripTitleId);
    CString titleText;
    titleText.LoadString(kTitleString);
    EXPECT_TRUE(platform::test::Visible(title));
    EXPECT_EQ(platform::test::WindowText(title), titleText);
    EXPECT_GT(CountColour(d, title, kTitleGrey), 0) << "the title's text";
    EXPECT_LT(platform::test::WindowRect(title).bottom,
              platform::test::WindowRect(::GetDlgItem(d, kFilterHighPassCaptionId)).top)
        << "the title stands above the captions";
    EXPECT_EQ(platform::test::WindowText(::GetDlgItem(d, kLowCutEditId)), L"150");
    EXPECT_GT(CountColour(d, ::GetDlgItem(d, kFilterHighPassCaptionId), kWhite), 0) << "the caption's text";
    EXPECT_GT(CountColour(d, ::GetDlgItem(d, kFilterLabelIds[0]), kGrey), 0) << "a label's text";
    EXPECT_EQ(CountColour(d, ::GetDlgItem(d, kFilterLabelIds[0]), kWhite), 0) << "labels are grey, not white";
    EXPECT_GT(CountColour(d, ::GetDlgItem(d, kLowCutEditId), kBlue), 0) << "the cut-off's digits";
    EXPECT_GT(CountColour(d, ::GetDlgItem(d, kLowCutEditId), kBlack), 0) << "the cut-off's ground";
    if (const char* dir = std::getenv("VELTRA_SHOTS_DIR")) {
      const std::string path = std::string(dir) + "/filter-dialog-" + std::to_string(c.Dpi) + "dpi-" +
                               (c.Language == 2052 ? "zh" : "en") + ".png";
      EXPECT_TRUE(platform::SaveWindowPng(d, path.c_str()));
    }
  };
  dialog.DoModal();
  EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(ClassesAndLanguages, FilterDialogSkin,
                         ::testing::Values(Case{96, 1033, {42, 22}, {70, 16}, L"Bessel", L"OFF"},
                                           Case{96, 2052, {42, 22}, {70, 16}, L"贝塞尔", L"关"},
                                           Case{192, 1033, {78, 40}, {140, 32}, L"Bessel", L"OFF"},
                                           Case{192, 2052, {78, 40}, {140, 32}, L"贝塞尔", L"关"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.Dpi) + "Dpi" +
                                  (info.param.Language == 2052 ? "Chinese" : "English");
                         });

}  // namespace
