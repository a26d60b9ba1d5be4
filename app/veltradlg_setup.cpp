// The main window's one-time set-up of its fixed controls for the screen's DPI class: fonts,
// label texts, and the places of the EQ area, the master volume group and the function buttons.
#include "app/control_places.h"
#include "app/dpi.h"
#include "link/inputs.h"
#include "platform/bitmap.h"
#include "resources/control_ids.h"
#include "veltradlg.h"

namespace {

constexpr int kMasterCaptionId = 1464;
constexpr int kHighPassCaptionId = 1738;
constexpr int kLowPassCaptionId = 1739;
constexpr int kHiLevelMixSwitchId = 1465;
constexpr int kUsbPictureId = 1266;
// The reset all, filter dialog, setup, EQ mode, reset EQ and reset gain buttons.
constexpr int kResetAndModeButtonIds[] = {1236, 1408, 1466, 1235, 1244, 1234};
// The input volume, file, delay unit and delay calculator buttons.
constexpr int kWindowFunctionButtonIds[] = {1409, 1410, 1262, 1411};
// The scale labels "15", "0", "-15" keep their template texts.
constexpr int kScaleLabelIds[] = {1447, 1448, 1449};

constexpr UINT kDelayLabelString = 183;
constexpr UINT kHighPassString = 227;
constexpr UINT kLowPassString = 228;

struct LabelText {
  int id;
  UINT string;
};
constexpr LabelText kLabelTexts[] = {
    {1451, 140}, {1452, 177}, {1413, 178}, {1412, 179}, {1445, 181}, {1446, 180}, {1450, 182},
    {1463, 185}, {1464, 186}, {1740, 229}, {1742, 230}, {1741, 179}, {1788, 231},
};

constexpr const wchar_t* kLabelFace = L"黑体";

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

SIZE BitmapSize(int id) {
  CBitmap bitmap;
  bitmap.LoadBitmap(static_cast<UINT>(id));
  BITMAP info = {};
  bitmap.GetBitmap(&info);
  return SIZE{info.bmWidth, info.bmHeight};
}

void CreateLabelFont(CFont& font, int height) {
  font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, FF_SWISS, kLabelFace);
}

}  // namespace

void CVeltraDlg::ReadScreenDpi() {
  ::ReadScreenDpi(m_hWnd);
}

void CVeltraDlg::PlaceControl(int id, const CRect& place) {
  if (CWnd* control = GetDlgItem(id)) {
    control->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER);
  }
}

void CVeltraDlg::SizeControl(int id, SIZE size) {
  if (CWnd* control = GetDlgItem(id)) {
    control->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
}

void CVeltraDlg::SetControlFont(int id, CFont& font) {
  if (CWnd* control = GetDlgItem(id)) control->SetFont(&font);
}

void CVeltraDlg::InitFreqEdits() {
  LOGFONTW logFont = {};
  if (CWnd* first = GetDlgItem(FreqEditIds[0]); first != nullptr && first->GetFont() != nullptr) {
    first->GetFont()->GetLogFont(&logFont);
  }
  logFont.lfWidth = ScaleDpi(logFont.lfWidth);
  logFont.lfHeight = ScreenPlaces().Fonts.EqEdit;
  EqEditFont.CreateFontIndirect(&logFont);
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(FreqEditIds[band], EqEditFont);
    PlaceControl(FreqEditIds[band], EqBoxRect(EqRow::kFreq, band));
  }
}

void CVeltraDlg::InitBandGainEdits() {
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(BandGainEditIds[band], EqEditFont);
    PlaceControl(BandGainEditIds[band], EqBoxRect(EqRow::kGain, band));
  }
}

void CVeltraDlg::InitQEdits() {
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(QEditIds[band], EqEditFont);
    PlaceControl(QEditIds[band], EqBoxRect(EqRow::kQ, band));
  }
}

void CVeltraDlg::InitEqSliders() {
  const SIZE channel = BitmapSize(ScreenPlaces().EqSliders.ChannelBitmap);
  for (int band = 0; band < kBandCount; ++band)
    PlaceControl(BandSliderIds[band], EqSliderRect(band, channel));
}

void CVeltraDlg::InitMasterVolume() {
  PlaceControl(kMasterSliderId, MasterSliderRect(BitmapSize(ScreenPlaces().Master.EndBitmap)));
  PlaceControl(kMasterEditId, MasterRect(MasterRow::kBox));
  PlaceControl(kMasterMuteButtonId, MasterRect(MasterRow::kMute));
  PlaceControl(kMasterCaptionId, MasterRect(MasterRow::kCaption));
}

void CVeltraDlg::InitBandButtons() {
  for (int id : kResetAndModeButtonIds) SizeControl(id, FunctionButtonSize());
  const SIZE bitmap = BitmapSize(ScreenPlaces().BandButtons.Bitmap);
  for (int band = 0; band < kBandCount; ++band)
    PlaceControl(BandButtonIds[band], BandButtonRect(band, bitmap));
}

void CVeltraDlg::InitPushButtons() {
  const SIZE sizeBitmap = BitmapSize(ScreenPlaces().WindowButtons.SizeBitmap);
  PlaceControl(kMinimizeButtonId, MinimizeButtonRect(sizeBitmap));
  PlaceControl(kCloseButtonId, CloseButtonRect(sizeBitmap));
  for (int id : kWindowFunctionButtonIds) SizeControl(id, FunctionButtonSize());
  PlaceControl(kHiLevelMixSwitchId, HiLevelMixSwitchRect());
}

void CVeltraDlg::InitStaticTexts() {
  const FontHeights& heights = ScreenPlaces().Fonts;
  CreateLabelFont(LabelFont, heights.Label);
  for (const LabelText& label : kLabelTexts) {
    SetControlFont(label.id, LabelFont);
    SetDlgItemText(label.id, LoadText(label.string));
  }
  for (int id : kScaleLabelIds) SetControlFont(id, LabelFont);
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(BandNumberIds[band], LabelFont);
    PlaceControl(BandNumberIds[band], EqBoxRect(EqRow::kNumber, band));
  }
  CreateLabelFont(MatrixFont, heights.Matrix);
  const CString delay = LoadText(kDelayLabelString);
  for (int id : DelayLabelIds) {
    SetControlFont(id, MatrixFont);
    SetDlgItemText(id, delay);
  }
  for (int output = 0; output < kOutputCount; ++output) {
    for (int input = 0; input < kInputCount; ++input) {
      SetControlFont(MixLabelIds[output][input], MatrixFont);
      SetDlgItemText(MixLabelIds[output][input], LoadText(static_cast<UINT>(InputNameIds[input])));
    }
  }
  CreateLabelFont(FilterFont, ScaleDpi(12));
  SetControlFont(kHighPassCaptionId, FilterFont);
  SetDlgItemText(kHighPassCaptionId, LoadText(kHighPassString));
  SetControlFont(kLowPassCaptionId, FilterFont);
  SetDlgItemText(kLowPassCaptionId, LoadText(kLowPassString));
}

void CVeltraDlg::SetMixTitleHeight() {
  MixTitleHeight = ScreenPlaces().MixTitleHeight;
}

void CVeltraDlg::SizeUsbPicture() {
  SizeControl(kUsbPictureId, BitmapSize(ScreenPlaces().UsbPictureBitmap));
}
