// Every dialog's texts, and the main window's of each device model, stand inside their controls
// and clear of each other, at DPI classes 0 and 4 in both languages: a label's text fits its box
// (on its lines, where it wraps) and covers no other control, a button's caption fits its face, an
// edit's text fits between its margins, every combo item fits before the drop button, no two
// other controls overlap, and every visible control stands inside its window.
#include "app/aboutdlg.h"
#include "app/dialoglogo.h"
#include "channels/dialogdelaycale.h"
#include "channels/dialogfiltersetup.h"
#include "controls/mycombobox.h"
#include "look/fonts.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "presets/dialogfile.h"
#include "presets/dialogsetup.h"
#include "presets/importmodedsp.h"
#include "presets/inputaudiosource.h"
#include "presets/load_percent.h"
#include "presets/savechannelname.h"
#include "presets/savemodetodsp.h"
#include "protocol/commands.h"
#include "routing/dialogchinputvol.h"
#include "shown_controls.h"
#include "test_support/test_seams.h"
#include "ui/control_places.h"
#include "ui/dpi.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace main_window_test {
namespace {

// The plain combo box's drop arrow is this wide at 96 DPI.
constexpr int kPlainComboArrow = 17;

// The caption an owner-drawn button draws on its face, and its font's cell height; false for a
// button that draws none.
using CaptionOf = std::function<bool(int id, CString& text, int& height)>;

// The dialog with its button faces open to the test.
template <class Dialog>
class Opened : public Dialog {
 public:
  using Dialog::Dialog;
  // The base test is made at compile time because a dialog that does not derive from CSkinDialog
  // need not have a ButtonFace to call. For such a dialog the false result makes ButtonFault pass
  // over its owner-drawn buttons.
  bool Caption(int id, CString& text, int& height) {
    if constexpr (std::is_base_of_v<CSkinDialog, Dialog>) {
      look::Face face;
      if (!this->ButtonFace(id, false, face) || face.Caption.IsEmpty()) return false;
      text = face.Caption;
      height = face.CaptionHeight;
      return true;
    } else {
      (void)id, (void)text, (void)height;
      return false;
    }
  }
};

CRect RectIn(HWND dialog, HWND control) {
  // MapWindowPoints treats the rectangle as two points and moves both from screen to dialog client
  // coordinates. All places are then measured from the dialog's client corner at (0, 0) and can be
  // compared with its client rectangle.
  CRect r = platform::test::WindowRect(control);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Measures the text as one line, in pixels. The old font goes back into the context before it is
// released, so a caller may delete its own font as soon as this returns, as ButtonFault does with
// its local one.
SIZE Extent(HWND control, HFONT font, const CString& text) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return size;
}

// The result is null for a control that was never given a font. Selecting null then changes
// nothing, and Extent measures with the context's default system font.
HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
}

// Labels may share one id, so the overlap and outside messages add the Span to tell them apart.
std::string Name(HWND control) {
  return std::to_string(::GetDlgCtrlID(control));
}

