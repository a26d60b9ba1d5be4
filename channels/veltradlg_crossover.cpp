// The crossover filters of the selected output in the main window: the four type and slope
// combo boxes, the two cut-off boxes' commit on the loss of focus, and the filter dialog, whose
// combo choices come back as WM_FILTER_OPTION and are applied as a choice in the main window's
// own combo boxes. Types and slopes are handed to the curve view here; cut-offs reach it on
// the curve sync tick.
#include "app/veltradlg.h"
#include "channels/crossover_choice.h"
#include "channels/dialogfiltersetup.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kHighPassMarker = 0;
constexpr int kLowPassMarker = 1;

}  // namespace

void CVeltraDlg::OnSelchangeHighPassType() {
  ApplyCrossoverCombo(CrossoverChoice::kHighPassType);
}

void CVeltraDlg::OnSelchangeLowPassType() {
  ApplyCrossoverCombo(CrossoverChoice::kLowPassType);
}

void CVeltraDlg::OnSelchangeHighPassSlope() {
  ApplyCrossoverCombo(CrossoverChoice::kHighPassSlope);
}

void CVeltraDlg::OnSelchangeLowPassSlope() {
  ApplyCrossoverCombo(CrossoverChoice::kLowPassSlope);
}

CMyComboBox& CVeltraDlg::CrossoverCombo(CrossoverChoice kind) {
  switch (kind) {
    case CrossoverChoice::kHighPassType:
      return HighPassTypeCombo;
    case CrossoverChoice::kHighPassSlope:
      return HighPassSlopeCombo;
    case CrossoverChoice::kLowPassType:
      return LowPassTypeCombo;
    case CrossoverChoice::kLowPassSlope:
      break;
  }
  return LowPassSlopeCombo;
}

void CVeltraDlg::ApplyCrossoverCombo(CrossoverChoice kind) {
  const int choice = CrossoverCombo(kind).GetCurSel();
  // A box without a selection has nothing to store.
  if (choice < 0) return;
  StoreCrossoverChoice(kind, choice);
  const bool highPass = kind == CrossoverChoice::kHighPassType || kind == CrossoverChoice::kHighPassSlope;
  CurveView.SetMarkerHighlight(highPass ? kHighPassMarker : kLowPassMarker);
  HandCutOffsToView(Model.CurrentChannel, TRUE);
}

void CVeltraDlg::OnEnKillfocusLowCut() {
  CString text;
  LowCutEdit.GetWindowText(text);
  if (const auto shown = CommitFreqText(text, 0, kHighPassTarget)) LowCutEdit.SetWindowText(*shown);
}

void CVeltraDlg::OnEnKillfocusHighCut() {
  CString text;
  HighCutEdit.GetWindowText(text);
  if (const auto shown = CommitFreqText(text, 0, kLowPassTarget)) HighCutEdit.SetWindowText(*shown);
}

void CVeltraDlg::OnBnClickedFilterSetup() {
  CDialogFilterSetup dialog;
  dialog.DoModal();
  // The dialog's cut-off boxes write the model alone: the main window's boxes would show the
  // old frequencies, and leaving one of them would store its old text back.
  const int c = Model.CurrentChannel;
  LowCutEdit.SetWindowText(FrequencyText(Model.HighPassFreqs[c]));
  HighCutEdit.SetWindowText(FrequencyText(Model.LowPassFreqs[c]));
}

LRESULT CVeltraDlg::OnFilterOption(WPARAM wParam, LPARAM lParam) {
  if (wParam > static_cast<WPARAM>(CrossoverChoice::kLowPassSlope)) return 0;
  const auto kind = static_cast<CrossoverChoice>(wParam);
  CMyComboBox& combo = CrossoverCombo(kind);
  // An index the box has no item for would leave it without a selection and the model with a
  // value no filter has.
  if (lParam < 0 || lParam >= combo.GetCount()) return 0;
  combo.SetCurSel(static_cast<int>(lParam));
  ApplyCrossoverCombo(kind);
  return 0;
}
