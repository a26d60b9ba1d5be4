// Template 297: the crossover filter dialog, in English and Chinese. A popup without a caption
// bar; the default OK button is hidden, the Cancel button owner-drawn, the combo boxes plain
// drop lists and the cut-off edits borderless.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

// A control's left, top, width and height, in dialog units.
struct Place {
  short X, Y, Cx, Cy;
};

// What changes with the language: the words and the horizontal places. The rows are common to both
// languages, so their y values stand in FilterSetup; only the two captions bring a full Place.
struct Texts {
  LANGID Language;
  const wchar_t* HighPass;
  const wchar_t* LowPass;
  const wchar_t* Type;
  const wchar_t* Freq;
  const wchar_t* HighPassSlope;
  const wchar_t* LowPassSlope;
  Place HighPassCaption, LowPassCaption;
  // In these pairs index 0 is the high-pass column on the left and 1 the low-pass column on the
  // right; one width serves both.
  short LabelX[2], LabelWidth;
  short ComboX[2], ComboWidth;
  short EditX[2], EditWidth;
};

// The values go by position, and neighbours often share a type, so two swapped entries would still
// compile. The labels end at the same x in both languages: 26 + 26 and 18 + 34 give 52 on the
// left, 151 + 26 and 143 + 34 give 177 on the right.
constexpr Texts kTexts[] = {
    {kEnglish,
     L"Highpass filter",
     L"Lowpass filter",
     L"Type:",
     L"Fre:",
     L"Oct:",
     L"Otc:",
     {32, 31, 86, 12},
     {159, 31, 87, 12},
     {26, 151},
     26,
     {55, 181},
     67,
     {61, 187},
     67},
    {kChinese,
     L"高通滤波器",
     L"低通滤波器",
     L"类型:",
     L"频率:",
     L"斜率:",
     L"斜率:",
     {41, 31, 62, 12},
     {166, 31, 63, 12},
     {18, 143},
     34,
     {55, 181},
     52,
     {55, 181},
     52},
};

platform::DialogTemplate FilterSetup(const Texts& t) {
  platform::DialogTemplate d;
  d.Id = kFilterSetupDialog;
  d.Language = t.Language;
  d.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  d.Cx = 280;
  d.Cy = 150;
  d.FontName = L"MS Shell Dlg";
  d.FontSize = 8;
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // Right-aligned text ends beside its field, whatever the length of the word.
  constexpr DWORD kLabel = kChild | SS_RIGHT;
  constexpr DWORD kCombo = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // Without ES_AUTOHSCROLL an edit would accept only as much text as fits its width.
  constexpr DWORD kEdit = kChild | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
  const Place& hp = t.HighPassCaption;
  const Place& lp = t.LowPassCaption;
  // Label ids 0..2 are the high-pass column from top to bottom, 3..5 the low-pass one. Rows are 26
  // units apart, and a 12-unit field starts 2 above its 8-unit label to centre on it: 76..88
  // around 78..86. The fields' order makes Tab go across both columns before moving down a row.
  d.Items = {
      {IDOK, L"Button", L"确定", WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 198, 129, 50, 14},
      {IDCANCEL, L"Button", L"取消", kOwnerDrawn, 0, 245, 0, 24, 12},
      // The title, in the strip of the ground as the file dialog's.
      {kStripTitleId, L"Static", L"", kChild, 0, 11, 6, 150, 8},
      {kFilterHighPassCaptionId, L"Static", t.HighPass, kChild | SS_CENTER, 0, hp.X, hp.Y, hp.Cx, hp.Cy},
      {kFilterLowPassCaptionId, L"Static", t.LowPass, kChild | SS_CENTER, 0, lp.X, lp.Y, lp.Cx, lp.Cy},
      {kFilterLabelIds[0], L"Static", t.Type, kLabel, 0, t.LabelX[0], 52, t.LabelWidth, 8},
      {kFilterLabelIds[1], L"Static", t.Freq, kLabel, 0, t.LabelX[0], 78, t.LabelWidth, 8},
      {kFilterLabelIds[2], L"Static", t.HighPassSlope, kLabel, 0, t.LabelX[0], 104, t.LabelWidth, 8},
      {kFilterLabelIds[3], L"Static", t.Type, kLabel, 0, t.LabelX[1], 52, t.LabelWidth, 8},
      {kFilterLabelIds[4], L"Static", t.Freq, kLabel, 0, t.LabelX[1], 78, t.LabelWidth, 8},
      {kFilterLabelIds[5], L"Static", t.LowPassSlope, kLabel, 0, t.LabelX[1], 104, t.LabelWidth, 8},
      {kHighPassTypeComboId, L"ComboBox", L"", kCombo, 0, t.ComboX[0], 50, t.ComboWidth, 30},
      {kLowPassTypeComboId, L"ComboBox", L"", kCombo, 0, t.ComboX[1], 50, t.ComboWidth, 30},
      {kLowCutEditId, L"Edit", L"", kEdit, 0, t.EditX[0], 76, t.EditWidth, 12},
      {kHighCutEditId, L"Edit", L"", kEdit, 0, t.EditX[1], 76, t.EditWidth, 12},
      {kHighPassSlopeComboId, L"ComboBox", L"", kCombo, 0, t.ComboX[0], 102, t.ComboWidth, 30},
      {kLowPassSlopeComboId, L"ComboBox", L"", kCombo, 0, t.ComboX[1], 102, t.ComboWidth, 30},
  };
  return d;
}

// Both templates go in under the same id and are told apart by their language. The result only
// serves to initialize Registered.
bool RegisterTemplates() {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(FilterSetup(texts));
  return true;
}

// Registration happens during static initialization. kTexts is constexpr, so it is ready by then.
const bool Registered = RegisterTemplates();

}  // namespace
