// What the main window shows stays readable where it once was not, in both languages: the source
// combo's caption stands clear of every other control for each device model at every DPI class;
// every item of the combo boxes fits its face in a readable font with a margin before the drop
// button, and their drop lists grow with the class and start every item at one margin; in
// graphic EQ mode the disabled frequency and Q boxes show dim text on the window's ground.
#include "controls/mycombobox.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

constexpr int kDpis[] = {96, 192};
constexpr int kEveryClassDpi[] = {96, 120, 144, 168, 192};
// Six, twelve (and the models that take the twelve-output pictures), ten outputs.
constexpr int kModels[] = {0, 2, 3};
constexpr LANGID kLanguages[] = {kEnglish, kChinese};

// The window's ground and the dim text colour, as 0xRRGGBB channels.
constexpr int kGround[3] = {45, 45, 48};
constexpr int kDimText = 179;

int Channel(std::uint32_t argb, int i) {
  return static_cast<int>((argb >> (16 - 8 * i)) & 0xFF);
}

// The main window at a DPI and language, without a device, laid out for a device model; the
// script runs once the window is up.
void WithMainWindow(int dpi, LANGID language, const std::function<void(ScriptedMainWindow&)>& script,
                    int model = 0) {
  Model.ModelCode = static_cast<DeviceModel>(model);
  platform::SetDpiSetting(dpi);
  UiLanguageId = language;
  SetThreadUILanguage(language);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  dlg.Script = [&] {
    script(dlg);
    return true;
  };
  dlg.DoModal();
  platform::SetDpiSetting(0);
  EXPECT_FALSE(dlg.TimedOut);
}

// What is wrong with the colours of a disabled box as painted, or empty: every pixel lies between
// the ground and the dim text (the text's edges blend the two), and text is there.
std::string DisabledBoxFault(HWND box) {
  const platform::test::WindowSnapshot shown(box);
  if (shown.Empty()) return "not painted";
  bool text = false;
  for (const std::uint32_t p : shown.Pixels()) {
    for (int i = 0; i < 3; ++i) {
      const int c = Channel(p, i);
      if (c < kGround[i] - 1 || c > kDimText + 1) {
        return "a pixel of colour " + std::to_string(p & 0xFFFFFF) + ", out of ground and dim text";
      }
      text = text || c > (kGround[i] + kDimText) / 2;
    }
  }
  return text ? "" : "no text";
}

CRect ClientRectOf(CWnd& dlg, HWND control) {
  CRect r;
  ::GetWindowRect(control, &r);
  dlg.ScreenToClient(&r);
  return r;
}

// Where a left-aligned label's text stands, in the window's client pixels.
CRect TextRectOf(CWnd& dlg, HWND label) {
  const CRect box = ClientRectOf(dlg, label);
  const SIZE size = TextSize(label, platform::test::WindowText(label));
  return CRect(box.left, box.top, box.left + size.cx, box.top + std::min<LONG>(size.cy, box.Height()));
}

// What is wrong with a label's place, or empty: its text is cut by its box, or it lies under
// another visible control of the window.
std::string LabelPlaceFault(CWnd& dlg, int id) {
  HWND label = platform::test::FindChild(dlg, id);
  if (label == nullptr || !::IsWindowVisible(label)) return "not shown";
  const CRect text = TextRectOf(dlg, label);
  const CRect box = ClientRectOf(dlg, label);
  if (text.Width() <= 0) return "no text";
  if (text.right > box.right)
    return "text to " + std::to_string(text.right) + " cut at " + std::to_string(box.right);
  for (HWND other = ::GetWindow(dlg.m_hWnd, GW_CHILD); other != nullptr;
       other = ::GetWindow(other, GW_HWNDNEXT)) {
    if (other == label || !::IsWindowVisible(other)) continue;
    CRect overlap;
    if (overlap.IntersectRect(&text, ClientRectOf(dlg, other)))
      return "text " + std::to_string(text.left) + ".." + std::to_string(text.right) + " under control " +
             std::to_string(::GetDlgCtrlID(other)) + " at " + std::to_string(overlap.left) + ".." +
             std::to_string(overlap.right);
  }
  return "";
}

// The main window's visible combo boxes: the crossover types and slopes and the source.
constexpr int kComboIds[] = {kHighPassTypeComboId, kLowPassTypeComboId, kHighPassSlopeComboId,
                             kLowPassSlopeComboId, kSourceComboId};
// The drop button's width, the margin left of an item's text and the least room before the button
// (at 96 DPI, grown with the DPI), and the smallest character cell that reads with ease.
constexpr int kDropButton = 22;
constexpr int kTextMargin = 5;
constexpr int kRoomBeforeButton = 2;
constexpr int kReadableHeight = 11;

CMyComboBox& ComboOf(CWnd& dlg, int id) {
  return *dynamic_cast<CMyComboBox*>(CWnd::FromHandlePermanent(platform::test::FindChild(dlg, id)));
}