std::string Span(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// A control as the check sees it: the part of the dialog it takes (a label only where its text
// stands), and what is wrong with its text.
struct Part {
  HWND Control = nullptr;
  // In dialog client coordinates. Only overlaps are judged by it; the check against the dialog's
  // edges uses the control's whole rectangle.
  CRect Takes;
  // Empty when the text fits or there is none to measure.
  std::string Fault;
};

// Where a label's text stands in its box, and whether it fits.
Part LabelPart(HWND dialog, HWND label, const CString& text) {
  const CRect box = RectIn(dialog, label);
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(label, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  // A label with SS_CENTERIMAGE keeps its text on one line, as do the simple and no-wrap types.
  // The others break at words, so their height depends on the box width and has to be calculated.
  const bool wraps = !(style & SS_CENTERIMAGE) && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP;
  SIZE size = Extent(label, FontOf(label), text);
  if (wraps) {
    HDC dc = ::GetDC(label);
    HGDIOBJ old = ::SelectObject(dc, FontOf(label));
    // With DT_CALCRECT nothing is drawn: the bottom grows to hold every line at this width. A
    // single word wider than the box widens the rectangle instead, which is how a wrapping label
    // can still fail on width. DT_NOPREFIX measures an ampersand as an ordinary character.
    RECT lines{0, 0, box.Width(), 0};
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &lines, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    size = SIZE{lines.right - lines.left, lines.bottom - lines.top};
  }
  Part part{label, box, ""};
  if (size.cx > box.Width() || size.cy > box.Height())
    part.Fault = "text " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " in a label of " +
                 std::to_string(box.Width()) + "x" + std::to_string(box.Height());
  // The size is cut to the box, so a text that is too long is reported once as a text fault and
  // not again as lying over its neighbours.
  const int width = std::min<int>(size.cx, box.Width());
  const int height = std::min<int>(size.cy, box.Height());
  int left = box.left;
  // For a box from 10 to 110 and a text 40 wide, a centred text starts at 10 + (100 - 40) / 2 = 40
  // and a right-aligned one at 110 - 40 = 70. Left-aligned types keep the box's left edge.
  if (type == SS_CENTER) left = box.left + (box.Width() - width) / 2;
  if (type == SS_RIGHT) left = box.right - width;
  // Only SS_CENTERIMAGE centres the text vertically; otherwise it hangs from the top, and the
  // empty part of the box below it may be shared with another control.
  const int top = (style & SS_CENTERIMAGE) ? box.top + (box.Height() - height) / 2 : box.top;
  part.Takes = CRect(left, top, left + width, top + height);
  return part;
}

// An empty result means no fault, here and in EditFault and ComboFault.
std::string ButtonFault(HWND button, const CaptionOf& captionOf) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(button, GWL_STYLE));
  CString text = platform::test::WindowText(button);
  SIZE size{};
  // An owner-drawn face need not show the window text or use the control's font, so both come from
  // captionOf, which replaces the text read above. A button it refuses gets no text check, but
  // DialogFaults still checks its place.
  if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
    int height = 0;
    if (!captionOf(::GetDlgCtrlID(button), text, height)) return "";
    CFont font;
    look::MakeCaptionFont(font, height);
    size = Extent(button, static_cast<HFONT>(font.GetSafeHandle()), text);
  } else {
    if (text.IsEmpty()) return "";
    size = Extent(button, FontOf(button), text);
  }
  RECT client{};
  ::GetClientRect(button, &client);
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height. A
  // caption exactly as large as the face still fits.
  if (size.cx <= client.right && size.cy <= client.bottom) return "";
  return "caption " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " on a face of " +
         std::to_string(client.right) + "x" + std::to_string(client.bottom);
}

std::string EditFault(HWND edit) {
  const CString text = platform::test::WindowText(edit);
  if (text.IsEmpty()) return "";
  const SIZE size = Extent(edit, FontOf(edit), text);
  RECT client{};
  ::GetClientRect(edit, &client);
  const int border = (::GetWindowLongW(edit, GWL_STYLE) & WS_BORDER) ? 1 : 0;
  // The margin is lost on both sides, and a bordered edit loses one more pixel on each. The height
  // is compared with the full client height.
  const int room = client.right - 2 * (kEditMargin + border);
  if (size.cx <= room && size.cy <= client.bottom) return "";
  return "text " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " in room of " +
         std::to_string(room) + "x" + std::to_string(client.bottom);
}

std::string ComboFault(HWND combo) {
  // A combo box with no CMyComboBox object behind its handle gives null here and is measured as a
  // plain one below.
  if (auto* skinned = dynamic_cast<CMyComboBox*>(CWnd::FromHandlePermanent(combo)))
    return skinned->TextFits() ? "" : "an item runs under the drop button";
  RECT client{};
  ::GetClientRect(combo, &client);
  // The arrow grows with the DPI: a client width of 100 leaves 100 - 17 - 2 = 81 at 96 DPI and 100
  // - 34 - 2 = 64 at 192.
  const int room = client.right - ScaleDpi(kPlainComboArrow) - 2;
  const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Every item is tried, not just the selected one, and the first that does not fit ends the
  // search. An empty list has no fault.
  for (int i = 0; i < count; ++i) {
    wchar_t item[256] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    const SIZE size = Extent(combo, FontOf(combo), CString(item));
    if (size.cx > room || size.cy > client.bottom)
      return "item " + std::to_string(i) + " " + std::to_string(size.cx) + " wide, room " +
             std::to_string(room);
  }
  return "";
}

