// The main window's one-time set-up of its fixed controls for the screen's DPI class: fonts,
// label texts, and the places of the EQ area, the master volume group and the function buttons.
#include "app/veltradlg.h"
#include "controls/fitting_font.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "look/picture_size.h"
#include "model/inputs.h"
#include "model/model.h"
#include "platform/paint_dc.h"
#include "resources/combo_items.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "ui/control_places.h"
#include "ui/dpi.h"

#include <algorithm>
#include <array>
#include <utility>

#include <span>
#include <tuple>

namespace {

// Space between the master fader and the connection picture, at 96 DPI.
constexpr int kUsbPictureGap = 4;
// The bridge and four-output boxes have the smallest class's drop button in every class.
constexpr int kBridgeArrowPng = 202;
constexpr int kMasterThumbOffset = 1;
// The reset all, filter dialog, setup, EQ mode, reset EQ and reset gain buttons.
constexpr int kResetAndModeButtonIds[] = {kResetAllButtonId, kFilterSetupButtonId, kSetupButtonId,
                                          kEqModeButtonId,   kResetEqButtonId,     kResetGainButtonId};
// The input volume, file, delay unit and delay calculator buttons.
constexpr int kWindowFunctionButtonIds[] = {kInputVolButtonId, kFileButtonId, DelayUnitIds[0],
                                            kDelayCaleButtonId};

struct LabelText {
  int Id;
  UINT String;
};
constexpr LabelText kLabelTexts[] = {
    {kSourceCaptionId, kSourcePrefixString},
    {kHighLevelMixLabelId, kHighLevelMixString},
    {kEqRowLabelId, kBandNumberString},
    {kFrequencyCaptionId, kFreqString},
    {kQLabelId, kQString},
    {kGainLabelId, kGainString},
    {kBandButtonLabelId, kBypassString},
    {kConnectionLabelId, kDisconnectedString},
    {kMasterCaptionId, kVolumeString},
    {kCrossoverTypeLabelId, kTypeString},
    {kCrossoverSlopeLabelId, kSlopeString},
    {kCrossoverFreqLabelId, kFreqString},
    {kCrossoverFilterLabelId, kFilterString},
};

// The crossover group's columns, top to bottom: caption, type, cut-off frequency, slope.
constexpr std::array<int, 4> kHighPassColumnIds = {kHighPassCaptionId, kHighPassTypeComboId, kLowCutEditId,
                                                   kHighPassSlopeComboId};
constexpr std::array<int, 4> kLowPassColumnIds = {kLowPassCaptionId, kLowPassTypeComboId, kHighCutEditId,
                                                  kLowPassSlopeComboId};

// Filter, Type, Freq and the slope row.
constexpr int kCrossoverRowLabelIds[] = {kCrossoverFilterLabelId, kCrossoverTypeLabelId,
                                         kCrossoverFreqLabelId, kCrossoverSlopeLabelId};

constexpr ComboItem kOffItem = {kBridgeOffString, nullptr};
constexpr ComboItem kSourceItems[] = {{kFirstSourceString, nullptr},
                                      {kAuxSourceString, nullptr},
                                      {kBluetoothSourceString, nullptr},
                                      {kOpticalSourceString, nullptr},
                                      {kUsbSourceString, nullptr}};

// The box of each band of an EQ row, in band order, with its band.
template <typename Row, typename Visit>
void ForEachBand(Row& row, Visit visit) {
  std::apply(
      [&](auto&... box) {
        int band = 0;
        (visit(box, band++), ...);
      },
      row);
}

// The widest text a band's frequency box shows.
constexpr const wchar_t* kWidestFreqText = L"20000";

void SetRangeAndSteps(CSliderCtrl& slider, int maximum) {
  slider.SetRange(0, maximum, FALSE);
  slider.SetLineSize(1);
  slider.SetPageSize(0);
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

void CVeltraDlg::InitLevelSliders() {
  const LevelSliderSkin& skin = ScreenPlaces().LevelSliders;
  const SIZE thumb = look::PictureSize(skin.ThumbBitmap);
  for (CNewSliderCtrl& slider : LevelSliders) {
    slider.SetThumbOffset(skin.ThumbOffset);
    slider.SetSplitAtThumbCentre();
    slider.SetThumbBitmap(static_cast<UINT>(skin.ThumbBitmap), thumb.cx, thumb.cy);
    slider.SetChannelBitmaps(static_cast<UINT>(skin.EndBitmap), static_cast<UINT>(skin.StartBitmap));
  }
  for (CNewSliderCtrl& slider : LevelSliders) SetRangeAndSteps(slider, kLevelOff);
}

void CVeltraDlg::InitGainEdits() {
  for (int i = 0; i < 6; ++i) ExtraGainEdits[i].SetChannel(6 + i, 0);
  GainEditFL.SubclassDlgItem(GainEditIds[0], this);
  GainEditFR.SubclassDlgItem(GainEditIds[1], this);
  GainEditRL.SubclassDlgItem(GainEditIds[2], this);
  GainEditRR.SubclassDlgItem(GainEditIds[3], this);
  GainEditCenter.SubclassDlgItem(GainEditIds[4], this);
  GainEditSubwoofer.SubclassDlgItem(GainEditIds[5], this);
  ExtraGainEdits[0].SubclassDlgItem(GainEditIds[6], this);
  ExtraGainEdits[1].SubclassDlgItem(GainEditIds[7], this);
}

// Each control of the crossover group's columns keeps its row and height and takes its column's
// place and width.
void CVeltraDlg::PlaceCrossoverColumns() {
  const CrossoverColumns& columns = ScreenPlaces().Crossover;
  for (const auto& [x, ids] :
       {std::pair{columns.HighPassX, kHighPassColumnIds}, std::pair{columns.LowPassX, kLowPassColumnIds}}) {
    for (const int id : ids) {
      CWnd* control = GetDlgItem(id);
      if (control == nullptr) continue;
      CRect rect;
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
      PlaceControl(id, CRect(x, rect.top, x + columns.Width, rect.bottom));
    }
  }
}

void CVeltraDlg::InitComboBoxes() {
  const ComboPlaces& places = ScreenPlaces().Combos;
  // An item naming the output at `index` (0 for CH1) as the basis.
  const auto basis = [](int index) { return ComboItem{kBasisStrings[index], nullptr}; };
  const ComboItem bridge12[] = {kOffItem, basis(0), basis(1)};
  const ComboItem bridge34[] = {kOffItem, basis(2), basis(3)};
  const ComboItem bridge56[] = {kOffItem, basis(4), basis(5)};
  const ComboItem fourOutputs[] = {kOffItem, basis(0), basis(1), basis(2), basis(3)};
  const ComboItem bridge78[] = {kOffItem, basis(6), basis(7)};
  // The hidden boxes of the bridge pairs and the four-output mode start off.
  Model.Bridge12 = 0;
  Model.Bridge34 = 0;
  Model.Bridge56 = 0;
  Model.FourOutputMode = 0;
  Model.Bridge78 = 0;
  const struct {
    CMyComboBox& Combo;
    std::span<const ComboItem> Items;
    const wchar_t* Face;
    int Arrows;
    int Selection;  // -1: none
  } combos[] = {
      {Bridge12Combo, bridge12, look::kSerifFace, kBridgeArrowPng, 0},
      {Bridge34Combo, bridge34, look::kSerifFace, kBridgeArrowPng, 0},
      {Bridge56Combo, bridge56, look::kSerifFace, kBridgeArrowPng, Model.Bridge56},
      {FourChModeCombo, fourOutputs, look::kSerifFace, kBridgeArrowPng, Model.FourOutputMode},
      {Bridge78Combo, bridge78, look::kSerifFace, kBridgeArrowPng, Model.Bridge78},
      {HighPassTypeCombo, kFilterTypeItems, look::kCaptionFace, places.ArrowPng, -1},
      {HighPassSlopeCombo, kFilterSlopeItems, look::kCaptionFace, places.ArrowPng, -1},
      {LowPassTypeCombo, kFilterTypeItems, look::kCaptionFace, places.ArrowPng, -1},
      {LowPassSlopeCombo, kFilterSlopeItems, look::kCaptionFace, places.ArrowPng, -1},
      {SourceCombo, kSourceItems, look::kCaptionFace, places.ArrowPng, Model.InputSource.load() - 1},
  };
  for (const auto& c : combos) {
    for (const ComboItem& item : c.Items) c.Combo.AddItem(ComboItemText(item), 0, look::kBrightText);
    c.Combo.FitTextFont(places.FontHeight, c.Face);
    c.Combo.SetArrowImages(static_cast<UINT>(c.Arrows), static_cast<UINT>(c.Arrows));
    if (c.Selection >= 0) c.Combo.SetCurSel(c.Selection);
    c.Combo.SetItemHeight(-1, static_cast<UINT>(places.FieldHeight));
  }
}

void CVeltraDlg::InitFreqEdits() {
  ForEachBand(FreqEdits, [&](auto& box, int band) { box.SubclassDlgItem(kFreqEditIds[band], this); });
  LOGFONTW logFont = {};
  if (CWnd* first = GetDlgItem(kFreqEditIds[0]); first != nullptr && first->GetFont() != nullptr) {
    first->GetFont()->GetLogFont(&logFont);
  }
  logFont.lfWidth = ScaleDpi(logFont.lfWidth);
  logFont.lfHeight = ScreenPlaces().Fonts.EqEdit;
  EqEditFont.CreateFontIndirect(&logFont);
  for (int band = 0; band < kBandCount; ++band)
    PlaceControl(kFreqEditIds[band], EqBoxRect(EqAreaRow::kFreq, band));
  CWnd& firstBox = std::get<0>(FreqEdits);
  CRect client;
  firstBox.GetClientRect(&client);
  const LOGFONTW freqFont =
      FittingFont(firstBox, logFont, kWidestFreqText, client.Width() - 2 * kEditTextMargin);
  EqFreqFont.CreateFontIndirect(&freqFont);
  for (int band = 0; band < kBandCount; ++band) SetControlFont(kFreqEditIds[band], EqFreqFont);
}

void CVeltraDlg::InitBandGainEdits() {
  ForEachBand(BandGainEdits, [&](auto& box, int band) {
    box.SubclassDlgItem(kBandGainEditIds[band], this);
    box.SetSlider(&BandSliders[band]);
  });
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(kBandGainEditIds[band], EqEditFont);
    PlaceControl(kBandGainEditIds[band], EqBoxRect(EqAreaRow::kGain, band));
  }
}

void CVeltraDlg::InitQEdits() {
  ForEachBand(QEdits, [&](auto& box, int band) { box.SubclassDlgItem(kQEditIds[band], this); });
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(kQEditIds[band], EqEditFont);
    PlaceControl(kQEditIds[band], EqBoxRect(EqAreaRow::kQ, band));
  }
}

