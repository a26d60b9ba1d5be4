// The main window laid out for the device model: the background picture and the window's size,
// the output columns and the routing matrix at the layout's column pitch, the frames around the
// used columns, and which outputs and inputs are shown.
#include "app/veltradlg.h"
#include "controls/fitting_font.h"
#include "look/palette.h"
#include "look/picture_size.h"
#include "model/delay_steps.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "skin/skin_table.h"
#include "ui/column_places.h"
#include "ui/control_places.h"
#include "ui/dpi.h"

namespace {

// The skin families of the backgrounds by layout: Six, Ten, Twelve.
constexpr const char* kBackgroundFamilies[3] = {"background-six", "background-ten", "background-twelve"};

bool IsAuxInput(int input) {
  return input == 6 || input == 7 || input == 14 || input == 15;
}

ColumnLayout CurrentLayout() {
  return LayoutOfModel(Model.ModelCode.load());
}

}  // namespace

void CVeltraDlg::ApplyDeviceLayout() {
  ApplyModelBackground();
  LayoutChannelSelect();
  LayoutGainEdits();
  LayoutMuteButtons();
  LayoutPhaseButtons();
  LayoutDelayEdits();
  LayoutMixButtons();
  LayoutMixLabels();
  LayoutLevelSliders();
  LayoutLinkButtons();
  LayoutChannelHeaders();
  DrawChannelFrames();
  ApplyModelLayout();
  // The curve view shows the model of the outputs laid out, and no readout of a band hovered
  // before the pass.
  RefreshCurveView(TRUE);
}

