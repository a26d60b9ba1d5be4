// Every label of the main window stands apart from the controls beside it: at every DPI class, for
// each device model and in both languages, no label's text, where its box draws it in its own
// font, comes within a margin of a visible control on its line, nor of another label's text. A
// routing cell's name stands beside its own toggle at the matrix's pitch and is not held to it.
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint_dc.h"
#include "platform/window_class.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/test_seams.h"
#include "ui/dpi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

// The least room between a label's text and what stands beside it: more than the 4 px at which
// two labels read as one, growing with the DPI from 168 on.
int LabelMargin() {
  return std::max(5, ScaleDpi(4));
}

CRect PlaceInClient(CWnd& dlg, HWND control) {
  CRect r;
  ::GetWindowRect(control, &r);
  dlg.ScreenToClient(&r);
  return r;
}

bool IsTextLabel(HWND control) {
  if (platform::GetWindowClassName(control) != L"Static") return false;
  const DWORD type = static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE)) & SS_TYPEMASK;
  return type != SS_BITMAP && type != SS_ICON && ::GetDlgCtrlID(control) != kCurveViewId &&
         !platform::test::WindowText(control).IsEmpty();
}

// Where the label draws its text in the window's client pixels: the lines its box breaks it into,
// aligned as its style says.
CRect DrawnTextOf(CWnd& dlg, HWND label) {
  const CRect box = PlaceInClient(dlg, label);
  const CString text = platform::test::WindowText(label);
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(label, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  UINT format = DT_CALCRECT | DT_NOPREFIX;
  format |= (style & SS_CENTERIMAGE) != 0 || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE
                                                                                            : DT_WORDBREAK;
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT drawn{0, 0, box.Width(), box.Height()};
  ::DrawTextW(dc, text.GetString(), text.GetLength(), &drawn, format);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  const int width = std::min<int>(drawn.right - drawn.left, box.Width());
  const int height = std::min<int>(drawn.bottom - drawn.top, box.Height());
  int left = box.left;
  if (type == SS_CENTER) left += (box.Width() - width) / 2;
  if (type == SS_RIGHT) left += box.Width() - width;
  int top = box.top;
  if ((style & SS_CENTERIMAGE) != 0) top += (box.Height() - height) / 2;
  return CRect(left, top, left + width, top + height);
}

std::string Named(HWND control) {
  const CString text = platform::test::WindowText(control);
  std::string ascii;
  for (int i = 0; i < text.GetLength(); ++i) ascii += text[i] < 128 ? static_cast<char>(text[i]) : '?';
  return std::to_string(::GetDlgCtrlID(control)) + " '" + ascii + "'";
}

// The toggle a routing cell's name stands beside, or 0.
int ToggleOfCellName(int id) {
  for (int output = 0; output < kOutputCount; ++output)
    for (int input = 0; input < kInputCount; ++input)
      if (MixLabelIds[output][input] == id) return MixButtonIds[output][input];
  return 0;
}

struct Placed {
  HWND Window;
  CRect Rect;
  bool Label;
};

// Every label whose text comes within the margin of a control or a label's text on its line.
std::vector<std::string> CrowdedLabels(CWnd& dlg) {
  std::vector<Placed> shown;
  for (HWND child = ::GetWindow(dlg.m_hWnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    const bool label = IsTextLabel(child);
    shown.push_back({child, label ? DrawnTextOf(dlg, child) : PlaceInClient(dlg, child), label});
  }
  const int margin = LabelMargin();
  std::vector<std::string> faults;
  for (const Placed& label : shown) {
    if (!label.Label) continue;
    const int ownToggle = ToggleOfCellName(::GetDlgCtrlID(label.Window));
    for (const Placed& other : shown) {
      // Two labels are looked at once.
      if (other.Window == label.Window || other.Rect.IsRectEmpty() ||
          (other.Label && other.Window < label.Window))
        continue;
      if (ownToggle != 0 && ::GetDlgCtrlID(other.Window) == ownToggle) continue;
      // On the label's line: the two share at least half the lower one's height.
      const int shared =
          std::min(label.Rect.bottom, other.Rect.bottom) - std::max(label.Rect.top, other.Rect.top);
      if (2 * shared < std::min(label.Rect.Height(), other.Rect.Height())) continue;
      const int gap = std::max(other.Rect.left - label.Rect.right, label.Rect.left - other.Rect.right);
      if (gap < margin)
        faults.push_back("label " + Named(label.Window) + " text " + RectText(label.Rect) + " " +
                         std::to_string(gap) + " px from " + (other.Label ? "label " : "control ") +
                         Named(other.Window) + " " + RectText(other.Rect));
    }
  }
  return faults;
}

using MainWindowLabelMargin = MainWindowTest;

TEST_F(MainWindowLabelMargin, EveryLabelKeepsAMarginToItsNeighboursAtEveryClassModelAndLanguage) {
  ForEachLanguageModelAndClass({0, 3, 2}, [&] {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<std::string> faults;
    dlg.Script = [&] {
      faults = CrowdedLabels(dlg);
      return true;
    };
    dlg.DoModal();
    platform::SetDpiSetting(0);
    EXPECT_TRUE(faults.empty()) << faults.size() << " crowded:\n" << ::testing::PrintToString(faults);
    ResetProgramToLoadState();
  });
}

}  // namespace
}  // namespace main_window_test