void CVeltraDlg::InitEqSliders() {
  const EqSliderPlaces& skin = ScreenPlaces().EqSliders;
  const SIZE thumb = look::PictureSize(skin.ThumbBitmap);
  const SIZE channel = look::PictureSize(skin.ChannelBitmap);
  for (int band = 0; band < kBandCount; ++band) {
    CNewSliderCtrl& slider = BandSliders[band];
    slider.SetThumbOffset(skin.ThumbOffset);
    slider.SetThumbBitmap(static_cast<UINT>(skin.ThumbBitmap), thumb.cx, thumb.cy);
    slider.SetChannelBitmaps(static_cast<UINT>(skin.ChannelBitmap), static_cast<UINT>(skin.ChannelBitmap));
    PlaceControl(kBandSliderIds[band], EqSliderRect(band, channel));
  }
  // Position 0, gain code 0 (+15.0 dB), is at the top.
  for (CNewSliderCtrl& slider : BandSliders) SetRangeAndSteps(slider, kGainCodeMax);
}

void CVeltraDlg::InitMasterVolume() {
  const MasterPlaces& master = ScreenPlaces().Master;
  const SIZE thumb = look::PictureSize(master.ThumbBitmap);
  MasterSlider.SetThumbOffset(kMasterThumbOffset);
  MasterSlider.SetThumbBitmap(static_cast<UINT>(master.ThumbBitmap), thumb.cx, thumb.cy);
  MasterSlider.SetChannelBitmaps(static_cast<UINT>(master.EndBitmap), static_cast<UINT>(master.StartBitmap));
  SetRangeAndSteps(MasterSlider, kLevelOff);
  PlaceControl(kMasterSliderId, MasterSliderRect(look::PictureSize(master.EndBitmap)));
  MasterEdit.SubclassDlgItem(kMasterEditId, this);
  MasterEdit.SetControls(&MasterSlider, GetDlgItem(kMasterMuteButtonId));
  PlaceControl(kMasterEditId, MasterRect(MasterRow::kBox));
  PlaceControl(kMasterMuteButtonId, MasterRect(MasterRow::kMute));
  PlaceControl(kMasterCaptionId, MasterRect(MasterRow::kCaption));
}

