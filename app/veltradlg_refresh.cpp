// The main window's controls brought in line with the parameter model after a read, a reset,
// a change of the selected output or of the input source, or a rename: the EQ and crossover
// controls of the selected output, the level texts, the input-source combo and the routing
// matrix's input labels, and the owner-drawn buttons.
#include "app/veltradlg.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"

#include <cstdio>
#include <span>
#include <utility>

namespace {

// Items 0..4 of the input-source combo.
constexpr int kSourceItems[5] = {1, 2, 3, 5, 9};

CString QText(double q) {
  CString text;
  text.Format(L"%.2lf", q);
  return text;
}

}  // namespace

int SourceComboItem(int source) {
  for (int item = 0; item < 5; ++item)
    if (kSourceItems[item] == source) return item;
  return -1;
}

void CVeltraDlg::ShowChannelEq() {
  const int o = Model.CurrentChannel;
  for (int band = 0; band < kBandCount; ++band) {
    CString gain;
    FormatEqGain(gain, band);
    SetDlgItemText(kBandGainEditIds[band], gain);
    if (CWnd* button = GetDlgItem(BandButtonIds[band])) button->Invalidate(TRUE);
    SetDlgItemText(kQEditIds[band], QText(Model.BandQs[o][band]));
    BandSliders[band].SetPos(Model.BandGains[o][band]);
    SetDlgItemText(kFreqEditIds[band], FrequencyText(Model.BandFreqs[o][band]));
  }
  SetDlgItemText(kHighCutEditId, FrequencyText(Model.LowPassFreqs[o]));
  LowPassTypeCombo.SetCurSel(Model.LowPassTypes[o]);
  LowPassTypeCombo.Invalidate(TRUE);
  LowPassSlopeCombo.SetCurSel(Model.LowPassSlopes[o]);
  LowPassSlopeCombo.Invalidate(TRUE);
  SetDlgItemText(kLowCutEditId, FrequencyText(Model.HighPassFreqs[o]));
  HighPassTypeCombo.SetCurSel(Model.HighPassTypes[o]);
  HighPassTypeCombo.Invalidate(TRUE);
  HighPassSlopeCombo.SetCurSel(Model.HighPassSlopes[o]);
  HighPassSlopeCombo.Invalidate(TRUE);
}

void CVeltraDlg::EnableEqEdits() {
  const BOOL enable = PeqMode != EqMode::kGraphic ? TRUE : FALSE;
  for (int band = 0; band < kBandCount; ++band) {
    if (CWnd* box = GetDlgItem(kFreqEditIds[band])) box->EnableWindow(enable);
    if (CWnd* box = GetDlgItem(kQEditIds[band])) box->EnableWindow(enable);
  }
  CurveView.SetEditMode(PeqMode != EqMode::kGraphic ? 1 : 0);
}

void CVeltraDlg::ShowChannelLevelText(int output, int editId) {
  CString text;
  FormatOutputVolume(text, output);
  SetDlgItemText(editId, text);
}

// A source with no item of its own shows an empty face rather than another source's item.
void CVeltraDlg::ShowInputSourceCombo() {
  SourceCombo.SetCurSel(SourceComboItem(Model.InputSource.load()));
  SourceCombo.Invalidate(TRUE);
  if (CWnd* button = GetDlgItem(kHiLevelMixSwitchId)) button->Invalidate(TRUE);
}

// The labels are coloured by the source they belong to (OnCtlColor): the group of the source shown
// so far and that of the new one are painted again. Runs before ShownInputSource takes the new
// source. A code with no group of its own was shown with the High Level group lit.
void CVeltraDlg::RefreshSourceLabels() {
  const int shown = Model.ShownInputSource;
  const int source = Model.InputSource.load();
  const std::span<const int> before =
      InputsOfSource(InputsOfSource(shown).empty() ? kSourceHighLevel : shown);
  for (int row = 0; row < kOutputCount; ++row) {
    for (int input : before) InvalidateControlArea(MixLabelIds[row][input]);
    if (source == kSourceBluetooth || source == kSourceUsb) {
      ShowBtOrUsbLabels(row, source);
      continue;
    }
    for (int input : InputsOfSource(source)) InvalidateControlArea(MixLabelIds[row][input]);
  }
}

// The Bluetooth inputs carry the USB source too, and are named after the one in use, as the model's
// layout names them.
void CVeltraDlg::ShowBtOrUsbLabels(int row, int source) {
  UINT left = 0;
  UINT right = 0;
  if (source == kSourceBluetooth) {
    const int* names = Model.ModelCode.load() == DeviceModel::kTwelve ? InputShortNameIds : InputNameIds;
    left = static_cast<UINT>(names[kBtLeftInput]);
    right = static_cast<UINT>(names[kBtRightInput]);
  } else if (source == kSourceUsb) {
    left = kUsbLeftString;
    right = kUsbRightString;
  } else {
    return;
  }
  for (const auto& [input, text] : {std::pair{kBtLeftInput, left}, std::pair{kBtRightInput, right}}) {
    const int id = MixLabelIds[row][input];
    SetDlgItemText(id, LoadText(text));
    InvalidateControlArea(id);
  }
}

void CVeltraDlg::RepaintChannelButtons(BOOL noFrames) {
  for (int id : ChannelSelectIds)
    if (CWnd* button = GetDlgItem(id)) button->Invalidate(TRUE);
  if (!noFrames) DrawChannelFrames();
}

void CVeltraDlg::RepaintLinkButtons() {
  for (int id : LinkButtonIds)
    if (CWnd* button = GetDlgItem(id)) button->Invalidate(TRUE);
}

void CVeltraDlg::RepaintBridgeButtons() {
  for (int id : kBridgeButtonIds)
    if (CWnd* button = GetDlgItem(id)) button->Invalidate(TRUE);
}
