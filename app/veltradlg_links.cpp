// The link buttons: building, joining, leaving and dissolving link groups, and the copy of a
// group owner's settings to its members with their level controls.
#include "app/veltradlg.h"
#include "channels/link_groups.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"

void CVeltraDlg::OnBnClickedLink(UINT id) {
  if (const int k = IndexOfId(LinkButtonIds, static_cast<int>(id)); k >= 0) ToggleLinkMember(1 << k);
}

void CVeltraDlg::ToggleLinkMember(int mask) {
  int output = 0;
  while (output < kOutputCount && mask != 1 << output) ++output;
  if (output == kOutputCount) return;
  const LinkToggle toggle = ToggleLinkGroupMember(output);
  for (int m = 0; m < kOutputCount; ++m) {
    if ((toggle.RepaintMask & (1 << m)) == 0) continue;
    if (CWnd* button = GetDlgItem(LinkButtonIds[m])) button->Invalidate();
  }
  if (toggle.CopyGroup >= 0) CopyToLinkGroup(toggle.CopyGroup);
  RepaintChannelButtons(FALSE);
}

void CVeltraDlg::CopyToLinkGroup(int j) {
  const int members = CopyLinkGroupSettings(j);
  for (int c = 0; c < kOutputCount; ++c) {
    if ((members & (1 << c)) == 0) continue;
    LevelSliders[c].SetPos(Model.OutputVolumes[c]);
    CString text;
    FormatOutputVolume(text, c);
    SetDlgItemText(GainEditIds[c], text);
    LevelSliders[c].Invalidate();
    SetDlgItemText(MuteButtonIds[c], (Model.MuteBits & MuteBitOf(c)) != 0 ? kMutedText : kNotMutedText);
  }
  // A selected output that took the owner's EQ and crossovers shows them: its boxes would show
  // its old values, and leaving one would store its old text back over the copy.
  if (Model.CurrentChannel != j && (members & (1 << Model.CurrentChannel)) != 0) ShowChannelEq();
  RefreshCurveView(TRUE);
}
