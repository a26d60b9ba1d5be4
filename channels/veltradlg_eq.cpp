// The main window's side of EQ band editing: the boxes' focus notifications commit what was
// typed, a band slider sets its band's gain, and the EQ mode button switches between
// parametric and graphic EQ. Every change goes to the coupled outputs through the link copies;
// the curve view picks it up on its next sync tick.
#include "app/veltradlg.h"
#include "model/link_copy.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"

namespace {

// The band of any of its three boxes.
int BandOfBox(UINT id) {
  for (const auto* ids : {&kFreqEditIds, &kBandGainEditIds, &kQEditIds}) {
    if (const int band = IndexOfId(*ids, static_cast<int>(id)); band >= 0) return band;
  }
  return -1;
}

CString WindowText(CWnd* wnd) {
  CString text;
  if (wnd != nullptr) wnd->GetWindowText(text);
  return text;
}

}  // namespace

void CVeltraDlg::OnEnSetfocusEq(UINT id) {
  if (const int band = BandOfBox(id); band >= 0) CurveView.SelectQBand(band);
}

void CVeltraDlg::OnEnKillfocusFre(UINT id) {
  const int band = IndexOfId(kFreqEditIds, static_cast<int>(id));
  if (band < 0) return;
  CWnd* box = GetDlgItem(static_cast<int>(id));
  const auto shown = CommitFreqText(WindowText(box), band, 0);
  if (shown && box != nullptr) box->SetWindowText(*shown);
}

void CVeltraDlg::OnEnKillfocusQ(UINT id) {
  const int band = IndexOfId(kQEditIds, static_cast<int>(id));
  if (band < 0) return;
  CWnd* box = GetDlgItem(static_cast<int>(id));
  if (CheckQText(band, WindowText(box))) LinkBandQ(band);
  CString text;
  text.Format(L"%.2lf", Model.BandQs[Model.CurrentChannel][band]);
  if (box != nullptr) box->SetWindowText(text);
}

void CVeltraDlg::OnEnKillfocusFreqGain(UINT id) {
  const int band = IndexOfId(kBandGainEditIds, static_cast<int>(id));
  if (band < 0) return;
  CWnd* box = GetDlgItem(static_cast<int>(id));
  CString shown;
  if (CommitGainText(band, WindowText(box), shown)) {
    BandSliders[band].SetPos(Model.BandGains[Model.CurrentChannel][band]);
    BandSliders[band].Invalidate(TRUE);
  }
  if (box != nullptr) box->SetWindowText(shown);
}

void CVeltraDlg::OnBandSlider(int band, CNewSliderCtrl& slider, int gainEditId) {
  Model.BandGains[Model.CurrentChannel][band] = slider.GetPos();
  LinkBandGain(band);
  CString text;
  FormatEqGain(text, band);
  SetDlgItemText(gainEditId, text);
  if (CWnd* box = GetDlgItem(gainEditId)) {
    box->SendMessage(EM_SETSEL, 0, -1);
    box->SetFocus();
  }
  if (CWnd* button = GetDlgItem(BandButtonIds[band])) button->Invalidate(TRUE);
}

void CVeltraDlg::OnBnClickedPeq() {
  PeqMode = PeqMode == EqMode::kGraphic ? EqMode::kParametric : EqMode::kGraphic;
  EnableEqEdits();
  if (CWnd* button = GetDlgItem(kEqModeButtonId)) button->Invalidate(TRUE);
}
