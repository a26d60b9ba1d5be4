#include "edits/editdelaycale.h"

#include "model/values.h"

void CEditDelayCale::SetDistanceStep(int step) {
  Step = step;
  ShowStep();
}

void CEditDelayCale::ShowStep() {
  if (m_hWnd == nullptr) return;
  CString text;
  FormatDelay(&Step, text, TRUE);
  SetWindowText(text);
}

void CEditDelayCale::CommitText() {
  CString text = Text();
  if (ParseDelayText(&Step, text, TRUE) != 1) FormatDelay(&Step, text, TRUE);
  SetWindowText(text);
}

bool CEditDelayCale::StepAndShow(UINT key) {
  if (StepDelay(key, &Step) == 0) return false;
  ShowStep();
  return true;
}

void CEditDelayCale::StepByKey(UINT key) {
  StepAndShow(key);
}

void CEditDelayCale::StepByWheel(UINT key, short /*delta*/) {
  if (!StepAndShow(key)) return;
  SetFocus();
  SelectAllText();
}

void CEditDelayCale::KeyBeforeDispatch(const MSG& msg) {
  if (KeyDownOf(msg) != VK_RETURN) return;
  CommitText();
  SelectAllText();
}