void CVeltraDlg::InitBandButtons() {
  for (int id : kResetAndModeButtonIds) SizeControl(id, FunctionButtonSize());
  const SIZE bitmap = look::PictureSize(ScreenPlaces().BandButtons.Bitmap);
  for (int band = 0; band < kBandCount; ++band)
    PlaceControl(BandButtonIds[band], BandButtonRect(band, bitmap));
}

void CVeltraDlg::InitPushButtons() {
  const SIZE sizeBitmap = look::PictureSize(ScreenPlaces().WindowButtons.SizeBitmap);
  PlaceControl(kMinimizeButtonId, MinimizeButtonRect(sizeBitmap));
  PlaceControl(kCloseButtonId, CloseButtonRect(sizeBitmap));
  for (int id : kWindowFunctionButtonIds) SizeControl(id, FunctionButtonSize());
  PlaceControl(kHiLevelMixSwitchId, HiLevelMixSwitchRect());
}

void CVeltraDlg::InitStaticTexts() {
  const FontHeights& heights = ScreenPlaces().Fonts;
  look::MakeCaptionFont(LabelFont, heights.Label);
  for (const LabelText& label : kLabelTexts) {
    SetControlFont(label.Id, LabelFont);
    SetDlgItemText(label.Id, LoadText(label.String));
  }
  for (int id : kScaleLabelIds) SetControlFont(id, LabelFont);
  for (int band = 0; band < kBandCount; ++band) {
    SetControlFont(kBandNumberIds[band], LabelFont);
    PlaceControl(kBandNumberIds[band], EqBoxRect(EqAreaRow::kNumber, band));
  }
  look::MakeCaptionFont(MatrixFont, heights.Matrix);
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
  look::MakeCaptionFont(FilterFont, ScaleDpi(12));
  SetControlFont(kHighPassCaptionId, FilterFont);
  SetDlgItemText(kHighPassCaptionId, LoadText(kHighPassString));
  SetControlFont(kLowPassCaptionId, FilterFont);
  SetDlgItemText(kLowPassCaptionId, LoadText(kLowPassString));
}

