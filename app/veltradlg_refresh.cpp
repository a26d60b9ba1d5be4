// The main window's controls brought in line with the parameter model after a read, a reset,
// a change of the selected output or a rename: the EQ and crossover controls of the selected
// output, the level texts, the input-source combo and the owner-drawn buttons.
#include "app/veltradlg.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"

#include <cstdio>

namespace {

// Items 0..4 of the input-source combo.
constexpr int kSourceItems[5] = {1, 2, 3, 5, 9};

CString Decimal(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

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
    SetDlgItemText(kFreqEditIds[band], Decimal(Model.BandFreqs[o][band]));
  }
  SetDlgItemText(kHighCutEditId, Decimal(Model.LowPassFreqs[o]));
  LowPassTypeCombo.SetCurSel(Model.LowPassTypes[o]);
  LowPassTypeCombo.Invalidate(TRUE);
  LowPassSlopeCombo.SetCurSel(Model.LowPassSlopes[o]);
  LowPassSlopeCombo.Invalidate(TRUE);
  SetDlgItemText(kLowCutEditId, Decimal(Model.HighPassFreqs[o]));
  HighPassTypeCombo.SetCurSel(Model.HighPassTypes[o]);
  HighPassTypeCombo.Invalidate(TRUE);
  HighPassSlopeCombo.SetCurSel(Model.HighPassSlopes[o]);
  HighPassSlopeCombo.Invalidate(TRUE);
}

void CVeltraDlg::EnableEqEdits() {
  const BOOL enable = PeqMode != 0 ? TRUE : FALSE;
  for (int band = 0; band < kBandCount; ++band) {
    if (CWnd* box = GetDlgItem(kFreqEditIds[band])) box->EnableWindow(enable);
    if (CWnd* box = GetDlgItem(kQEditIds[band])) box->EnableWindow(enable);
  }
  CurveView.SetEditMode(PeqMode != 0 ? 1 : 0);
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