// What is wrong with the texts and places of the dialog's visible controls.
std::vector<std::string> DialogFaults(HWND dialog, const CaptionOf& captionOf) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  // The parts are gathered first and judged afterwards, because an overlap can only be found once
  // both controls have been measured.
  std::vector<Part> parts;
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // A control counts as visible only while its parents are visible too, so the dialog must
    // already be shown when this runs.
    if (!::IsWindowVisible(c)) continue;
    const std::wstring kind = platform::GetWindowClassName(c);
    const CString text = platform::test::WindowText(c);
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(c, GWL_STYLE));
    // The types up to SS_LEFTNOWORDWRAP include the text types, while owner-drawn and bitmap
    // statics lie above it. An icon lies inside that range but draws no text, so it is excluded by
    // name. Statics that fail this test take their whole rectangle below.
    if (kind == L"Static" && !text.IsEmpty() && (style & SS_TYPEMASK) <= SS_LEFTNOWORDWRAP &&
        (style & SS_TYPEMASK) != SS_ICON) {
      parts.push_back(LabelPart(dialog, c, text));
      continue;
    }
    Part part{c, RectIn(dialog, c), ""};
    // A group box's caption is not measured, though the box still takes its whole rectangle.
    if (kind == L"Button" && (style & BS_TYPEMASK) != BS_GROUPBOX) part.Fault = ButtonFault(c, captionOf);
    if (kind == L"Edit") part.Fault = EditFault(c);
    if (kind == L"ComboBox") part.Fault = ComboFault(c);
    parts.push_back(part);
  }
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& a = parts[i];
    // The whole control is held against the dialog's edges, so a label whose box sticks out is a
    // fault even where its text stands inside.
    const CRect whole = RectIn(dialog, a.Control);
    if (!a.Fault.empty()) faults.push_back(Name(a.Control) + ": " + a.Fault);
    if (whole.left < 0 || whole.top < 0 || whole.right > client.right || whole.bottom > client.bottom)
      faults.push_back(Name(a.Control) + " at " + Span(whole) + " outside the dialog");
    // Starting after i compares each pair once and never a control with itself.
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      CRect overlap;
      // Edges that only touch do not intersect: controls from 10 to 20 and from 20 to 30 are clear
      // of each other.
      if (overlap.IntersectRect(&a.Takes, &parts[j].Takes))
        faults.push_back(Name(a.Control) + " " + Span(a.Takes) + " over " + Name(parts[j].Control) + " " +
                         Span(parts[j].Takes));
    }
  }
  return faults;
}

