/*
 * Reaches the main window's boxes through an interface, so the boxes need not know the dialog's
 * class.
 */
#include "edits/number_box_targets.h"

#include "platform/wnd.h"
#include "ui/window_messages.h"

NumberBoxTargets* MainWindowTargets() {
  // The cast also gives nullptr when there is no main window.
  return dynamic_cast<NumberBoxTargets*>(AfxGetMainWnd());
}

void HandFocusTo(CWnd* box) {
  if (box != nullptr && box->GetSafeHwnd() != nullptr) box->SendMessage(WM_FOCUS_NAV, 0, 0);
}
