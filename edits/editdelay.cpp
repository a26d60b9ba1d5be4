#include "editdelay.h"

#include "link/values.h"

void CEditDelay::SetDelayStep(int step) {
  step_ = step;
  UpdateDelayText();
}

void CEditDelay::UpdateDelayText() {
  if (m_hWnd == nullptr) return;
  CString text;
  FormatDelay(&step_, text, FALSE);
  SetWindowText(text);
}