// What is wrong with a combo box's texts, or empty: its font is too small to read, or an item's
// text, measured in that font, does not fit between the face's margin and the drop button.
std::string ComboTextFault(CMyComboBox& combo) {
  if (combo.TextFontHeight() < kReadableHeight)
    return "a font of " + std::to_string(combo.TextFontHeight()) + " pixels";
  CFont font;
  font.CreateFont(combo.TextFontHeight(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"黑体");
  CRect client;
  combo.GetClientRect(&client);
  CClientDC dc(&combo);
  CFont* old = dc.SelectObject(&font);
  std::string fault;
  for (int i = 0; i < combo.GetCount() && fault.empty(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    const int room = client.Width() - kDropButton - ScaleDpi(kTextMargin) - ScaleDpi(kRoomBeforeButton);
    const int width = dc.GetTextExtent(text).cx;
    if (width > room)
      fault =
          "item " + std::to_string(i) + " " + std::to_string(width) + " wide, room " + std::to_string(room);
  }
  dc.SelectObject(old);
  return fault;
}

// The first column of a drop-list item's drawing in which its text shows.
int FirstTextColumn(CMyComboBox& combo, int item, SIZE size) {
  CClientDC screen(&combo);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap target;
  target.CreateCompatibleBitmap(&screen, size.cx, size.cy);
  CBitmap* old = dc.SelectObject(&target);
  combo.DrawListItem(0, RECT{0, 0, size.cx, size.cy}, &dc, static_cast<UINT>(item));
  int first = -1;
  for (int x = 0; x < size.cx && first < 0; ++x)
    for (int y = 0; y < size.cy; ++y)
      if (GetRValue(dc.GetPixel(x, y)) > 150) {
        first = x;
        break;
      }
  dc.SelectObject(old);
  return first;
}

using MainWindowReadable = MainWindowTest;

TEST_F(MainWindowReadable, EveryComboItemFitsItsFaceInAReadableFontBeforeTheDropButtonAtEveryClass) {
  for (const LANGID language : kLanguages) {
    for (const int dpi : kEveryClassDpi) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      std::vector<std::string> faults;
      WithMainWindow(dpi, language, [&](ScriptedMainWindow& dlg) {
        for (const int id : kComboIds) {
          const std::string fault = ComboTextFault(ComboOf(dlg, id));
          if (!fault.empty()) faults.push_back(std::to_string(id) + ": " + fault);
        }
      });
      EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
      ResetProgramToLoadState();
    }
  }
}

// The slope list (the longest) drops with items that grow with the DPI, and every item's text,
// "OFF" as much as "12dB/Oct", starts at the one margin of the class.
TEST_F(MainWindowReadable, TheDropListsItemsGrowWithTheClassAndStartAtOneMargin) {
  std::vector<int> listHeights;
  for (const LANGID language : kLanguages) {
    for (const int dpi : kDpis) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      int height = 0;
      std::vector<int> starts;
      WithMainWindow(dpi, language, [&](ScriptedMainWindow& dlg) {
        CMyComboBox& slope = ComboOf(dlg, kHighPassSlopeComboId);
        slope.ShowDropDown(TRUE);
        if (HWND list = platform::test::ComboDropList(slope.GetSafeHwnd())) {
          RECT r;
          ::GetClientRect(list, &r);
          height = r.bottom - r.top;
        }
        slope.ShowDropDown(FALSE);
        CRect face;
        slope.GetClientRect(&face);
        for (int i = 0; i < slope.GetCount(); ++i)
          starts.push_back(FirstTextColumn(slope, i, SIZE{face.Width(), ScaleDpi(30)}));
      });
      ASSERT_EQ(starts.size(), 8u);
      for (const int start : starts) {
        EXPECT_GE(start, ScaleDpi(kTextMargin)) << ::testing::PrintToString(starts);
        EXPECT_LE(start, ScaleDpi(kTextMargin) + 2) << ::testing::PrintToString(starts);
      }
      listHeights.push_back(height);
      ResetProgramToLoadState();
    }
  }
  ASSERT_EQ(listHeights.size(), 4u);
  for (int i : {0, 2}) {
    EXPECT_GT(listHeights[i], 0);
    EXPECT_NEAR(listHeights[i + 1], 2 * listHeights[i], 8) << "192 DPI doubles the list of 96 DPI";
  }
}

TEST_F(MainWindowReadable, TheSourceCaptionStandsClearOfTheFaderAndTheOtherControlsForEachModelAndClass) {
  for (const LANGID language : kLanguages) {
    for (const int model : kModels) {
      for (const int dpi : kEveryClassDpi) {
        SCOPED_TRACE("model " + std::to_string(model) + " at " + std::to_string(dpi) + " DPI in " +
                     std::to_string(language));
        std::string fault;
        WithMainWindow(
            dpi, language, [&](ScriptedMainWindow& dlg) { fault = LabelPlaceFault(dlg, kSourceCaptionId); },
            model);
        EXPECT_EQ(fault, "");
        ResetProgramToLoadState();
      }
    }
  }
}

TEST_F(MainWindowReadable, GraphicEqModeShowsTheDisabledFrequencyAndQBoxesDimOnTheWindowsGround) {
  for (const LANGID language : kLanguages) {
    for (const int dpi : kDpis) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      std::vector<std::string> faults;
      WithMainWindow(dpi, language, [&](ScriptedMainWindow& dlg) {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kEqModeButtonId, BN_CLICKED), 0);
        dlg.UpdateWindow();
        for (int band = 0; band < 31; ++band) {
          for (const int id : {kFreqEditIds[band], kQEditIds[band]}) {
            HWND box = platform::test::FindChild(dlg, id);
            if (::IsWindowEnabled(box)) faults.push_back(std::to_string(id) + ": enabled");
            const std::string fault = DisabledBoxFault(box);
            if (!fault.empty()) faults.push_back(std::to_string(id) + ": " + fault);
          }
        }
      });
      EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
      ResetProgramToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
