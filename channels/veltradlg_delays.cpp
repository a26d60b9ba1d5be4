// The twelve delay boxes seen from the main window: a typed delay committed when its box loses
// the focus, the two delays of a bridged pair kept equal, and the unit switch between
// milliseconds and centimetres. The boxes hold the steps; nothing here talks to the device.
#include "app/veltradlg.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"

CEditDelay& CVeltraDlg::DelayEdit(int output) {
  CEditDelay* const boxes[kOutputCount] = {&DelayEditFL,        &DelayEditFR,        &DelayEditRL,
                                           &DelayEditRR,        &DelayEditCenter,    &DelayEditSubwoofer,
                                           &ExtraDelayEdits[0], &ExtraDelayEdits[1], &ExtraDelayEdits[2],
                                           &ExtraDelayEdits[3], &ExtraDelayEdits[4], &ExtraDelayEdits[5]};
  return *boxes[output];
}

void CVeltraDlg::OnEnKillfocusDelay(UINT id) {
  int k = 0;
  while (k < kOutputCount && DelayEditIds[k] != static_cast<int>(id)) ++k;
  if (k == kOutputCount) return;
  CEditDelay& box = DelayEdit(k);
  CString text;
  box.GetWindowText(text);
  if (ParseDelayText(box.DelayStepPtr(), text, FALSE) == 0) {
    FormatDelay(box.DelayStepPtr(), text, FALSE);
  } else {
    MirrorDelayToPartner(k);
  }
  box.SetWindowText(text);
}

LRESULT CVeltraDlg::OnDelayChanged(WPARAM, LPARAM) {
  const CWnd* focus = GetFocus();
  for (int k = 0; focus != nullptr && k < kOutputCount; ++k) {
    if (DelayEdit(k).m_hWnd == focus->m_hWnd) {
      MirrorDelayToPartner(k);
      break;
    }
  }
  return 0;
}

void CVeltraDlg::MirrorDelayToPartner(int output) {
  if (!IsBridged(output)) return;
  const int step = DelayEdit(output).GetDelayStep();
  CEditDelay& partner = DelayEdit(BridgePartnerOf(output));
  if (partner.GetDelayStep() != step) partner.SetDelayStep(step);
}

void CVeltraDlg::ToggleDelayUnit() {
  Model.DelayUnit = Model.DelayUnit == DelayShownIn::kMilliseconds ? DelayShownIn::kCentimetres
                                                                   : DelayShownIn::kMilliseconds;
  for (int k = 0; k < kOutputCount; ++k) DelayEdit(k).UpdateDelayText();
  for (int id : DelayUnitIds) {
    if (CWnd* button = GetDlgItem(id)) button->Invalidate(FALSE);
  }
}

void CVeltraDlg::OnBnClickedDelayUnit(UINT) {
  ToggleDelayUnit();
}
