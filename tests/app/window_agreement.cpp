/*
 * Compares what the main window displays with the parameter model and lists each mismatch as text.
 * A Walk visits the window group by group and appends to one shared list, so its checks run
 * independently and a mismatch does not stop the rest. Boxes, lists and faders are read back
 * through their window handles, while owner-drawn buttons are drawn again off screen and compared
 * pixel by pixel. Pending painting has to be flushed before the walk, otherwise those pixels would
 * be stale. AgreementWait repeats the whole walk on each call until the list is empty or its
 * deadline has passed.
 */
#include "window_agreement.h"

#include "app/curve_sync.h"
#include "app/main_window_faces.h"
#include "controls/newsliderctrl.h"
#include "edits/editdelay.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/bitmap.h"
#include "platform/combobox.h"
#include "platform/cstring.h"
#include "platform/dc.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/column_places.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace main_window_test {
namespace {

// The length is passed explicitly, so the conversion does not depend on finding a terminator.
std::string Utf8(const CString& text) {
  return platform::ToUtf8(std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

CString Number(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

// Two decimals, the form the Q box's text is compared in: 0.707 becomes "0.71".
CString QText(double q) {
  CString text;
  text.Format(L"%.2lf", q);
  return text;
}

// A gain code as the gain boxes show it; another value as a bare number.
CString GainCodeText(int code) {
  // A code outside 0..kGainCodeMax has no dB value to show, so the raw number goes into the report
  // and stays recognisable.
  if (code < 0 || code > kGainCodeMax) return Number(code);
  // Codes count tenths of a dB downwards from flat: a higher code is a lower gain. With flat at
  // 150, code 151 gives boost -1 and the text "-0.1", code 138 gives 12 and "1.2".
  const int boost = kGainCodeFlat - code;
  CString text;
  // The minus sign is part of the format because the whole part loses it: -5 / 10 is 0, which
  // would print -0.5 dB as "0.5".
  text.Format(boost < 0 ? L"-%d.%d" : L"%d.%d", std::abs(boost) / 10, std::abs(boost) % 10);
  return text;
}

// Outputs count from 0 in the model and from 1 on screen: output 2 is "CH3".
CString OutputName(int output) {
  CString name;
  name.Format(L"CH%d", output + 1);
  return name;
}

// Digits only, at most seven of them.
bool IsWholeNumber(const CString& text) {
  // The limit of seven digits keeps the later wcstol within the range of a 32-bit long.
  if (text.IsEmpty() || text.GetLength() > 7) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  return true;
}

// The slope in dB/Oct the view keeps for a slope index: 0 for off.
int ViewSlope(int index) {
  // Index 0 is 12 dB/Oct and each further index adds 6, so index 2 gives 24. kSlopeOff and
  // anything outside the range give 0.
  return index >= 0 && index < kSlopeOff ? 12 + 6 * index : 0;
}

// One pass over the window. The check methods add to Found and change neither the model nor the
// controls, so a group can be added or moved without affecting the others; the order decides just
// the order of the report.
class Walk {
 public:
  explicit Walk(CVeltraDlg& window) : Window(window) {}

  std::vector<Disagreement> Found;

  HWND Child(int id) const { return platform::test::FindChild(Window, id); }
  // IsWindowVisible also looks at the parents, so a control inside a hidden window counts as not
  // shown even if its own visible style is set.
  bool Shown(int id) const {
    HWND child = Child(id);
    return child != nullptr && ::IsWindowVisible(child);
  }

  // The argument order matters for the report: first what the control shows, then what the model
  // holds. Texts are converted to UTF-8 after a mismatch is found, so agreeing controls cost one
  // comparison.
  void Differ(int id, const std::string& what, const CString& shown, const CString& held) {
    if (shown != held) Found.push_back({id, what, Utf8(shown), Utf8(held)});
  }
  void DifferNumber(int id, const std::string& what, long long shown, long long held) {
    if (shown != held) Found.push_back({id, what, Utf8(Number(shown)), Utf8(Number(held))});
  }

  // The view keeps a Q exactly as it was given.
  void DifferQ(const std::string& what, double shown, double held) {
    // An exact comparison of doubles is intended: the value is copied and not calculated, so a
    // rounding difference is already a mismatch.
    if (shown == held) return;
    CString a, b;
    a.Format(L"%.6g", shown);
    b.Format(L"%.6g", held);
    Found.push_back({kCurveViewId, what, Utf8(a), Utf8(b)});
  }

  // An edit box's text: the box being typed in keeps what was typed. A frequency box keeps a
  // text it accepted ('0020' for 20).
  void Box(int id, const std::string& what, const CString& held, bool keepsAcceptedText = false) {
    // A control that does not exist is passed over without a report; Layout reports missing output
    // columns.
    HWND box = Child(id);
    if (box == nullptr) return;
    const CString shown = platform::test::WindowText(box);
    if (shown == held) return;
    // The edit control sets its modify flag when the user types and clears it when the program
    // sets the text. A set flag therefore means that the text still comes from the keyboard.
    const bool typed = ::SendMessageW(box, EM_GETMODIFY, 0, 0) != 0;
    // Both conditions are needed: typed text in a box that has lost the focus should have been
    // committed, so it is compared, and a focused box whose text the program wrote is compared
    // too.
    if (typed && platform::test::Focus() == box) return;
    if (keepsAcceptedText && IsWholeNumber(shown) &&
        std::wcstol(shown.GetString(), nullptr, 10) == std::wcstol(held.GetString(), nullptr, 10))
      return;
    // The suffix tells the reader of a failure that the text was left by typing and not written by
    // the program.
    Differ(id, what + (typed ? " (typed, committed)" : ""), shown, held);
  }

  // A fader's position, and its thumb where the position puts it.
  void Fader(int id, const std::string& what, int held) {
    HWND hwnd = Child(id);
    if (hwnd == nullptr) return;
    DifferNumber(id, what, platform::test::ControlPos(hwnd), held);
    // FromHandlePermanent finds the existing C++ object of the handle and creates none. A slider
    // of another class, or one without a thumb window, is judged by its position alone.
    auto* slider = dynamic_cast<CNewSliderCtrl*>(CWnd::FromHandlePermanent(hwnd));
    if (slider == nullptr || slider->GetThumbWnd()->GetSafeHwnd() == nullptr) return;
    RECT want{};
    slider->GetThumbWndRect(&want);
    RECT have{};
    slider->GetThumbWnd()->GetWindowRect(&have);
    // GetWindowRect answers in screen coordinates, while the wanted rectangle is relative to the
    // slider, so the two can be compared only after this conversion.
    slider->ScreenToClient(&have);
    // The position can be right while the thumb has not been moved along, which the number above
    // would not reveal. Only the top left corner is compared, not the thumb's size.
    if (have.top != want.top || have.left != want.left)
      Found.push_back({id, what + " thumb",
                       "at y " + std::to_string(have.top) + ", x " + std::to_string(have.left),
                       "at y " + std::to_string(want.top) + ", x " + std::to_string(want.left)});
  }

  void Combo(int id, const std::string& what, int held) {
    if (HWND combo = Child(id)) DifferNumber(id, what, platform::test::ComboSelection(combo), held);
  }

  // An owner-drawn button's pixels on the screen against the face the model gives it.
  void Face(int id, const std::string& what) {
    HWND button = Child(id);
    if (button == nullptr || !::IsWindowVisible(button)) return;
    look::Face face;
    // The face depends on the window's EQ mode and its curve overlays as well as on the model, so
    // both are passed in. An id without a face ends the check here.
    if (!MainWindowItemFace(id, 0, FaceInputs{Window.PeqMode, Window.CurveView.GetOverlayMask()}, face))
      return;
    const platform::test::WindowSnapshot shown(button);
    if (shown.Empty()) return;
    // A button beyond the client area is cut off on screen, and its pixels would differ from the
    // face for that reason alone.
    if (!InsideWindow(button)) return;
    const int width = shown.Width(), height = shown.Height();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    target.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = dc.SelectObject(&target);
    // The expected face is drawn at the origin and in the button's real size, so pixel (x, y)
    // means the same place in both pictures at every DPI.
    look::DrawFace(dc, RECT{0, 0, width, height}, face);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // There is no tolerance: one differing pixel is enough for a report, and the count shows
        // whether a detail or the whole face is wrong.
        if (shown.At(x, y) != dc.GetPixel(x, y)) ++wrong;
      }
    }
    // The old bitmap goes back first because target is destroyed before dc, and a bitmap should
    // not be deleted while it is selected.
    dc.SelectObject(old);
    if (wrong == 0) return;
    Found.push_back({id, what,
                     std::to_string(wrong) + " of " + std::to_string(width * height) + " pixels otherwise",
                     "picture " + std::to_string(face.Picture) +
                         (face.Caption.IsEmpty() ? std::string() : " '" + Utf8(face.Caption) + "'")});
  }

  // These controls exist once and show one output at a time, so the model's values are taken from
  // the row of the selected channel. Frequency boxes pass true to let an accepted text such as
  // "0020" stand; gain and Q boxes must match character by character.
  void SelectedOutputEq() {
    const int o = Model.CurrentChannel;
    for (int b = 0; b < kBandCount; ++b) {
      const std::string band = " of band " + std::to_string(b + 1);
      Box(kFreqEditIds[b], "frequency box" + band, Number(Model.BandFreqs[o][b]), true);
      Box(kBandGainEditIds[b], "gain box" + band, GainCodeText(Model.BandGains[o][b]));
      Box(kQEditIds[b], "Q box" + band, QText(Model.BandQs[o][b]));
      Fader(kBandSliderIds[b], "gain slider" + band, Model.BandGains[o][b]);
      Face(BandButtonIds[b], "bypass button" + band);
    }
    Box(kLowCutEditId, "high-pass box", Number(Model.HighPassFreqs[o]), true);
    Box(kHighCutEditId, "low-pass box", Number(Model.LowPassFreqs[o]), true);
    Combo(kHighPassTypeComboId, "high-pass type list", Model.HighPassTypes[o]);
    Combo(kHighPassSlopeComboId, "high-pass slope list", Model.HighPassSlopes[o]);
    Combo(kLowPassTypeComboId, "low-pass type list", Model.LowPassTypes[o]);
    Combo(kLowPassSlopeComboId, "low-pass slope list", Model.LowPassSlopes[o]);
  }

  // The outputs of the device's model have their columns on the screen, the others none.
  void Layout() {
    // Columns fill from the first output on, so with six used outputs the indexes 0 to 5 must be
    // shown and 6 onwards hidden. The level box stands for its whole column.
    const int used = UsedOutputs(LayoutOfModel(Model.ModelCode.load()));
    for (int k = 0; k < kOutputCount; ++k) {
      const bool shown = Shown(GainEditIds[k]), wanted = k < used;
      if (shown != wanted)
        Found.push_back({GainEditIds[k], "column of " + Utf8(OutputName(k)), shown ? "shown" : "hidden",
                         "model " + std::to_string(static_cast<int>(Model.ModelCode.load())) + " with " +
                             std::to_string(used) + " outputs"});
    }
  }

  void Outputs() {
    const CString muted = kMutedText, notMuted = kNotMutedText;
    const CString zero = LoadText(kPhaseZeroString), inverted = LoadText(kPhaseInvertedString);
    for (int k = 0; k < kOutputCount; ++k) {
      // An output the layout does not show has no level box on the screen.
      if (!Shown(GainEditIds[k])) continue;
      const std::string of = " of " + Utf8(OutputName(k));
      CString level;
      FormatOutputVolume(level, k);
      Box(GainEditIds[k], "level box" + of, level);
      Fader(LevelSliderIds[k], "level fader" + of, Model.OutputVolumes[k]);
      // The mute state is checked in three ways: the button's text, the level in the model and the
      // button's pixels. Each can go wrong while the others are right.
      const bool mutedBit = (Model.MuteBits & MuteBitOf(k)) != 0;
      Differ(MuteButtonIds[k], "mute button's state" + of,
             platform::test::WindowText(Child(MuteButtonIds[k])), mutedBit ? muted : notMuted);
      // Both sides come from the model here: an output's mute bit must be set exactly when its
      // level is kLevelOff.
      Differ(MuteButtonIds[k], "mute marking by the level" + of, mutedBit ? muted : notMuted,
             Model.OutputVolumes[k] == kLevelOff ? muted : notMuted);
      Face(MuteButtonIds[k], "mute button" + of);
      // Shift binds tighter than &, so this tests bit k of PhaseBits.
      const bool invertedBit = (Model.PhaseBits & 1 << k) != 0;
      Differ(PhaseButtonIds[k], "phase button's state" + of,
             platform::test::WindowText(Child(PhaseButtonIds[k])), invertedBit ? inverted : zero);
      Face(PhaseButtonIds[k], "phase button" + of);
      Face(LinkButtonIds[k], "link button" + of);
      // The delay box holds its output's delay itself.
      if (auto* box = dynamic_cast<CEditDelay*>(CWnd::FromHandlePermanent(Child(DelayEditIds[k])))) {
        // The expected text is formatted from the step the box itself stores, so this checks the
        // box's text against its own value and not against a separate field of the model.
        const int step = box->GetDelayStep();
        CString delay;
        FormatDelay(&step, delay, FALSE);
        Box(DelayEditIds[k], "delay box" + of, delay);
      }
      Face(ChannelSelectIds[k], "select button" + of);
      Face(ChannelHeaderIds[k], "curve button" + of);
      for (int input = 0; input < kInputCount; ++input)
        Face(MixButtonIds[k][input], "routing cell" + of + " input " + std::to_string(input));
    }
  }

  // The master mute shares MuteBits with the outputs but has its own bit, kMasterMuteBit. Unlike
  // for the outputs, no link between that bit and the master level is checked.
  void Master() {
    CString master;
    FormatMasterVolume(master);
    Box(kMasterEditId, "master box", master);
    Fader(kMasterSliderId, "master fader", Model.MasterVolume);
    const bool mutedBit = (Model.MuteBits & 1 << kMasterMuteBit) != 0;
    Differ(kMasterMuteButtonId, "master mute button's state",
           platform::test::WindowText(Child(kMasterMuteButtonId)), mutedBit ? kMutedText : kNotMutedText);
    Face(kMasterMuteButtonId, "master mute button");
  }

  void Sources() {
    // The list's order need not follow the source codes, so the code is first translated into a
    // list position.
    Combo(kSourceComboId, "source list", SourceComboItem(Model.InputSource.load()));
    Face(kHiLevelMixSwitchId, "high-level mix switch");
  }

  // The curve view holds every output's EQ and crossovers as the model has them, and the
  // selected output's in its own copy, which it draws in front.
  void Curves() {
    const CSpectrum& view = Window.CurveView;
    const int o = Model.CurrentChannel;
    // The selected output is checked first: if the view is still on another one, the later
    // mismatches of its own copy follow from that.
    DifferNumber(kCurveViewId, "curve view's output", view.m_nCurChannel, o);
    DifferNumber(kCurveViewId, "curve view's edit mode", view.m_bEditMode,
                 Window.PeqMode != EqMode::kGraphic ? 1 : 0);
    for (int k = 0; k < kOutputCount; ++k) {
      const std::string of = " of " + Utf8(OutputName(k));
      // An overlay is wrong only when it is drawn for a hidden column; an overlay that is off is a
      // valid choice of the user.
      if ((view.GetOverlayMask() & 1 << k) != 0 && !Shown(GainEditIds[k]))
        Found.push_back({kCurveViewId, "curve overlay" + of, "drawn", "an output the layout does not show"});
      for (int b = 0; b < kBandCount; ++b) {
        const std::string band = of + " band " + std::to_string(b + 1);
        DifferNumber(kCurveViewId, "curve frequency" + band, view.m_uAllFreq[k][b], Model.BandFreqs[k][b]);
        DifferQ("curve Q" + band, view.m_dAllQ[k][b], Model.BandQs[k][b]);
        // The view stores gains in its own form, so they are turned back into gain codes and
        // compared as dB text, which also makes the report readable.
        Differ(kCurveViewId, "curve gain" + band, GainCodeText(GainCodeOfViewGain(view.m_dAllGain[k][b])),
               GainCodeText(Model.BandGains[k][b]));
      }
      DifferNumber(kCurveViewId, "curve high-pass frequency" + of, view.m_nAllHpfFreq[k],
                   Model.HighPassFreqs[k]);
      DifferNumber(kCurveViewId, "curve low-pass frequency" + of, view.m_nAllLpfFreq[k],
                   Model.LowPassFreqs[k]);
      // The model keeps a slope index and the view dB/Oct, hence the conversion. A filter that is
      // off must be 0 in the view.
      DifferNumber(kCurveViewId, "curve high-pass slope" + of, view.m_nAllHpfSlope[k],
                   ViewSlope(Model.HighPassSlopes[k]));
      DifferNumber(kCurveViewId, "curve low-pass slope" + of, view.m_nAllLpfSlope[k],
                   ViewSlope(Model.LowPassSlopes[k]));
      DifferNumber(kCurveViewId, "curve high-pass type" + of, view.m_nAllHpfType[k], Model.HighPassTypes[k]);
      DifferNumber(kCurveViewId, "curve low-pass type" + of, view.m_nAllLpfType[k], Model.LowPassTypes[k]);
    }
    const std::string current = " of the selected output";
    // The same values again from the view's separate copy: an update that reaches the arrays of
    // all outputs but misses this copy, or the reverse, shows up as a mismatch in one of the two
    // loops.
    for (int b = 0; b < kBandCount; ++b) {
      const std::string band = current + " band " + std::to_string(b + 1);
      DifferNumber(kCurveViewId, "curve frequency" + band, view.m_uFreq[b], Model.BandFreqs[o][b]);
      DifferQ("curve Q" + band, view.m_dQ[b], Model.BandQs[o][b]);
      Differ(kCurveViewId, "curve gain" + band, GainCodeText(GainCodeOfViewGain(view.m_dGain[b])),
             GainCodeText(Model.BandGains[o][b]));
    }
    DifferNumber(kCurveViewId, "curve high-pass frequency" + current, view.m_uHpfFreq,
                 Model.HighPassFreqs[o]);
    DifferNumber(kCurveViewId, "curve low-pass frequency" + current, view.m_uLpfFreq, Model.LowPassFreqs[o]);
    DifferNumber(kCurveViewId, "curve high-pass slope" + current, view.m_nHpfSlope,
                 ViewSlope(Model.HighPassSlopes[o]));
    DifferNumber(kCurveViewId, "curve low-pass slope" + current, view.m_nLpfSlope,
                 ViewSlope(Model.LowPassSlopes[o]));
    DifferNumber(kCurveViewId, "curve high-pass type" + current, view.m_nHpfType, Model.HighPassTypes[o]);
    DifferNumber(kCurveViewId, "curve low-pass type" + current, view.m_nLpfType, Model.LowPassTypes[o]);
  }

 private:
  // Wholly inside the main window's client area: a button placed beyond it shows nothing.
  bool InsideWindow(HWND control) const {
    RECT client = platform::test::ClientRectOnScreen(Window);
    RECT place = platform::test::WindowRect(control);
    // Right and bottom are exclusive edges, so a control that ends exactly at the client area's
    // border still counts as inside.
    return place.left >= client.left && place.top >= client.top && place.right <= client.right &&
           place.bottom <= client.bottom;
  }

  CVeltraDlg& Window;
};

}  // namespace

std::vector<Disagreement> WindowDisagreements(CVeltraDlg& window) {
  ::UpdateWindow(window);
  // Created after the update above, so the snapshots taken during the walk see freshly painted
  // buttons.
  Walk walk(window);
  walk.Layout();
  walk.SelectedOutputEq();
  walk.Outputs();
  walk.Master();
  walk.Sources();
  walk.Curves();
  return walk.Found;
}

// An empty list gives an empty text; otherwise each entry ends with its own line break.
std::string Describe(const std::vector<Disagreement>& disagreements) {
  std::string text;
  for (const Disagreement& d : disagreements)
    text += "control " + std::to_string(d.ControlId) + " (" + d.What + ") shows '" + d.Shown +
            "' where the model holds '" + d.Held + "'\n";
  return text;
}

// The window is kept by reference and must outlive this object. The clock does not start here, so
// a step may be built long before the script reaches it.
AgreementWait::AgreementWait(CVeltraDlg& window, std::string where, std::chrono::milliseconds patience)
    : Window(window), Where(std::move(where)), Patience(patience) {}

bool AgreementWait::operator()() {
  // Once finished, the result stays: later calls neither look at the window again nor report the
  // failure a second time.
  if (Done) return true;
  if (!Started) {
    Started = true;
    // The patience counts from the first call, the moment the script arrives at this step.
    Deadline = std::chrono::steady_clock::now() + Patience;
  }
  // Each look replaces the previous list, so a mismatch that has cleared up in the meantime is not
  // reported.
  Left = WindowDisagreements(Window);
  if (Left.empty()) return Done = true;
  // The deadline is tested after the look, so the window is examined at least once even with a
  // patience of zero.
  if (std::chrono::steady_clock::now() < Deadline) return false;
  ADD_FAILURE() << "the window does not show the model " << Where << ":\n" << Describe(Left);
  // True also after a failure, so the script moves on instead of hanging. Left keeps its entries,
  // and Agreed() therefore answers false.
  return Done = true;
}

}  // namespace main_window_test