// The template puts the crossover group's row labels over the left frame of their panel at some
// classes, and the band buttons' label at the window's very edge: each starts inside its panel
// (the band buttons' label where the EQ rows' labels start), its right end kept.
void CVeltraDlg::KeepRowLabelsInsideTheirPanels() {
  const auto startAt = [this](int id, LONG left) {
    CWnd* label = GetDlgItem(id);
    if (label == nullptr) return;
    CRect rect;
    label->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.left = std::max(rect.left, left);
    PlaceControl(id, rect);
  };
  for (int id : kCrossoverRowLabelIds) startAt(id, CrossoverLabelLeft());
  if (CWnd* eqRowLabel = GetDlgItem(kEqRowLabelId)) {
    CRect rect;
    eqRowLabel->GetWindowRect(&rect);
    ScreenToClient(&rect);
    startAt(kBandButtonLabelId, rect.left);
  }
}

// The template puts the source combo's caption under the master fader: it stands between the
// fader and the combo, level with the combo, a label's margin clear of both.
void CVeltraDlg::PlaceSourceCaptionBesideItsCombo() {
  CWnd* caption = GetDlgItem(kSourceCaptionId);
  CWnd* combo = GetDlgItem(kSourceComboId);
  if (caption == nullptr || combo == nullptr) return;
  CRect label, field;
  caption->GetWindowRect(&label);
  ScreenToClient(&label);
  combo->GetWindowRect(&field);
  ScreenToClient(&field);
  const CRect fader = MasterSliderRect(look::PictureSize(ScreenPlaces().Master.EndBitmap));
  const int margin = LabelMargin();
  const int top = (field.top + field.bottom - label.Height()) / 2;
  PlaceControl(kSourceCaptionId, CRect(fader.right + margin, top, field.left - margin, top + label.Height()));
}

void CVeltraDlg::SetMixTitleHeight() {
  MixTitleHeight = ScreenPlaces().MixTitleHeight;
}

void CVeltraDlg::SubclassCutOffEdits() {
  LowCutEdit.SubclassDlgItem(kLowCutEditId, this);
  HighCutEdit.SubclassDlgItem(kHighCutEditId, this);
}

void CVeltraDlg::SizeUsbPicture() {
  SizeControl(kUsbPictureId, look::PictureSize(ScreenPlaces().UsbPictureBitmap));
  KeepUsbPictureClearOfMasterFader();
}

// The template puts the connection picture where the master fader's thumb reaches at some
// classes; the picture and its label move right until they clear the fader.
void CVeltraDlg::KeepUsbPictureClearOfMasterFader() {
  CWnd* picture = GetDlgItem(kUsbPictureId);
  if (picture == nullptr) return;
  CRect place;
  picture->GetWindowRect(&place);
  ScreenToClient(&place);
  const CRect fader = MasterSliderRect(look::PictureSize(ScreenPlaces().Master.EndBitmap));
  const int shift = fader.right + ScaleDpi(kUsbPictureGap) - place.left;
  if (shift <= 0) return;
  CRect client;
  GetClientRect(&client);
  for (int id : {kUsbPictureId, kConnectionLabelId}) {
    if (CWnd* control = GetDlgItem(id)) {
      CRect rect;
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
      rect.OffsetRect(shift, 0);
      // The label's text is short and left-aligned: what its box loses at the edge is empty.
      rect.right = std::min(rect.right, client.right);
      PlaceControl(id, rect);
    }
  }
}