void CVeltraDlg::ApplyModelBackground() {
  const DeviceModel model = Model.ModelCode.load();
  BackgroundBitmap.DeleteObject();
  BackgroundBitmap.LoadBitmap(static_cast<UINT>(
      veltra::skin::PictureOf(kBackgroundFamilies[static_cast<int>(LayoutOfModel(model))], DPI_CLASS())));
  BackgroundInfo = BITMAP{};
  BackgroundBitmap.GetBitmap(&BackgroundInfo);
  SetWindowPos(nullptr, 0, 0, BackgroundInfo.bmWidth, BackgroundInfo.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
  const BYTE alt = (Model.DeviceFlags.load() & 0x40) != 0 ? 1 : 0;
  const bool altChanged = alt != Model.AltInputLayout;
  Model.AltInputLayout = alt;
  if (altChanged || (LabelledModel && *LabelledModel != model)) Invalidate(TRUE);
  const int source = Model.InputSource.load();
  if (model != LabelledModel || source == kSourceBluetooth || source == kSourceUsb) SetInputLabels();
  LabelledModel = model;
}

void CVeltraDlg::SetInputLabels() {
  const DeviceModel model = Model.ModelCode.load();
  const bool usb = Model.InputSource.load() == kSourceUsb;
  const bool newModel = model != LabelledModel;
  for (int output = 0; output < kOutputCount; ++output) {
    for (int input = 0; input < kInputCount; ++input) {
      const bool bluetooth = input == kBtLeftInput || input == kBtRightInput;
      if (newModel ? IsAuxInput(input) : !bluetooth) continue;
      UINT text = 0;
      if (bluetooth && usb) {
        text = input == kBtLeftInput ? kUsbLeftString : kUsbRightString;
      } else if (newModel && model != DeviceModel::kTwelve) {
        text = static_cast<UINT>(InputNameIds[input]);
      } else {
        text = static_cast<UINT>(InputShortNameIds[input]);
      }
      const int id = MixLabelIds[output][input];
      // The label is drawn transparently: the window under it is repainted with the new text,
      // and the label keeps its visibility.
      SetDlgItemText(id, LoadText(text));
      InvalidateControlArea(id);
    }
  }
}

void CVeltraDlg::LayoutChannelSelect() {
  const ColumnLayout layout = CurrentLayout();
  for (int i = 0; i < UsedOutputs(layout); ++i)
    PlaceControl(ChannelSelectIds[i], ChannelSelectRect(layout, i));
}

void CVeltraDlg::PlaceOutputRow(const int* ids, OutputRow row) {
  const ColumnLayout layout = CurrentLayout();
  for (int i = 0; i < kOutputCount; ++i) PlaceControl(ids[i], OutputControlRect(row, layout, i));
}

void CVeltraDlg::LayoutGainEdits() {
  PlaceOutputRow(GainEditIds, OutputRow::kLevelBox);
}

void CVeltraDlg::LayoutMuteButtons() {
  PlaceOutputRow(MuteButtonIds, OutputRow::kMute);
}

void CVeltraDlg::LayoutPhaseButtons() {
  PlaceOutputRow(PhaseButtonIds, OutputRow::kPhase);
}

void CVeltraDlg::LayoutDelayEdits() {
  PlaceOutputRow(DelayEditIds, OutputRow::kDelayBox);
  // The boxes' width goes by the DPI class alone: the font that holds the longest delay, the
  // last step in centimetres, is fitted once, at the first pass.
  if (DelayEditFont.GetSafeHandle() != nullptr) return;
  CWnd* first = GetDlgItem(DelayEditIds[0]);
  if (first == nullptr || first->GetFont() == nullptr) return;
  LOGFONTW logFont = {};
  first->GetFont()->GetLogFont(&logFont);
  CString widest;
  const int last = kMaxDelayStep;
  FormatDelay(&last, widest, TRUE);
  CRect client;
  first->GetClientRect(&client);
  const LOGFONTW fitting = FittingFont(*first, logFont, widest, client.Width() - 2 * kEditTextMargin);
  DelayEditFont.CreateFontIndirect(&fitting);
  for (const int id : DelayEditIds) SetControlFont(id, DelayEditFont);
}

void CVeltraDlg::LayoutLinkButtons() {
  PlaceOutputRow(LinkButtonIds, OutputRow::kLink);
}

void CVeltraDlg::LayoutLevelSliders() {
  const ColumnLayout layout = CurrentLayout();
  const SIZE bitmap = look::PictureSize(ScreenPlaces().LevelSliders.EndBitmap);
  for (int i = 0; i < kOutputCount; ++i) PlaceControl(LevelSliderIds[i], LevelSliderRect(layout, i, bitmap));
}

void CVeltraDlg::LayoutChannelHeaders() {
  const ColumnLayout layout = CurrentLayout();
  // The first CH button picture of the class gives the size of all twelve.
  const SIZE bitmap = look::PictureSize(veltra::skin::PictureOf("overlay-ch1", DPI_CLASS()));
  for (int i = 0; i < kOutputCount; ++i)
    PlaceControl(ChannelHeaderIds[i], ChannelHeaderRect(layout, i, bitmap));
}

void CVeltraDlg::LayoutMixButtons() {
  const ColumnLayout layout = CurrentLayout();
  const bool alt = Model.AltInputLayout != 0;
  for (int input = 0; input < kInputCount; ++input) {
    const int row = MatrixRow(layout, input, alt);
    if (row < 0) continue;
    for (int i = 0; i < kOutputCount; ++i)
      PlaceControl(MixButtonIds[i][input], MixButtonRect(layout, alt, i, row));
  }
}

void CVeltraDlg::LayoutMixLabels() {
  const ColumnLayout layout = CurrentLayout();
  const bool alt = Model.AltInputLayout != 0;
  for (int input = 0; input < kInputCount; ++input) {
    const int row = MatrixRow(layout, input, alt);
    if (row < 0) continue;
    for (int i = 0; i < kOutputCount; ++i)
      PlaceControl(MixLabelIds[i][input], MixLabelRect(layout, alt, i, row));
  }
}

void CVeltraDlg::DrawChannelFrames() {
  // The frames go around the columns as they stand: the link stores a new device's model before
  // the window lays itself out for it, and frames of that model's layout would cut through the
  // controls, which a paint of the window alone does not draw again.
  const DeviceModel laidOut = LabelledModel.value_or(Model.ModelCode.load());
  const ChannelFrames frames = ChannelFramesOf(LayoutOfModel(laidOut));
  CDC* dc = GetDC();
  if (dc == nullptr) return;
  CPen dark(PS_SOLID, 0, look::kChannelFrame);
  CPen light(PS_SOLID, 0, look::kSelectedChannelFrame);
  const auto frame = [&](int i) {
    const int left = frames.X0 + frames.Pitch * i;
    const int right = left + frames.Width - 1;
    dc->MoveTo(left, frames.Top);
    dc->LineTo(right, frames.Top);
    dc->MoveTo(left, frames.Top);
    dc->LineTo(left, frames.Bottom);
    dc->MoveTo(right, frames.Top);
    dc->LineTo(right, frames.Bottom);
    dc->MoveTo(left, frames.Bottom);
    dc->LineTo(right + 1, frames.Bottom);
  };
  CPen* previous = dc->SelectObject(&dark);
  for (int i = 0; i < frames.Count; ++i) frame(i);
  dc->SelectObject(&light);
  frame(Model.CurrentChannel);
  dc->SelectObject(previous);
  ReleaseDC(dc);
}

void CVeltraDlg::ShowOutput(int output, int showCommand) {
  for (const int* ids : {ChannelSelectIds, PhaseButtonIds, MuteButtonIds, GainEditIds, LevelSliderIds,
                         DelayEditIds, ChannelHeaderIds}) {
    if (CWnd* control = GetDlgItem(ids[output])) control->ShowWindow(showCommand);
  }
}

void CVeltraDlg::HideOutputControls(int output) {
  if ((CurveView.GetOverlayMask() & 1 << output) != 0) CurveView.ToggleOverlayChannel(output);
  ShowOutput(output, SW_HIDE);
}

void CVeltraDlg::ShowCellLabel(int output, int input, int showCommand) {
  if (CWnd* label = GetDlgItem(MixLabelIds[output][input])) label->ShowWindow(showCommand);
}

void CVeltraDlg::ShowCell(int output, int input, int showCommand) {
  if (CWnd* button = GetDlgItem(MixButtonIds[output][input])) button->ShowWindow(showCommand);
  ShowCellLabel(output, input, showCommand);
}

void CVeltraDlg::ApplyModelLayout() {
  const DeviceModel model = Model.ModelCode.load();
  const auto showLink = [this](int output, int showCommand) {
    if (CWnd* link = GetDlgItem(LinkButtonIds[output])) link->ShowWindow(showCommand);
  };
  // A selection beyond the model's outputs moves to CH1, and the EQ controls follow at once; the
  // curve view follows at the end of the pass (the curve sync reads nothing back from a view that
  // holds another output's curve).
  const auto clampSelection = [this](int lastOutput) {
    if (Model.CurrentChannel <= lastOutput) return;
    Model.CurrentChannel = 0;
    if (CWnd* ch1 = GetDlgItem(ChannelSelectIds[0])) ch1->Invalidate(TRUE);
    ShowChannelEq();
    DrawChannelFrames();
  };
  switch (model) {
    case DeviceModel::kSix:
      clampSelection(5);
      for (int i = 6; i < kOutputCount; ++i) {
        HideOutputControls(i);
        // Placed right of the window's edge with the others of its output: hidden as they are.
        showLink(i, SW_HIDE);
        for (int j = 0; j < kInputCount; ++j) ShowCell(i, j, SW_HIDE);
      }
      for (int i = 0; i < 6; ++i) {
        for (int j : {4, 5, 12, 13}) ShowCell(i, j, SW_HIDE);
        for (int j : {0, 1, 2, 3, 8, 9, 10, 11}) ShowCell(i, j, SW_SHOW);
        for (int j : {14, 15}) ShowCell(i, j, Model.AltInputLayout != 0 ? SW_HIDE : SW_SHOW);
      }
      break;
    case DeviceModel::kTen:
      clampSelection(9);
      for (int i = 6; i < 10; ++i) {
        ShowOutput(i, SW_SHOW);
        showLink(i, SW_SHOW);
        for (int j = 0; j < kInputCount; ++j) ShowCell(i, j, SW_SHOW);
      }
      for (int i = 10; i < kOutputCount; ++i) {
        HideOutputControls(i);
        showLink(i, SW_HIDE);
        for (int j = 0; j < kInputCount; ++j) ShowCell(i, j, SW_HIDE);
      }
      break;
    case DeviceModel::kTwelve:
      for (int i = 6; i < kOutputCount; ++i) {
        ShowOutput(i, SW_SHOW);
        showLink(i, SW_SHOW);
        for (int j = 0; j < kInputCount; ++j) ShowCell(i, j, SW_SHOW);
      }
      for (int i = 0; i < 6; ++i) {
        for (int j : {4, 5, 12, 13, 14, 15}) ShowCell(i, j, SW_SHOW);
        for (int j : {0, 1, 2, 3, 8, 9, 10, 11}) ShowCellLabel(i, j, SW_SHOW);
      }
      break;
    default:
      break;
  }
}
