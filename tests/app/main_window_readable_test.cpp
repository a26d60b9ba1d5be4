// What the main window shows stays readable where it once was not, in both languages: the source
// combo's caption stands clear of every other control for each device model at every DPI class,
// and in graphic EQ mode the disabled frequency and Q boxes show dim text on the window's ground
// (classes 0 and 4).
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"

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
  Model.ModelCode = model;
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
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  if (!platform::ReadWindowPixels(box, &pixels, &width, &height) || pixels.empty()) return "not painted";
  bool text = false;
  for (const std::uint32_t p : pixels) {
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
  const CString text = platform::test::WindowText(label);
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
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

using MainWindowReadable = MainWindowTest;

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
        ResetLinkToLoadState();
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
      ResetLinkToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
