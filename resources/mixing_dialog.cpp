// Template 308: the input mixing dialog, a popup without title bar or border. One level box and
// one horizontal slider per output (a column, CH1..CH12) and input (a row); the rows run Hi.1..
// Hi.6, Hi.7, Hi.8, AUX1, AUX2, Opt-L, Opt-R, BT-L, BT-R, then AUX3 and AUX4. Its default button
// is hidden, so Enter does nothing. The dialog sizes and places most controls itself.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

#include <string>

namespace {

constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLevelBox = kVisible | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kSlider = kVisible | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;

// The input index shown in each template row.
constexpr int kTemplateRowInputs[16] = {0, 1, 2, 3, 4, 5, 12, 13, 6, 7, 8, 9, 10, 11, 14, 15};
// The row labels' template texts, by input index.
constexpr const wchar_t* kRowTexts[16] = {
    L"高电平1", L"高电平2", L"高电平3", L"高电平4", L"高电平5", L"高电平6", L"AUX1", L"AUX2",
    L"光纤左",  L"光纤右",  L"蓝牙左",  L"蓝牙右",  L"高电平7", L"高电平8", L"AUX3", L"AUX4"};
constexpr short kColumnLabelX[12] = {72, 142, 204, 268, 332, 396, 460, 524, 588, 652, 716, 780};
// The last two rows are not quite level in the template.
constexpr short kAux3EditY[12] = {319, 318, 320, 319, 318, 319, 322, 321, 319, 321, 318, 318};
constexpr short kAux3SliderY[12] = {318, 322, 320, 319, 319, 321, 322, 322, 319, 319, 319, 319};
constexpr short kAux4EditY[12] = {334, 332, 332, 332, 333, 332, 335, 335, 333, 335, 335, 332};
constexpr short kAux4SliderY[12] = {332, 334, 332, 333, 334, 335, 335, 335, 333, 334, 335, 334};
constexpr int kBtLeft = 10;

short RowY(int row) {
  return static_cast<short>(42 + 20 * row);
}

platform::DialogItemTemplate Item(int id, const wchar_t* className, const wchar_t* text, DWORD style, short x,
                                  short y, short cx, short cy) {
  return platform::DialogItemTemplate{id, className, text, style, 0, x, y, cx, cy};
}

platform::DialogTemplate MixingDialog() {
  platform::DialogTemplate t;
  t.Id = kMixingDialog;
  t.Language = kChinese;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 824;
  t.Cy = 362;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items.push_back(Item(IDOK, L"Button", L"确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 231, 0, 25, 14));
  t.Items.push_back(Item(IDCANCEL, L"Button", L"", kOwnerDrawn, 786, 1, 31, 14));
  t.Items.push_back(Item(kMixTitleLabelId, L"Static", L"混音输入音量", kVisible, 7, 6, 59, 8));
  for (int o = 0; o < 12; ++o) {
    const short y = (o == 8 || o == 11) ? 25 : 26;
    const std::wstring text = L"CH" + std::to_wstring(o + 1);
    t.Items.push_back(Item(ChInputVolColumnLabelIds[o], L"Static", text.c_str(), kVisible | SS_CENTER,
                           kColumnLabelX[o], y, 22, 8));
  }
  for (int row = 0; row < 16; ++row) {
    const int k = kTemplateRowInputs[row];
    const short labelY = row == 14 ? 319 : row == 15 ? 333 : RowY(row);
    t.Items.push_back(
        Item(ChInputVolRowLabelIds[k], L"Static", kRowTexts[k], kVisible | SS_CENTER, 5, labelY, 39, 8));
  }
  for (int o = 0; o < 12; ++o) {
    for (int row = 0; row < 16; ++row) {
      const int k = kTemplateRowInputs[row];
      short editY = RowY(row);
      short sliderY = RowY(row);
      if (row == 14) {
        editY = kAux3EditY[o];
        sliderY = kAux3SliderY[o];
      } else if (row == 15) {
        editY = kAux4EditY[o];
        sliderY = kAux4SliderY[o];
      } else if (k == kBtLeft) {
        editY = static_cast<short>(editY + 1);
      }
      const short editX = static_cast<short>(51 + 64 * o);
      const short sliderX = static_cast<short>(73 + 64 * o);
      t.Items.push_back(Item(ChInputVolEditIds[o][k], L"Edit", L"", kLevelBox, editX, editY, 15, 12));
      t.Items.push_back(
          Item(ChInputVolSliderIds[o][k], L"msctls_trackbar32", L"", kSlider, sliderX, sliderY, 40, 10));
    }
  }
  return t;
}

const bool Registered = [] {
  platform::RegisterDialogTemplate(MixingDialog());
  return true;
}();

}  // namespace
