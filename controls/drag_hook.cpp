/*
 * Install, callback and remove share three globals: the callback tests mouse events against the
 * window and rectangle that install stored, and removal clears the window, which also stops the
 * forwarding.
 */
#include "controls/drag_hook.h"

#include "platform/winuser.h"

HHOOK DragHook = nullptr;
HWND DragHookWnd = nullptr;
RECT DragHookRect = {0, 0, 0, 0};

BOOL InstallDragHook(HWND window, int left, int top, int right, int bottom) {
  if (DragHook) RemoveDragHook(window);
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, DragHookProc, nullptr, 0);
  if (!hook) return FALSE;
  DragHook = hook;
  DragHookWnd = window;
  DragHookRect = RECT{left, top, right, bottom};
  return TRUE;
}

LRESULT CALLBACK DragHookProc(int code, WPARAM message, LPARAM event) {
  if (code == HC_ACTION && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) && DragHookWnd) {
    POINT p = reinterpret_cast<const MSLLHOOKSTRUCT*>(event)->pt;
    ScreenToClient(DragHookWnd, &p);
    // PtInRect leaves out the right and bottom edges, so points on them are forwarded too. Left of
    // the client area x is negative: -5 travels as 0xFFFB, which the receiver must read as signed.
    if (!PtInRect(&DragHookRect, p))
      PostMessageW(DragHookWnd, static_cast<UINT>(message), kDragHookForwardFlags,
                   MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }
  return CallNextHookEx(DragHook, code, message, event);
}

BOOL RemoveDragHook(HWND window) {
  if (!window || window != DragHookWnd || !DragHook) return 0;
  const BOOL result = UnhookWindowsHookEx(DragHook);
  DragHook = nullptr;
  DragHookWnd = nullptr;
  return result;
}
