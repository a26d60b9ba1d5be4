// The main window's EQ flattening: a band's bypass button flattens or restores that band of the
// selected output and the outputs coupled with it, button 1234 flattens or restores every gain of
// every output at once, and button 1244 puts every band of every output back to its defaults
// after the user agrees. The bypass buttons' pictures and the curve view follow on the curve
// sync tick.
#include "app/veltradlg.h"
#include "channels/band_bypass.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/msgbox.h"
#include "presets/alert_box.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "ui/program_globals.h"

void CVeltraDlg::OnBnClickedBypass(UINT id) {
  for (int band = 0; band < kBandCount; ++band) {
    if (BandButtonIds[band] != static_cast<int>(id)) continue;
    ToggleBandBypass(band);
    CString gain;
    FormatEqGain(gain, band);
    SetDlgItemText(kBandGainEditIds[band], gain);
    BandSliders[band].SetPos(Model.BandGains[Model.CurrentChannel][band]);
    BandSliders[band].Invalidate(TRUE);
    CurveView.SelectQBand(band);
  }
}

void CVeltraDlg::ToggleBandBypass(int band) {
  ToggleBandBypassOfSelected(band);
}

void CVeltraDlg::OnBnClickedResetGain() {
  ToggleAllGainsFlat();
  ShowChannelEq();
}

void CVeltraDlg::OnBnClickedResetEq() {
  const int answer = MessageBoxExW(m_hWnd, LoadText(kResetEqQuestionString), AlertCaption,
                                   MB_ICONWARNING | MB_YESNO, UiLanguageId);
  if (answer != IDYES) return;
  if (ResetAllEq()) ShowChannelEq();
}
