// The low-level mouse hook: procedures that see every mouse event of the session while
// they are installed, also over other programs' windows while the pointer is grabbed
// (a drag), before the event is delivered. They run on the UI thread, from its message
// loop, newest first; each passes the event on with CallNextHookEx. A procedure that
// returns non-zero without passing it on swallows the event.
#pragma once

#include "platform/winuser.h"

#ifndef CALLBACK
#define CALLBACK
#endif

constexpr int WH_MOUSE_LL = 14;
constexpr int HC_ACTION = 0;

struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// What a WH_MOUSE_LL procedure gets in lParam; wParam is the mouse message.
struct MSLLHOOKSTRUCT {
  POINT pt;         // screen pixels
  DWORD mouseData;  // wheel: the delta in the high word
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
using PMSLLHOOKSTRUCT = MSLLHOOKSTRUCT*;

// Installs a WH_MOUSE_LL procedure (other kinds are refused: nullptr). The module and
// thread are not looked at.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
inline HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  return SetWindowsHookExW(idHook, proc, module, threadId);
}
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hook);

namespace platform {
// Runs the mouse hooks for one event (a WM_MOUSEMOVE, WM_xBUTTONDOWN/UP or WM_MOUSEWHEEL
// at a screen point). Returns true when a hook swallowed it. Called by the display
// backend for every pointer event before the event goes on to the window layer.
bool RunMouseHooks(UINT message, POINT screen, DWORD mouseData, DWORD time);
}  // namespace platform
