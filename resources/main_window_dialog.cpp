// Template 102: the main window, a popup without caption or border. The set-up and the layout by
// DPI class and device model place most controls in pixels; the template places those where
// the twelve-output layout puts them in the smallest class, so the window reads right before
// the first layout too. The curve view, the crossover group, the captions and the function
// buttons keep the template's places.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

#include <string>

namespace {

// The number boxes move the focus with their own keys: none is a tab stop.
constexpr DWORD kNumberBox = WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kTrackbar = WS_VISIBLE | TBS_VERT | TBS_BOTH | TBS_NOTICKS;
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
constexpr DWORD kLabel = WS_VISIBLE;
constexpr DWORD kPicture = WS_VISIBLE | SS_BITMAP;

// Template places from client pixels of the smallest class, whose 9-point base units are (7, 14).
constexpr short X(int px) {
  return static_cast<short>(px * 4 / 7);
}
constexpr short Y(int px) {
  return static_cast<short>(px * 8 / 14);
}

class Builder {
 public:
  explicit Builder(platform::DialogTemplate& t) : T(t) {}
  void Add(int id, const wchar_t* className, const std::wstring& text, DWORD style, short x, short y,
           short cx, short cy) {
    platform::DialogItemTemplate item;
    item.Id = id;
    item.ClassName = className;
    item.Text = text;
    item.Style = WS_CHILD | style;
    item.X = x;
    item.Y = y;
    item.Cx = cx;
    item.Cy = cy;
    T.Items.push_back(std::move(item));
  }
  void Edit(int id, short x, short y, short cx, short cy, DWORD hide = 0) {
    Add(id, L"Edit", L"", kNumberBox & ~hide, x, y, cx, cy);
  }
  void Button(int id, const std::wstring& text, short x, short y, short cx, short cy, DWORD hide = 0) {
    Add(id, L"Button", text, kOwnerDrawn & ~hide, x, y, cx, cy);
  }
  void Label(int id, const std::wstring& text, short x, short y, short cx, short cy, DWORD hide = 0) {
    Add(id, L"Static", text, kLabel & ~hide, x, y, cx, cy);
  }
  void Slider(int id, short x, short y, short cx, short cy) {
    Add(id, L"msctls_trackbar32", L"", kTrackbar, x, y, cx, cy);
  }
  void Combo(int id, short x, short y, short cx, short cy, DWORD hide = 0) {
    Add(id, L"ComboBox", L"", kCombo & ~hide, x, y, cx, cy);
  }

