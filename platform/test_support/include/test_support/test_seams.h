// Seams for tests: running code on the UI thread, input as the screen would produce it,
// and reading any window's state without running its procedure.
//
// The UI thread is the thread of the main window (AfxGetMainWnd) or, before there is
// one, the first thread that created a window (or called SetUiThread).
//
// The test replies of message boxes (message_box_replies.h, kept by the core) and of file
// dialogs (ui_test_replies.h, the ui module's): a test installs one to see each box's text,
// caption and flags (or a file dialog's filter) and to return the button or path that a person
// would have chosen.
#pragma once

#include "platform/cstring.h"
#include "platform/winuser.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace platform::test {

void SetUiThread();
bool IsUiThread();

// Runs fn on the UI thread inside whichever loop or wait it is in (as a sent message
// is) and returns when it has run. On the UI thread itself it runs at once.
void RunOnUiThread(const std::function<void()>& fn);
// Queues fn for the UI thread as a posted message (in order with other posted messages)
// and returns at once.
void PostToUiThread(std::function<void()> fn);

// Input, delivered through the UI thread's loop exactly as the display's input is:
// hit testing (WM_NCHITTEST), capture, focus, PreTranslateMessage, the dialog keys.
enum class Button { kLeft, kMiddle, kRight };
void MouseMoveTo(POINT screen);
void MouseDown(POINT screen, Button button = Button::kLeft);
void MouseUp(POINT screen, Button button = Button::kLeft);
void Click(POINT screen, Button button = Button::kLeft);
// The same, at a point of a window's client area.
POINT ClientPointOnScreen(HWND hwnd, POINT client);
void ClickWindow(HWND hwnd, POINT client, Button button = Button::kLeft);
void DoubleClickWindow(HWND hwnd, POINT client);
// A key press; `repeat`: an auto-repeat of a held key. `ch`: the character the key
// types (0 for none; Enter, Esc, Tab and Backspace type theirs when ch is 0).
void KeyDown(UINT vk, bool repeat = false, wchar_t ch = 0);
void KeyUp(UINT vk);
void PressKey(UINT vk, wchar_t ch = 0);
// Characters from an input method (WM_CHAR to the focus, no key messages).
void TypeText(const wchar_t* text);
// A wheel turn of `delta` (WHEEL_DELTA per notch) with the pointer at `screen`; the wheel goes to
// the window there. Without a point: with the pointer over the middle of the focus window (the
// active window when nothing has the focus) as it is at the call.
void Wheel(int delta, POINT screen);
void Wheel(int delta);
// Shift / Ctrl held for the following input.
void SetKeyState(bool shift, bool control);

// Reading windows (any thread, runs no window procedure).
CString WindowText(HWND hwnd);
RECT WindowRect(HWND hwnd);  // screen coordinates
RECT ClientRectOnScreen(HWND hwnd);
bool Visible(HWND hwnd);
bool Enabled(HWND hwnd);
HWND Focus();
HWND ActiveWindow();
HWND FindChild(HWND parent, int id);
std::vector<HWND> TopLevelWindows();
// The visible top-level window of the UI thread that is active (a modal dialog above
// the main window, a message box...), or nullptr.
HWND TopModalWindow();
// How many WM_PAINT the window has received.
int PaintCount(HWND hwnd);
// How many images a top-level window has been given, each made or resized to its size.
int ImagesMade(HWND hwnd);

// The texts the fonts keep set for the next paint (over all fonts), and how many texts have been
// set and kept since the start: a text served from what is kept adds none.
std::size_t TextRunsKept();
std::size_t TextRunsSet();

}  // namespace platform::test
