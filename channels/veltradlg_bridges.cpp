// The main window's bridge pairs and four-output mode. The template keeps their buttons and combo
// boxes hidden; used, a bridge button or a choice of any item in a pair's combo box flips the
// pair, and turning it on shows what the second output took from the first. The four-output
// mode only records the choice: CH1..CH4 become equal as later edits pass through the coupling.
#include "app/veltradlg.h"
#include "channels/bridge_pairs.h"
#include "model/model.h"
#include "resources/id_index.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"

void CVeltraDlg::OnBnClickedBridge(UINT id) {
  if (const int pair = IndexOfId(kBridgeButtonIds, static_cast<int>(id)); pair >= 0) ToggleBridge(pair);
}

void CVeltraDlg::ToggleBridge12() {
  ToggleBridge(0);
}
void CVeltraDlg::ToggleBridge34() {
  ToggleBridge(1);
}
void CVeltraDlg::ToggleBridge56() {
  ToggleBridge(2);
}
void CVeltraDlg::ToggleBridge78() {
  ToggleBridge(3);
}
void CVeltraDlg::ToggleBridge910() {
  ToggleBridge(4);
}
void CVeltraDlg::ToggleBridge1112() {
  ToggleBridge(5);
}

void CVeltraDlg::ToggleBridge(int pair) {
  if (FlipBridgeFlag(pair)) {
    const int a = 2 * pair;
    const int b = a + 1;
    CopyBridgeLevel(pair, LevelSliders[a].GetPos());
    ShowOutputLevel(b);
    ShowChannelLevelText(a, GainEditIds[a]);
    if (CWnd* box = GetDlgItem(GainEditIds[a])) {
      box->SendMessage(EM_SETSEL, 0, -1);
      box->SetFocus();
    }
    ShowMuteMarking(b);
    const int routeChanged = CopyBridgeSettings(pair);
    SetDlgItemText(PhaseButtonIds[b],
                   LoadText((Model.PhaseBits & 1 << b) != 0 ? kPhaseInvertedString : kPhaseZeroString));
    if (CWnd* button = GetDlgItem(PhaseButtonIds[b])) button->Invalidate(TRUE);
    for (int input = 0; input < 16; ++input) {
      if ((routeChanged & 1 << input) == 0) continue;
      if (CWnd* cell = GetDlgItem(MixButtonIds[static_cast<std::size_t>(b)][static_cast<std::size_t>(input)]))
        cell->Invalidate(TRUE);
    }
    ShowChannelEq();
    RefreshCurveView(TRUE);
  }
  RepaintChannelButtons(FALSE);
  if (CWnd* button = GetDlgItem(kBridgeButtonIds[pair])) button->Invalidate(TRUE);
}

void CVeltraDlg::OnSelchangeFourChMode() {
  Model.FourOutputMode = FourChModeCombo.GetCurSel();
}