 private:
  platform::DialogTemplate& T;
};

// Hidden: the style loses WS_VISIBLE.
constexpr DWORD kHidden = WS_VISIBLE;

void AddEqArea(Builder& b) {
  for (int band = 0; band < 31; ++band) {
    const int x = 42 + 32 * band;
    // Centred over the band's boxes, whose texts are centred too.
    b.Add(kBandNumberIds[band], L"Static", std::to_wstring(band + 1), kLabel | SS_CENTER, X(x), Y(258), X(30),
          Y(16));
    b.Edit(kFreqEditIds[band], X(x), Y(274), X(30), Y(16));
    b.Edit(kQEditIds[band], X(x), Y(293), X(30), Y(16));
    b.Edit(kBandGainEditIds[band], X(x), Y(312), X(30), Y(16));
    b.Slider(kBandSliderIds[band], X(40 + 32 * band), Y(329), X(32), Y(90));
    b.Button(BandButtonIds[band], L"", X(51 + 32 * band), Y(422), X(10), Y(10));
  }
  b.Label(kEqRowLabelId, L"序号", 4, 148, 19, 8);
  b.Label(kFrequencyCaptionId, L"频率", 4, 158, 19, 8);
  b.Label(kQLabelId, L"Q值", 4, 169, 19, 8);
  b.Label(kGainLabelId, L"增益", 4, 179, 19, 8);
  b.Label(kScaleLabelIds[0], L"15", 5, 193, 15, 8);
  b.Label(kScaleLabelIds[1], L"0", 5, 211, 15, 8);
  b.Label(kScaleLabelIds[2], L"-15", 5, 229, 15, 8);
  b.Label(kBandButtonLabelId, L"直通", 0, 240, 26, 8);
}

void AddCurveAndCrossover(Builder& b) {
  b.Add(kCurveViewId, L"Static", L"Static", WS_VISIBLE | SS_NOTIFY, 24, 21, 567, 122);
  for (int k = 0; k < 12; ++k)
    b.Button(ChannelHeaderIds[k], L"CH" + std::to_wstring(k + 1), X(5), Y(48 + 16 * k), X(32), Y(12));
  b.Edit(kLowCutEditId, 624, 127, 43, 12);
  b.Edit(kHighCutEditId, 672, 127, 43, 12);
  b.Combo(kHighPassTypeComboId, 624, 107, 43, 30);
  b.Combo(kLowPassTypeComboId, 672, 107, 43, 30);
  b.Combo(kHighPassSlopeComboId, 624, 147, 43, 26);
  b.Combo(kLowPassSlopeComboId, 672, 147, 43, 30);
  b.Combo(kSourceComboId, 672, 45, 43, 30);
  // Centred over their columns, clear of the group's row label on their left.
  b.Add(kHighPassCaptionId, L"Static", L"高通", kLabel | SS_CENTER, 624, 90, 43, 12);
  b.Add(kLowPassCaptionId, L"Static", L"低通", kLabel | SS_CENTER, 672, 90, 43, 12);
  b.Label(kCrossoverFilterLabelId, L"滤波器", 597, 91, 23, 10);
  b.Label(kCrossoverTypeLabelId, L"类型:", 597, 111, 23, 10);
  b.Label(kCrossoverFreqLabelId, L"频率:", 597, 130, 23, 9);
  b.Label(kCrossoverSlopeLabelId, L"斜率:", 597, 151, 23, 9);
  b.Label(kSourceCaptionId, L"音源", 638, 49, 30, 8);
  b.Label(kHighLevelMixLabelId, L"高电平混入", 672, 70, 47, 8);
  b.Button(kHiLevelMixSwitchId, L"", X(1148), Y(122), X(12), Y(12));
}

void AddOutputColumns(Builder& b) {
  constexpr int kPitch = 105;
  for (int k = 0; k < 12; ++k) {
    const int x = 56 + kPitch * k;
    b.Button(ChannelSelectIds[k], L"CH" + std::to_wstring(k + 1), X(4 + kPitch * k), Y(440), X(100), Y(24));
    b.Edit(GainEditIds[k], X(x), Y(469), X(44), Y(16));
    b.Slider(LevelSliderIds[k], X(58 + kPitch * k), Y(493), X(40), Y(96));
    b.Button(MuteButtonIds[k], kNotMutedText, X(x), Y(597), X(44), Y(16));
    b.Button(PhaseButtonIds[k], L"正相", X(x), Y(623), X(44), Y(16));
    b.Button(LinkButtonIds[k], L"", X(x), Y(649), X(44), Y(16));
    b.Edit(DelayEditIds[k], X(x), Y(675), X(44), Y(16));
    // Entry 0 is the visible unit switch, placed with the function buttons.
    if (k > 0) b.Button(DelayUnitIds[k], L"毫秒", X(x), Y(695), X(44), Y(16), kHidden);
    b.Add(DelayLabelIds[k], L"Static", L"延时", WS_DISABLED, X(x - 30), Y(675), X(28), Y(16));
  }
}

// The routing matrix in the twelve-output rows: one row per input in display order.
void AddRoutingMatrix(Builder& b) {
  constexpr int kRowOfInput[16] = {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11};
  for (int k = 0; k < 12; ++k) {
    for (int input = 0; input < 16; ++input) {
      const int row = kRowOfInput[input];
      b.Button(MixButtonIds[k][input], L"", X(8 + 105 * k), Y(469 + 14 * row), X(12), Y(12));
      b.Label(MixLabelIds[k][input], L"", X(22 + 105 * k), Y(470 + 14 * row), X(42), Y(16));
    }
  }
}

void AddMasterAndFunctions(Builder& b) {
  b.Slider(kMasterSliderId, X(1110), Y(37), X(40), Y(120));
  b.Label(kMasterCaptionId, L"总音量", X(1057), Y(41), X(44), Y(16));
  b.Edit(kMasterEditId, X(1057), Y(79), X(44), Y(16));
  b.Button(kMasterMuteButtonId, kNotMutedText, X(1057), Y(117), X(44), Y(16));
  b.Button(kMinimizeButtonId, L"最小", X(1158), Y(4), X(42), Y(22));
  b.Button(kCloseButtonId, L"关闭", X(1200), Y(4), X(42), Y(22));
  b.Button(kResetGainButtonId, L"重置增益", 604, 233, 50, 14);
  b.Button(kEqModeButtonId, L"参数均衡", 604, 193, 50, 14);
  b.Button(kResetAllButtonId, L"重置全部", 604, 173, 50, 14);
  b.Button(kResetEqButtonId, L"重置均衡", 604, 213, 50, 14);
  b.Button(kInputVolButtonId, L"输入音量", 664, 213, 50, 14);
  b.Button(kFileButtonId, L"场景", 664, 193, 50, 14);
  b.Button(kSetupButtonId, L"设置", 664, 173, 50, 14);
  b.Button(DelayUnitIds[0], L"毫秒", 664, 233, 50, 14);
  b.Label(kConnectionLabelId, L"未连接", 672, 29, 43, 8);
  b.Add(kUsbPictureId, L"Static", L"#193", kPicture, 651, 26, 18, 13);
  b.Add(kLogoPictureId, L"Static", L"#685", kPicture, 600, 4, 74, 17);
}

// Controls that the window never shows: the bridge pairs and the four-output mode, the mode and
// source labels, the C export, the right-hand preset and firmware column, the device texts and
// the entries of the filter dialog and the delay calculator.
void AddHiddenControls(Builder& b) {
  for (int id : {kBridge12ComboId, kBridge34ComboId, kBridge56ComboId, kFourChModeComboId, kBridge78ComboId})
    b.Combo(id, 560, 290, 43, 30, kHidden);
  b.Label(kSaveModeLabelId, L"", 600, 2, 60, 8, kHidden);
  b.Label(kCurModeLabelId, L"", 600, 12, 60, 8, kHidden);
  b.Label(kSourceLabelId, L"", 600, 22, 60, 8, kHidden);
  b.Add(kUsbIdlePictureId, L"Static", L"#191", SS_BITMAP | WS_DISABLED, 651, 40, 18, 13);
  b.Add(kExportButtonId, L"Button", L"导出MCU参数", WS_TABSTOP | BS_PUSHBUTTON, 664, 253, 50, 14);
  const struct {
    int Id;
    const wchar_t* Text;
  } column[] = {{kSaveDspButtonId, L"保存DSP"}, {kSavePcButtonId, L"保存电脑"},
                {kLoadDspButtonId, L"调用DSP"}, {kLoadPcButtonId, L"调用电脑"},
                {kSourceButtonId, L"选择音源"}, {kUpdataButtonId, L"固件升级"}};
  for (int i = 0; i < 6; ++i)
    b.Button(column[i].Id, column[i].Text, 664, static_cast<short>(270 + 16 * i), 50, 14, kHidden);
  b.Label(kDeviceIdLabelId, L"", 530, 2, 60, 8, kHidden);
  b.Label(kVersionLabelId, L"", 530, 12, 60, 8, kHidden);
  b.Label(kUpgradeLabelId, L"", 530, 22, 60, 8, kHidden);
  const wchar_t* bridges[] = {L"桥接12", L"桥接34", L"桥接56", L"桥接78", L"桥接910", L"桥接1112"};
  for (int pair = 0; pair < 6; ++pair) {
    b.Add(kBridgeButtonIds[pair], L"Button", bridges[pair], WS_TABSTOP | WS_DISABLED | BS_OWNERDRAW, 560, 320,
          30, 10);
  }
  b.Button(kFilterSetupButtonId, L"滤波器设置", 604, 253, 50, 14, kHidden);
  b.Button(kDelayCaleButtonId, L"延时计算", 604, 270, 50, 14, kHidden);
}

platform::DialogTemplate MainWindow() {
  platform::DialogTemplate t;
  t.Id = kMainWindowDialog;
  t.Language = kChinese;
  t.Style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
  t.Cx = 722;
  t.Cy = 385;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 9;
  Builder b(t);
  AddCurveAndCrossover(b);
  AddEqArea(b);
  AddOutputColumns(b);
  AddRoutingMatrix(b);
  AddMasterAndFunctions(b);
  AddHiddenControls(b);
  return t;
}

bool RegisterTemplate() {
  platform::RegisterDialogTemplate(MainWindow());
  return true;
}

const bool Registered = RegisterTemplate();

}  // namespace
