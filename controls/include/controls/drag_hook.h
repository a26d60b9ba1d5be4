// The curve view's drag hook: a low-level mouse hook that, while a point of the view is
// dragged, forwards the mouse moves and the left-button release that happen outside the
// view's plot rectangle to the view, wherever on the screen they happen. One hook at a
// time, program-wide; it runs on the UI thread and only posts messages.
#pragma once

#include "platform/mouse_hook.h"
#include "platform/windef.h"

// The installed hook, null when none.
extern HHOOK DragHook;
// The window that receives the forwarded messages, null when none.
extern HWND DragHookWnd;
// In DragHookWnd's client coordinates: events inside it are not forwarded. All zero at start.
extern RECT DragHookRect;

// The wParam of a forwarded message.
constexpr WPARAM kDragHookForwardFlags = 8;

// Installs the hook for `window` (an earlier hook of the same window is removed first).
// TRUE when it is installed; on failure nothing changes.
BOOL InstallDragHook(HWND window, int left, int top, int right, int bottom);
// WM_MOUSEMOVE and WM_LBUTTONUP outside DragHookRect are posted to DragHookWnd with
// kDragHookForwardFlags and the client point; every event is passed on unchanged.
LRESULT CALLBACK DragHookProc(int code, WPARAM message, LPARAM event);
// Removes the hook when `window` owns it: the unhook result, else 0.
BOOL RemoveDragHook(HWND window);
