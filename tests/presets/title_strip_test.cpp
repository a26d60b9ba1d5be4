// The two device preset slot dialogs and the rename dialog say what they are in their title strip,
// as the file and setup dialogs do, at DPI classes 0 and 4 in both languages: the title ("Load
// Sound From Device", "Save Sound To Device", the output's label) is painted whole inside the
// strip, above the ground's line that ends it; and the two slot dialogs place their slot combo
// and name box in one column, the same in both, so that only the title tells them apart. The
// source dialog shows its title too, and the load dialog's read-only name stands on its box's
// white.
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/paint_dc.h"
#include "presets/importmodedsp.h"
#include "presets/inputaudiosource.h"
#include "presets/savechannelname.h"
#include "presets/savemodetodsp.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace presets_test {
namespace {

constexpr UINT kLoadTitleString = 199;
constexpr UINT kSaveTitleString = 200;
constexpr UINT kSourceTitleString = 165;

// Runs the dialog modal and `look` in its loop once it is painted; then ends it.
void Look(CDialog& dlg, const std::function<void(HWND)>& look) {
  platform::test::PostToUiThread([&] {
    ::UpdateWindow(dlg.m_hWnd);
    platform::PumpPending();
    look(dlg.m_hWnd);
    ::PostMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  dlg.DoModal();
}

RECT ClientRectOf(HWND dialog, int id) {
  RECT r = platform::test::WindowRect(::GetDlgItem(dialog, id));
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// What is wrong with the dialog's title, or empty: the label shows another text, is narrower than
// its text, or its text is not painted (grey marks brighter than the ground) inside the strip,
// whose end is the ground's accent line (bluish) in the middle of the dialog.
std::string TitleFault(HWND dialog, const CString& expected) {
  HWND title = ::GetDlgItem(dialog, kStripTitleId);
  if (title == nullptr || !::IsWindowVisible(title)) return "no title shown";
  if (platform::test::WindowText(title) != expected) return "another text";
  HDC dc = ::GetDC(title);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(title, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, expected.GetString(), expected.GetLength(), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(title, dc);
  const RECT label = ClientRectOf(dialog, kStripTitleId);
  if (size.cx > label.right - label.left) return "text wider than its label";
  const platform::test::WindowSnapshot shown(dialog);
  if (shown.Empty()) return "not painted";
  const int w = shown.Width(), h = shown.Height();
  const auto at = [&](int x, int y) { return shown.Argb(x, y); };
  const auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
  int stripEnd = -1;
  for (int y = 0; y < h && stripEnd < 0; ++y)
    if (channel(at(w / 2, y), 0) > channel(at(w / 2, y), 16) + 40) stripEnd = y;
  if (stripEnd <= 0) return "no strip";
  int marks = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = at(x, y);
      const bool grey = channel(p, 16) > 110 && std::abs(channel(p, 16) - channel(p, 0)) < 20;
      const bool inLabel = x >= label.left && x < label.right && y >= label.top && y < label.bottom;
      if (!grey || !inLabel) continue;
      if (y >= stripEnd)
        return "text at row " + std::to_string(y) + ", below the strip's end at " + std::to_string(stripEnd);
      ++marks;
    }
  }
  return marks > 10 ? "" : "no text painted";
}

CString StringOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

using TitleStrip = PresetsTest;

TEST_F(TitleStrip, TheSlotDialogsAndTheRenameDialogShowTheirTitlesInTheStrip) {
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      platform::SetDpiSetting(dpi);
      ScreenDpiX = dpi;
      SetThreadUILanguage(language);
      const ModeNameRows names{};
      std::string load, save, rename;
      CImportModeDsp loadDialog(1, names);
      Look(loadDialog, [&](HWND d) { load = TitleFault(d, StringOf(kLoadTitleString)); });
      CSaveModeToDsp saveDialog(1, names);
      Look(saveDialog, [&](HWND d) { save = TitleFault(d, StringOf(kSaveTitleString)); });
      const char stored[20] = "Centre";
      CSaveChannelName renameDialog(2, stored);
      Look(renameDialog, [&](HWND d) { rename = TitleFault(d, L"CH3"); });
      EXPECT_EQ(load, "");
      EXPECT_EQ(save, "");
      EXPECT_EQ(rename, "");
    }
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
}

TEST_F(TitleStrip, TheSourceDialogShowsItsTitleInTheStrip) {
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      platform::SetDpiSetting(dpi);
      ScreenDpiX = dpi;
      SetThreadUILanguage(language);
      std::string source = "not opened";
      CInputAudioSource sourceDialog(0);
      Look(sourceDialog, [&](HWND d) { source = TitleFault(d, StringOf(kSourceTitleString)); });
      EXPECT_EQ(source, "");
    }
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
}

// The load dialog shows the slot's name read-only: the ground behind its text, where the text's
// cell starts, is the box's white, as at the box's empty right end.
TEST_F(TitleStrip, TheLoadDialogsReadOnlyNameStandsOnItsBoxsWhite) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    platform::SetDpiSetting(dpi);
    ScreenDpiX = dpi;
    ModeNameRows names{};
    const char stored[] = "Mode 1";
    std::copy(stored, stored + 6, names[1].begin());
    std::uint32_t underText = 0, emptyEnd = 0;
    CImportModeDsp loadDialog(1, names);
    Look(loadDialog, [&](HWND d) {
      ASSERT_EQ(platform::test::WindowText(::GetDlgItem(d, kNameEditId)), L"Mode 1");
      const platform::test::WindowSnapshot shown(d);
      ASSERT_FALSE(shown.Empty());
      HWND box = ::GetDlgItem(d, kNameEditId);
      RECT client{};
      ::GetClientRect(box, &client);
      POINT origin{0, 0};
      ::MapWindowPoints(box, d, &origin, 1);
      // Inside the frame, at the text's first column (frame and margin) and its cell's top row
      // (above every glyph), and at the same row's end.
      underText = shown.Argb(origin.x + 3, origin.y + 2);
      emptyEnd = shown.Argb(origin.x + client.right - 3, origin.y + 2);
    });
    EXPECT_EQ(underText & 0xFFFFFF, emptyEnd & 0xFFFFFF);
    EXPECT_EQ(emptyEnd & 0xFFFFFF, 0xFFFFFFu) << "the box is white";
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
}

struct Column {
  RECT Combo;
  RECT Name;
};

TEST_F(TitleStrip, TheSlotComboAndTheNameBoxStandInOneColumnTheSameInBothSlotDialogs) {
  for (const int dpi : {96, 120, 144, 168, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    platform::SetDpiSetting(dpi);
    ScreenDpiX = dpi;
    const ModeNameRows names{};
    const auto columnOf = [](CDialog& dlg) {
      Column column{};
      Look(dlg, [&](HWND d) {
        column = Column{ClientRectOf(d, kSlotComboId), ClientRectOf(d, kNameEditId)};
      });
      return column;
    };
    CImportModeDsp loadDialog(1, names);
    CSaveModeToDsp saveDialog(1, names);
    const Column load = columnOf(loadDialog);
    const Column save = columnOf(saveDialog);
    for (const Column& c : {load, save}) {
      EXPECT_EQ(c.Combo.left, c.Name.left);
      EXPECT_EQ(c.Combo.right, c.Name.right);
    }
    EXPECT_EQ(load.Combo.left, save.Combo.left);
    EXPECT_EQ(load.Combo.right, save.Combo.right);
    EXPECT_EQ(load.Combo.top, save.Combo.top);
    EXPECT_EQ(load.Name.top, save.Name.top);
  }
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
}

}  // namespace
}  // namespace presets_test
