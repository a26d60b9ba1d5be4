// The main window's texts that are longest for their boxes, at every DPI class in both languages:
// every item of the crossover and source combo boxes fits its face left of the drop button, the
// widest frequency fits each band's frequency box between the box's margins, and every delay, in
// milliseconds and in centimetres, fits each output's delay box for each device model.
#include "controls/mycombobox.h"
#include "main_window_fixture.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/test_seams.h"
#include "ui/dpi.h"

#include <string>
#include <vector>

namespace main_window_test {
namespace {

struct TextRoom {
  int Needed = 0;
  int Room = 0;
};

// The text's width in the box's font, and the box's client width less its margins.
TextRoom MeasureInBox(HWND box, const CString& text) {
  RECT client{};
  ::GetClientRect(box, &client);
  return {static_cast<int>(TextSize(box, text).cx),
          static_cast<int>(client.right - client.left) - 2 * kEditMargin};
}

using MainWindowTextFit = MainWindowTest;

TEST_F(MainWindowTextFit, ComboItemsAndFiveDigitFrequenciesFitTheirBoxesAtEveryClassInBothLanguages) {
  for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
    for (const int dpi : {96, 120, 144, 168, 192}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      platform::SetDpiSetting(dpi);
      UiLanguageId = language;
      SetThreadUILanguage(language);
      ScriptedMainWindow dlg;
      dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
      dlg.ShowStartupDialog = false;
      std::vector<int> combosCut;
      std::vector<TextRoom> freqs;
      dlg.Script = [&] {
        for (const int id : {kHighPassTypeComboId, kLowPassTypeComboId, kHighPassSlopeComboId,
                             kLowPassSlopeComboId, kSourceComboId}) {
          auto* combo =
              dynamic_cast<CMyComboBox*>(CWnd::FromHandlePermanent(platform::test::FindChild(dlg, id)));
          if (combo == nullptr || combo->GetCount() == 0 || !combo->TextFits()) combosCut.push_back(id);
        }
        for (const int id : kFreqEditIds)
          freqs.push_back(MeasureInBox(platform::test::FindChild(dlg, id), L"20000"));
        return true;
      };
      dlg.DoModal();
      platform::SetDpiSetting(0);
      EXPECT_TRUE(combosCut.empty()) << "the first combo box whose items do not fit: " << combosCut.front();
      ASSERT_EQ(freqs.size(), std::size(kFreqEditIds));
      for (const TextRoom& r : freqs) {
        EXPECT_GT(r.Needed, 0);
        EXPECT_LE(r.Needed, r.Room) << "20000 in a frequency box";
      }
      ResetProgramToLoadState();
    }
  }
}

TEST_F(MainWindowTextFit, EveryDelayFitsEachDelayBoxInBothUnitsForEachModelAtEveryClassInBothLanguages) {
  // Every text a delay box shows.
  std::vector<CString> delays;
  for (int step = 0; step <= kMaxDelayStep; ++step) {
    for (const BOOL centimetres : {FALSE, TRUE}) {
      CString text;
      FormatDelay(&step, text, centimetres);
      delays.push_back(text);
    }
  }
  ForEachLanguageModelAndClass({0, 3, 2}, [&] {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<std::string> cut;
    dlg.Script = [&] {
      HWND first = platform::test::FindChild(dlg, DelayEditIds[0]);
      // The widest of them in the first box's font; every box has that font.
      const CString* widest = &delays.front();
      for (const CString& text : delays)
        if (TextSize(first, text).cx > TextSize(first, *widest).cx) widest = &text;
      for (const int id : DelayEditIds) {
        HWND box = platform::test::FindChild(dlg, id);
        const TextRoom r = MeasureInBox(box, *widest);
        if (r.Needed <= 0 || r.Needed > r.Room)
          cut.push_back(std::to_string(id) + ": " + std::to_string(r.Needed) + " px of " +
                        std::to_string(r.Room));
        if (::SendMessageW(box, WM_GETFONT, 0, 0) != ::SendMessageW(first, WM_GETFONT, 0, 0))
          cut.push_back(std::to_string(id) + ": a font of its own");
      }
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    ResetProgramToLoadState();
  });
}

}  // namespace
}  // namespace main_window_test
