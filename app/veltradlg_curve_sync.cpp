// The curve sync tick: the selected output's EQ and cut-offs go from the model to the curve view
// when they changed, and what the user dragged in the view comes back into the model, to every
// output the coupling rule picks, and into the boxes and sliders; the band buttons follow their
// bands' gains.
#include "app/curve_sync.h"
#include "app/main_window_faces.h"
#include "app/veltradlg.h"
#include "model/coupling.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"

#include <cwchar>

namespace {

constexpr int kAllBands = 31;
constexpr int kTableSize = kOutputCount * kBandCount;

// Copies every entry of row that differs from its view copy; true when one did.
template <typename T>
bool TakeChangedRow(const T (&model)[kBandCount], T (&shown)[kBandCount]) {
  bool changed = false;
  for (int b = 0; b < kBandCount; ++b) {
    if (shown[b] == model[b]) continue;
    shown[b] = model[b];
    changed = true;
  }
  return changed;
}

// Writes a value, and its view copy, into every output of the mask.
template <typename Field>
void WriteToCoupled(int mask, Field field) {
  for (int k = 0; k < kOutputCount; ++k) {
    if ((mask & (1 << k)) != 0) field(k);
  }
}

}  // namespace

void CVeltraDlg::CurveSyncTick() {
  const int c = Model.CurrentChannel;
  if (c < 0 || c >= kOutputCount || CurveView.m_hWnd == nullptr) return;
  if (CurveView.m_nCurChannel != c) {
    // The selection moved without the view: what it holds is another output's curve, never a
    // drag of c's, and is not read back.
    RefreshCurveView(TRUE);
  } else if (!HandEqToView(c)) {
    HandCrossoverToView(c);
    const bool dragged = ReadViewBack(c);
    if (HandAllOutputsToView(c) || dragged) CurveView.Invalidate();
  }
  RepaintChangedBandButtons();
}

// The first of the Qs, frequencies and gains of output c that changed since the view was last
// given them; true when one did.
bool CVeltraDlg::HandEqToView(int c) {
  if (TakeChangedRow(Model.BandQs[c], Model.ShownBandQs[c])) {
    CurveView.SetCurrentQs(Model.BandQs[c], kBandCount);
    CurveView.SetChannelQs(&Model.BandQs[0][0], kTableSize);
  } else if (TakeChangedRow(Model.BandFreqs[c], Model.ShownBandFreqs[c])) {
    CurveView.SetCurrentFrequencies(Model.BandFreqs[c], kBandCount);
    CurveView.SetChannelFrequencies(&Model.BandFreqs[0][0], kTableSize);
  } else {
    if (!TakeChangedRow(Model.BandGains[c], Model.ShownBandGains[c])) return false;
    CurveView.SetCurrentGains(Model.BandGains[c], kBandCount);
    CurveView.SetChannelGains(&Model.BandGains[0][0], kTableSize);
  }
  CurveView.ComputeBandPoints(TRUE, kAllBands);
  return true;
}

void CVeltraDlg::HandCrossoverToView(int c) {
  const bool highPassChanged = Model.HighPassFreqs[c] != Model.ShownHighPassFreqs[c];
  if (!highPassChanged && Model.LowPassFreqs[c] == Model.ShownLowPassFreqs[c]) return;
  CurveView.SetMarkerHighlight(highPassChanged ? 0 : 1);
  HandCutOffsToView(c, TRUE);
}

void CVeltraDlg::HandCutOffsToView(int c, BOOL redraw) {
  Model.ShownHighPassFreqs[c] = Model.HighPassFreqs[c];
  Model.ShownLowPassFreqs[c] = Model.LowPassFreqs[c];
  HandAllCrossoversToView();
  CurveView.SetCrossover(Model.HighPassFreqs[c], Model.LowPassFreqs[c], Model.HighPassSlopes[c],
                         Model.LowPassSlopes[c], Model.HighPassTypes[c], Model.LowPassTypes[c], redraw);
}

bool CVeltraDlg::HandAllCrossoversToView() {
  return CurveView.SetAllCrossovers(Model.HighPassFreqs, Model.LowPassFreqs, Model.HighPassSlopes,
                                    Model.LowPassSlopes, Model.HighPassTypes, Model.LowPassTypes);
}

