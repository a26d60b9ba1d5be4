/*
 * Turns user input into a new delay step and tells the main window about it. Step changes before
 * the message goes out, so a handler that asks the box gets the new value. SetDelayStep stays
 * silent, so setting a box from code does not set off that handler.
 */
#include "edits/editdelay.h"

#include "model/values.h"
#include "ui/window_messages.h"

namespace {

void TellMainWindowDelayChanged() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_DELAY_CHANGED, 0, 0);
}

}  // namespace

void CEditDelay::SetDelayStep(int step) {
  Step = step;
  ShowStep();
}

void CEditDelay::StepByKey(UINT key) {
  if (StepAndShow(key)) TellMainWindowDelayChanged();
}

void CEditDelay::StepByWheel(UINT key, short /*delta*/) {
  if (StepByWheelAndSelect(key)) TellMainWindowDelayChanged();
}

void CEditDelay::CommitOnEnter() {
  CString text = Text();
  if (ParseDelayText(&Step, text, FALSE) == 1) {
    // SendMessage returns only after the handler has run, so the text written below has the last
    // word.
    TellMainWindowDelayChanged();
  } else {
    // A refused entry is replaced by the text of the step still held.
    FormatDelay(&Step, text, FALSE);
  }
  SetWindowText(text);
  SelectAllText();
}

void CEditDelay::KeyBeforeDispatch(const MSG& msg) {
  const UINT key = KeyDownOf(msg);
  if (key == VK_RETURN) {
    CommitOnEnter();
  } else if (key == VK_LEFT || key == VK_RIGHT) {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_FOCUS_NAV, key, 0);
  }
}
