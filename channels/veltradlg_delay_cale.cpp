// The main window's side of the delay calculator: it opens the dialog with the distances of the
// last calculation and takes each output's result into its delay box.
#include "app/veltradlg.h"
#include "channels/dialogdelaycale.h"

void CVeltraDlg::OnBnClickedDelayCale() {
  CDialogDelayCale dialog(this);
  dialog.SetDistances(ChannelDistances);
  dialog.DoModal();
}

LRESULT CVeltraDlg::OnDelayCalculated(WPARAM wParam, LPARAM lParam) {
  if (wParam >= 12) return 0;
  const int output = static_cast<int>(wParam);
  const DWORD packed = static_cast<DWORD>(lParam);
  // The step goes into this output's box alone: a bridged partner follows only the box's own
  // changes.
  DelayEdit(output).SetDelayStep(static_cast<int>(packed & 0xFFFF));
  ChannelDistances[output] = static_cast<int>(packed >> 16);
  return 0;
}