// Opens the dialog, measures it once it is painted, and closes it.
template <class Dialog, class... Args>
std::vector<std::string> MeasuredDialog(Args... args) {
  Opened<Dialog> dlg(args...);
  // This entry stays if the posted function never runs, so a dialog that fails to open fails the
  // test and does not pass with an empty list.
  std::vector<std::string> faults{"not opened"};
  // Posted before DoModal, which does not return until the dialog ends; the function runs from
  // within the modal loop. Its captures by reference hold because dlg and faults outlive that
  // loop.
  platform::test::PostToUiThread([&] {
    ::UpdateWindow(dlg.m_hWnd);
    platform::PumpPending();
    faults = DialogFaults(dlg.m_hWnd,
                          [&](int id, CString& text, int& height) { return dlg.Caption(id, text, height); });
    // Without this the modal loop would go on and DoModal would not return.
    dlg.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  return faults;
}

struct DialogCase {
  const char* Name;
  // Builds the dialog when called, so it is created under the DPI, language and model of the
  // current round and not those in force when the table was set up.
  std::function<std::vector<std::string>()> Measure;
};

const ModeNameRows kSlotNames{};
// A device name entry: the rename dialog reads all of its bytes.
constexpr char kStoredName[kDeviceNameSize] = "Subwoofer";

const DialogCase kDialogs[] = {
    {"file", [] { return MeasuredDialog<CDialogFile>(); }},
    {"load slot", [] { return MeasuredDialog<CImportModeDsp>(1, kSlotNames); }},
    {"save slot", [] { return MeasuredDialog<CSaveModeToDsp>(1, kSlotNames); }},
    {"rename", [] { return MeasuredDialog<CSaveChannelName>(2, kStoredName); }},
    {"setup", [] { return MeasuredDialog<CDialogSetup>(9); }},
    {"source", [] { return MeasuredDialog<CInputAudioSource>(0); }},
    {"filter", [] { return MeasuredDialog<CDialogFilterSetup>(); }},
    {"delay calculator", [] { return MeasuredDialog<CDialogDelayCale>(); }},
    {"input mixing", [] { return MeasuredDialog<CDialogChInputVol>(); }},
    {"about", [] { return MeasuredDialog<CAboutDlg>(); }},
    {"startup", [] { return MeasuredDialog<CDialogLogo>(); }},
    {"progress", [] { return MeasuredDialog<CLoadPercent>(); }},
};

using DialogTextFit = MainWindowTest;

// Twelve dialogs, two models, two languages and two DPI settings make 96 measurements.
TEST_F(DialogTextFit, EveryDialogsTextsStandInsideTheirControlsAndClearOfEachOther) {
  platform::RegisterStandardControls();
  const int mixTitleHeight = MixTitleHeight;
  for (const int model : {0, 2}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      for (const int dpi : {96, 192}) {
        platform::SetDpiSetting(dpi);
        ScreenDpiX = dpi;
        UiLanguageId = language;
        // UiLanguageId is the program's own setting, while this call tells Windows which language
        // to prefer when it loads resources. Both are set before any dialog of the round is built.
        SetThreadUILanguage(language);
        Model.ModelCode = static_cast<DeviceModel>(model);
        // Read again in each round, after the DPI and the model code have been set.
        MixTitleHeight = ScreenPlaces().MixTitleHeight;
        for (const DialogCase& d : kDialogs) {
          SCOPED_TRACE(std::string(d.Name) + " of model " + std::to_string(model) + " at " +
                       std::to_string(dpi) + " DPI in " + std::to_string(language));
          const std::vector<std::string> faults = d.Measure();
          EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        }
      }
    }
  }
  // These values are global and would otherwise carry over into later tests. The checks above use
  // EXPECT, so a fault does not leave the loops before this point.
  platform::SetDpiSetting(96);
  ScreenDpiX = 0;
  MixTitleHeight = mixTitleHeight;
}

// The main window of each model: its owner-drawn faces are measured by their own tests, every
// other control here.
TEST_F(DialogTextFit, TheMainWindowsTextsStandInsideTheirControlsAndClearOfEachOther) {
  ForEachLanguageModelAndClass(
      {0, 3, 2},
      [] {
        ScriptedMainWindow dlg;
        dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
        dlg.ShowStartupDialog = false;
        std::vector<std::string> faults;
        dlg.Script = [&] {
          // Refusing every caption turns off only the text check of owner-drawn buttons; their
          // places are still checked for overlaps and against the window's edges.
          faults = DialogFaults(dlg.GetSafeHwnd(), [](int, CString&, int&) { return false; });
          return true;
        };
        dlg.DoModal();
        platform::SetDpiSetting(0);
        EXPECT_TRUE(faults.empty()) << faults.size() << " " << ::testing::PrintToString(faults);
        ResetProgramToLoadState();
      },
      {96, 192});
}

}  // namespace
}  // namespace main_window_test
