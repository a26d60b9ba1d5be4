/*
 * Passes the keys and wheel notches of a level box to StepLevel and reports the outcome to a
 * window, with the output and input bit as the message's two parameters, so one handler can serve
 * several boxes.
 */
#include "edits/level_edit.h"

#include "model/values.h"
#include "ui/window_messages.h"

CWnd* LevelEdit::Receiver() const {
  return InputBit == 0 ? AfxGetMainWnd() : GetParent();
}

void LevelEdit::Report(UINT message) const {
  if (CWnd* receiver = Receiver()) {
    receiver->SendMessage(message, static_cast<WPARAM>(Output), static_cast<LPARAM>(InputBit));
  }
}

void LevelEdit::StepByKey(UINT key) {
  if (StepLevel(key, Output, static_cast<int>(InputBit)) == 1) Report(WM_VALUE_STEPPED);
}

void LevelEdit::StepByWheel(UINT key, short /*delta*/) {
  if (StepLevel(key, Output, static_cast<int>(InputBit)) == 0) return;
  // Focus and selection come first because SendMessage runs the receiver's handler before it
  // returns.
  SetFocus();
  SelectAllText();
  Report(WM_VALUE_STEPPED);
}

void LevelEdit::KeyBeforeDispatch(const MSG& msg) {
  const UINT key = KeyDownOf(msg);
  if (key == VK_RETURN) {
    Report(WM_VALUE_ENTERED);
    // By now the window has handled the entry, so the selection also covers text it rewrote.
    SelectAllText();
  } else if (key == VK_LEFT || key == VK_RIGHT || (InputBit != 0 && (key == VK_PRIOR || key == VK_NEXT))) {
    if (CWnd* receiver = Receiver()) receiver->SendMessage(WM_FOCUS_NAV, key, 0);
  }
}
