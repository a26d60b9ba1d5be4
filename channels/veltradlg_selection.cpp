// The main window's choice of the output that the band and crossover controls and the curve
// view's editable curve show, the rename of an output from its select button, the outputs whose
// curves the view draws behind the selected one, and the arrow keys' moves along the row of
// delay boxes and the row of level boxes. Nothing here sends to the device.
#include "app/veltradlg.h"
#include "channels/focus_ring.h"
#include "model/model.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

void CVeltraDlg::OnBnClickedSelectCh(UINT id) {
  const int output = IndexOfId(ChannelSelectIds, static_cast<int>(id));
  if (output < 0) return;
  Model.CurrentChannel = output;
  RepaintChannelButtons(FALSE);
  ShowChannelEq();
  RefreshCurveView(TRUE);
  DrawChannelFrames();
}

// The first click of the double click has selected the output already.
void CVeltraDlg::OnBnDoubleclickedSelectCh(UINT id) {
  const int output = IndexOfId(ChannelSelectIds, static_cast<int>(id));
  if (output >= 0) RenameChannel(output);
}

LRESULT CVeltraDlg::OnChannelNameChanged(WPARAM wParam, LPARAM) {
  if (wParam >= static_cast<WPARAM>(kOutputCount)) return 0;
  if (CWnd* button = GetDlgItem(ChannelSelectIds[wParam])) button->Invalidate(TRUE);
  return 0;
}

void CVeltraDlg::OnBnClickedCurveCh(UINT id) {
  const int output = IndexOfId(ChannelHeaderIds, static_cast<int>(id));
  if (output < 0) return;
  CurveView.ToggleOverlayChannel(output);
  CurveView.Invalidate(TRUE);
}

LRESULT CVeltraDlg::MoveEditFocus(WPARAM wParam, LPARAM) {
  const UINT key = static_cast<UINT>(wParam);
  if (key != VK_LEFT && key != VK_RIGHT) return 0;
  const CWnd* focus = GetFocus();
  if (focus == nullptr) return 0;
  for (const int(*row)[kOutputCount] : {&DelayEditIds, &GainEditIds}) {
    for (int k = 0; k < kOutputCount; ++k) {
      const CWnd* box = GetDlgItem((*row)[k]);
      if (box == nullptr || box->m_hWnd != focus->m_hWnd) continue;
      const int target = FocusRingTarget(k, key, Model.ModelCode.load());
      if (CWnd* next = GetDlgItem((*row)[target])) next->SendMessage(WM_FOCUS_NAV, 0, 0);
      return 0;
    }
  }
  return 0;
}
