#include "edits/number_box_targets.h"

#include "link/window_messages.h"
#include "platform/wnd.h"

NumberBoxTargets* MainWindowTargets() {
  return dynamic_cast<NumberBoxTargets*>(AfxGetMainWnd());
}

void HandFocusTo(CWnd* box) {
  if (box != nullptr && box->GetSafeHwnd() != nullptr) box->SendMessage(WM_FOCUS_NAV, 0, 0);
}