// Whatever changed the model (a read, a preset file, a reset, a coupled edit), every output's EQ
// and crossovers reach the view for its overlays, and the selected output's filter types and
// slopes, which the steps above do not compare; its cut-offs stay where those steps put them.
bool CVeltraDlg::HandAllOutputsToView(int c) {
  bool changed = CurveView.SetChannelQs(&Model.BandQs[0][0], kTableSize);
  changed |= CurveView.SetChannelFrequencies(&Model.BandFreqs[0][0], kTableSize);
  changed |= CurveView.SetChannelGains(&Model.BandGains[0][0], kTableSize);
  changed |= HandAllCrossoversToView();
  changed |= CurveView.SetCrossover(
      static_cast<int>(CurveView.GetHpfFrequency()), static_cast<int>(CurveView.GetLpfFrequency()),
      Model.HighPassSlopes[c], Model.LowPassSlopes[c], Model.HighPassTypes[c], Model.LowPassTypes[c], FALSE);
  return changed;
}

// What the user dragged in the view, into the model of every output the coupling rule picks
// for c, and into c's boxes, sliders and band buttons; true when anything changed.
bool CVeltraDlg::ReadViewBack(int c) {
  const int coupled = CoupledOutputs(c);
  bool changed = false;
  const unsigned int lowPass = CurveView.GetLpfFrequency();
  const unsigned int highPass = CurveView.GetHpfFrequency();
  if (IsViewFrequency(lowPass) && static_cast<int>(lowPass) != Model.LowPassFreqs[c]) {
    WriteToCoupled(coupled, [&](int k) {
      Model.LowPassFreqs[k] = Model.ShownLowPassFreqs[k] = static_cast<int>(lowPass);
    });
    SetDlgItemText(kHighCutEditId, FrequencyText(Model.LowPassFreqs[c]));
    changed = true;
  } else if (IsViewFrequency(highPass) && static_cast<int>(highPass) != Model.HighPassFreqs[c]) {
    WriteToCoupled(coupled, [&](int k) {
      Model.HighPassFreqs[k] = Model.ShownHighPassFreqs[k] = static_cast<int>(highPass);
    });
    SetDlgItemText(kLowCutEditId, FrequencyText(Model.HighPassFreqs[c]));
    changed = true;
  }
  const unsigned int* freqs = CurveView.GetCurrentFrequencies();
  const double* qs = CurveView.GetCurrentQs();
  const double* gains = CurveView.GetCurrentGains();
  for (int b = 0; b < kBandCount; ++b) {
    if (IsViewFrequency(freqs[b]) && static_cast<int>(freqs[b]) != Model.BandFreqs[c][b]) {
      const int freq = static_cast<int>(freqs[b]);
      WriteToCoupled(coupled, [&](int k) { Model.BandFreqs[k][b] = Model.ShownBandFreqs[k][b] = freq; });
      SetDlgItemText(kFreqEditIds[b], FrequencyText(freq));
      changed = true;
    }
    if (IsViewQ(qs[b]) && qs[b] != Model.BandQs[c][b]) {
      const double q = qs[b];
      WriteToCoupled(coupled, [&](int k) { Model.BandQs[k][b] = Model.ShownBandQs[k][b] = q; });
      CString text;
      text.Format(L"%.2lf", q);
      SetDlgItemText(kQEditIds[b], text);
      for (int k = 0; k < kOutputCount; ++k) Model.BandQIndex[k][b] = QIndexOf(Model.BandQs[k][b]);
      changed = true;
    }
    const int code = GainCodeOfViewGain(gains[b]);
    if (code != Model.BandGains[c][b]) {
      WriteToCoupled(coupled, [&](int k) { Model.BandGains[k][b] = Model.ShownBandGains[k][b] = code; });
      CString text;
      FormatEqGain(text, b);
      SetDlgItemText(kBandGainEditIds[b], text);
      BandSliders[b].SetPos(code);
      BandSliders[b].Invalidate();
      changed = true;
    }
  }
  return changed;
}

// Whatever way changed a band's gain (a slider, a box, the view, a coupled edit, a read), its
// button is drawn again once it shows another picture than the gain gives it.
void CVeltraDlg::RepaintChangedBandButtons() {
  const FaceInputs inputs{PeqMode, CurveView.GetOverlayMask()};
  for (int b = 0; b < kBandCount; ++b) {
    look::Face face;
    if (!MainWindowItemFace(BandButtonIds[b], 0, inputs, face) || face.Picture == BandButtonPictures[b])
      continue;
    if (CWnd* button = GetDlgItem(BandButtonIds[b])) button->Invalidate();
  }
}
