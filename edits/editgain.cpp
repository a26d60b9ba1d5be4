/*
 * Steps and reports a level for the output and input bit given by SetChannel.
 */
#include "edits/editgain.h"

#include "model/values.h"
#include "ui/window_messages.h"

BEGIN_MESSAGE_MAP(CEditGain, LevelEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CEditGain::SetChannel(int output, int inputBit) {
  Output = output;
  InputBit = static_cast<UINT>(inputBit);
}

void CEditGain::StepByWheel(UINT key, short /*delta*/) {
  // A result of 0 ends the notch here: no report, and the focus stays put.
  if (StepLevel(key, Output, static_cast<int>(InputBit)) == 0) return;
  Report(WM_VALUE_STEPPED);
  SetFocus();
  SelectAllText();
}

void CEditGain::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Input bit 0 stays silent because the main window commits those boxes itself.
  if (InputBit != 0) Report(WM_VALUE_ENTERED);
}
