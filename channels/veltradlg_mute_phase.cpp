// The mute and phase buttons of the twelve outputs. A button's window text carries its state for
// these handlers ("静音" / "非静音"; string 123 / 124); the owner-draw code draws it from the
// bits. A mute reaches the output's link group, else its bridge partner and, in the four-output
// mode, CH1..CH4; a phase reaches the bridge partner only.
#include "app/veltradlg.h"
#include "model/model.h"
#include "model/mute_phase.h"
#include "model/values.h"
#include "resources/id_index.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"

void CVeltraDlg::OnBnClickedMute(UINT id) {
  const int k = IndexOfId(MuteButtonIds, static_cast<int>(id));
  if (k < 0) return;
  CString text;
  GetDlgItemText(MuteButtonIds[k], text);
  // A text that is neither state counts as muted: the click unmutes.
  const bool mute = text == kNotMutedText;
  MuteOutput(k, mute);
  ShowMuteMarking(k);
  if (!MuteLinkGroup(k, mute ? TRUE : FALSE)) {
    const int followers = MuteFollowers(k);
    for (int p = 0; p < kOutputCount; ++p) {
      if ((followers & (1 << p)) == 0) continue;
      MuteOutput(p, mute);
      ShowMuteMarking(p);
      ShowOutputLevel(p);
    }
  }
  ShowOutputLevel(k);
}

BOOL CVeltraDlg::MuteLinkGroup(int output, BOOL mute) {
  const std::optional<int> members = MuteLinkGroupMembers(output, mute != FALSE);
  if (!members) return FALSE;
  for (int m = 0; m < kOutputCount; ++m) {
    if ((*members & (1 << m)) == 0) continue;
    ShowOutputLevel(m);
    ShowMuteMarking(m);
  }
  return TRUE;
}

void CVeltraDlg::ShowMuteMarking(int output) {
  SetDlgItemText(MuteButtonIds[output],
                 (Model.MuteBits & MuteBitOf(output)) != 0 ? kMutedText : kNotMutedText);
  if (CWnd* button = GetDlgItem(MuteButtonIds[output])) button->Invalidate(FALSE);
}

void CVeltraDlg::OnBnClickedPhase(UINT id) {
  const int k = IndexOfId(PhaseButtonIds, static_cast<int>(id));
  if (k < 0) return;
  CString text;
  GetDlgItemText(PhaseButtonIds[k], text);
  const CString zero = LoadText(kPhaseZeroString);
  // A text other than string 123 counts as 180 degrees: the click sets 0 degrees.
  const bool invert = text == zero;
  const int written = SetPhaseBit(k, invert);
  const CString shown = invert ? LoadText(kPhaseInvertedString) : zero;
  for (int p = 0; p < kOutputCount; ++p) {
    if ((written & (1 << p)) == 0) continue;
    SetDlgItemText(PhaseButtonIds[p], shown);
    if (CWnd* button = GetDlgItem(PhaseButtonIds[p])) button->Invalidate(FALSE);
  }
}
