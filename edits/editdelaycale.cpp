/*
 * Keeps a calculator distance as a delay step, with Step as the source of the text.
 */
#include "edits/editdelaycale.h"

#include "model/values.h"

void CEditDelayCale::SetDistanceStep(int step) {
  Step = step;
  ShowStep();
}

void CEditDelayCale::CommitText() {
  CString text = Text();
  // Only a refused text is rebuilt from the step; otherwise the box shows what ParseDelayText left
  // in text.
  if (ParseDelayText(&Step, text, TRUE) != 1) FormatDelay(&Step, text, TRUE);
  SetWindowText(text);
}

void CEditDelayCale::StepByKey(UINT key) {
  StepAndShow(key);
}

void CEditDelayCale::StepByWheel(UINT key, short /*delta*/) {
  StepByWheelAndSelect(key);
}

void CEditDelayCale::KeyBeforeDispatch(const MSG& msg) {
  if (KeyDownOf(msg) != VK_RETURN) return;
  CommitText();
  SelectAllText();
}
