// The main window's row labels stand on their panels: at every DPI class, for each device model's
// background and in both languages, the background's row through each label holds a panel's frame
// to the left of the label's text with some ground between, and no frame line under the text; the
// text fits its label.
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/test_seams.h"

#include <string>
#include <vector>

namespace main_window_test {
namespace {

// The panels' frame line on the window's background.
constexpr COLORREF kFrameLine = RGB(70, 70, 78);
// Ground between a frame and the text it holds.
constexpr int kClearance = 2;

struct RowLabel {
  int Id;
  const char* Name;
};

// The EQ area's row labels and the crossover group's.
constexpr RowLabel kRowLabels[] = {
    {1413, "ID"},
    {1412, "Freq"},
    {1445, "Q"},
    {1446, "Gain"},
    {1447, "15"},
    {1448, "0"},
    {1449, "-15"},
    {1450, "Bypass"},
    {1788, "Filter"},
    {1740, "Type"},
    {1741, "Freq (crossover)"},
    {1742, "Otc"},
};

class LabelRoomWindow : public ScriptedMainWindow {
 public:
  using CVeltraDlg::BackgroundBitmap;
};

// Where a label's text starts and ends in the window's client pixels.
struct TextSpan {
  int Left = 0;
  int Right = 0;
  int Row = 0;
  int BoxRight = 0;
};

TextSpan SpanOf(CWnd& dlg, int id) {
  HWND label = platform::test::FindChild(dlg, id);
  CRect r;
  ::GetWindowRect(label, &r);
  dlg.ScreenToClient(&r);
  const SIZE size = TextSize(label, platform::test::WindowText(label));
  return {r.left, r.left + static_cast<int>(size.cx), (r.top + r.bottom) / 2, r.right};
}

// What is wrong with the label's place on the background, or empty.
std::string Fault(CDC& background, const TextSpan& span) {
  const auto frameAt = [&](int x) { return background.GetPixel(x, span.Row) == kFrameLine; };
  if (span.Right > span.BoxRight)
    return "text to " + std::to_string(span.Right) + " cut at " + std::to_string(span.BoxRight);
  for (int x = span.Left - kClearance; x <= span.Right; ++x)
    if (x < 0 || frameAt(x))
      return "a frame or the window's edge at x " + std::to_string(x) + ", text " +
             std::to_string(span.Left) + ".." + std::to_string(span.Right);
  for (int x = span.Left - kClearance - 1; x >= 0; --x)
    if (frameAt(x)) return "";
  return "no frame left of the text at " + std::to_string(span.Left);
}

using MainWindowLabelRoom = MainWindowTest;

TEST_F(MainWindowLabelRoom, RowLabelsStandInsideTheirPanelsAtEveryClassModelAndLanguage) {
  ForEachLanguageModelAndClass({0, 1, 2}, [&] {
    LabelRoomWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<std::string> faults;
    dlg.Script = [&] {
      CDC background;
      background.CreateCompatibleDC(nullptr);
      CBitmap* previous = background.SelectObject(&dlg.BackgroundBitmap);
      for (const RowLabel& label : kRowLabels) {
        const std::string fault = Fault(background, SpanOf(dlg, label.Id));
        if (!fault.empty()) faults.push_back(std::string(label.Name) + ": " + fault);
      }
      background.SelectObject(previous);
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    ResetProgramToLoadState();
  });
}

}  // namespace
}  // namespace main_window_test
