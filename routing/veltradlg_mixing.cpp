// The main window's way to the input mixing dialog. The dialog stores every level into the
// model itself and the upload carries it to the device, so its result is not used.
#include "app/veltradlg.h"
#include "routing/dialogchinputvol.h"

void CVeltraDlg::OnBnClickedInputVol() {
  CDialogChInputVol DlgChInputVol;
  OpenMixingDialog = &DlgChInputVol;
  DlgChInputVol.DoModal();
  OpenMixingDialog = nullptr;
}
