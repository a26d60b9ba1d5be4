// Template 306: the delay calculator, in English and Chinese (they differ in the unit label). A
// popup without title bar or border: the unit label in the title strip, the close button in the
// corner, the distance boxes of CH1..CH12 in three rows of four with their labels, and the two
// buttons that work the delays out and reset the distances. The default button is hidden, so
// Enter does nothing.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

constexpr DWORD kDistanceBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;

// CH1..CH12.
constexpr const wchar_t* kLabelTexts[12] = {L"CH1", L"CH2", L"CH3", L"CH4",  L"CH5",  L"CH6",
                                            L"CH7", L"CH8", L"CH9", L"CH10", L"CH11", L"CH12"};

// Four outputs a row, from the left edge of the panel.
constexpr short kColumnX0 = 8;
constexpr short kColumnPitch = 67;
constexpr short kLabelWidth = 20;
constexpr short kBoxX = 23;
constexpr short kBoxWidth = 38;
constexpr short kRowY0 = 36;
constexpr short kRowPitch = 22;

platform::DialogTemplate DelayCaleDialog(LANGID language, const wchar_t* unit) {
  platform::DialogTemplate t;
  t.Id = kDelayCaleDialog;
  t.Language = language;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_CENTER;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {IDOK, L"Button", L"确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 223, 129, 50, 14},
      {IDCANCEL, L"Button", L"取消", kOwnerDrawn, 0, 244, 3, 30, 14},
      {kDelayCaleUnitLabelId, L"Static", unit, WS_CHILD | WS_VISIBLE, 0, 11, 5, 120, 10},
  };
  for (int i = 0; i < 12; ++i) {
    const short x = static_cast<short>(kColumnX0 + kColumnPitch * (i % 4));
    const short y = static_cast<short>(kRowY0 + kRowPitch * (i / 4));
    t.Items.push_back({kDelayCaleLabelIds[i], L"Static", kLabelTexts[i], kLabel, 0, x, y, kLabelWidth, 12});
    t.Items.push_back({kDelayCaleBoxIds[i], L"Edit", L"", kDistanceBox, 0, static_cast<short>(x + kBoxX),
                       static_cast<short>(y + 1), kBoxWidth, 10});
  }
  t.Items.push_back({kDelayCaleCalculateButtonId, L"Button", L"延时计算", kOwnerDrawn, 0, 72, 114, 60, 16});
  t.Items.push_back({kDelayCaleResetButtonId, L"Button", L"重置", kOwnerDrawn, 0, 148, 114, 60, 16});
  return t;
}

const bool Registered = [] {
  platform::RegisterDialogTemplate(DelayCaleDialog(kEnglish, L"Unit：CM"));
  platform::RegisterDialogTemplate(DelayCaleDialog(kChinese, L"单位：厘米"));
  return true;
}();

}  // namespace
