// Message boxes: a modal window with a caption, a text, an optional icon and the buttons
// of its type, captioned in the box's language (OK / Yes / No ... in English, 确定 / 是 /
// 否 ... in Chinese).
//
// The box runs the calling thread's modal loop, so the owner's timers, posted messages
// and the messages other threads send keep being handled while it is open; the owner is
// disabled meanwhile. Enter picks the default button (the first, or the one
// MB_DEFBUTTON2/3 names), Esc and the close request give IDCANCEL when the box has a
// Cancel button and IDOK for a box with only OK; a Yes/No box can only be answered Yes
// or No. Called from another thread, the box is shown by the UI thread (inside whichever
// loop it is in) while the calling thread waits for the answer.
//
// Returns the id of the button chosen (IDOK, IDYES, IDNO, ...), or 0 when the box could
// not be shown (the loop ended on WM_QUIT). A type outside the known ones shows OK.
#pragma once

#include "platform/winuser.h"

// language: a LANGID; 0 takes the calling thread's UI language.
int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}
// The framework's box: owned by the main window, captioned with the application's name.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
