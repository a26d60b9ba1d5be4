// What a user does to the main window's controls, sent as the controls' own notifications.
#pragma once

#include "platform/combobox.h"
#include "platform/wnd.h"
#include "test_support/test_seams.h"

namespace channels_test {

inline HWND Control(CWnd& window, int id) {
  return platform::test::FindChild(window, id);
}

inline void Notify(CWnd& window, int id, UINT code) {
  window.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Control(window, id)));
}

inline void Click(CWnd& window, int id) {
  Notify(window, id, BN_CLICKED);
}

// A choice in a combo box: its selection, then its selection change.
inline void Choose(CWnd& window, int id, int item) {
  ::SendMessageW(Control(window, id), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  Notify(window, id, CBN_SELCHANGE);
}

inline CString Text(CWnd& window, int id) {
  return platform::test::WindowText(Control(window, id));
}

inline int SliderPos(CWnd& window, int id) {
  return static_cast<int>(::SendMessageW(Control(window, id), TBM_GETPOS, 0, 0));
}

}  // namespace channels_test
