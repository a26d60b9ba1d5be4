// Keyboard focus, activation and mouse capture, kept per thread as the platform does.
#include "core_internal.h"

#include <algorithm>

namespace platform::detail {

HWND SetFocusImpl(HWND hwnd) {
  ThreadQueue& q = CurrentQueue();
  if (hwnd) {
    HWND top;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      if (!w || w->destroying || !OnThreadOf(w)) return nullptr;
      for (Window* x = w; x; x = x->parent)
        if (x->style & WS_DISABLED) return nullptr;
      Window* t = TopLevelOf(w);
      if (t->minimized) return nullptr;
      top = t->handle;
    }
    if (q.active != top) ActivateWindow(top, false);
    if (!IsWindow(hwnd)) return nullptr;
  }
  HWND old = q.focus;
  if (old == hwnd) return old;
  q.focus = hwnd;
  // The new window is the focus already while the old one handles WM_KILLFOCUS; a
  // kill-focus handler that moves the focus elsewhere cancels the WM_SETFOCUS.
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && q.focus == hwnd && IsWindow(hwnd))
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return IsWindow(old) ? old : nullptr;
}

void ActivateWindow(HWND top, bool setFocus, UINT how) {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.active;
  if (old != top) {
    q.active = top;
    {
      std::lock_guard lock(TreeLock());
      if (Window* t = Lookup(top)) {
        auto& z = q.topLevels;
        z.erase(std::remove(z.begin(), z.end(), top), z.end());
        z.insert(z.begin(), top);
        Window* root = t;
        while (root->owner) root = root->owner;
        root->lastActivePopup = top;
      }
    }
    if (old && IsWindow(old)) {
      SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
      SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    }
    if (top && IsWindow(top)) {
      SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
      SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), 0), reinterpret_cast<LPARAM>(old));
    }
  }
  if (!top) {
    if (q.focus) SetFocusImpl(nullptr);
    return;
  }
  if (setFocus && q.active == top && !(q.focus && (q.focus == top || IsChild(top, q.focus))))
    SetFocusImpl(top);
}

void MoveFocusAwayFrom(HWND hwnd, bool topLevelGoing) {
  ThreadQueue& q = CurrentQueue();
  HWND parent = nullptr;
  bool isChild = false;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || !OnThreadOf(w)) return;
    isChild = w->parent != nullptr;
    parent = isChild ? w->parent->handle : nullptr;
  }
  if (q.capture && (q.capture == hwnd || IsChild(hwnd, q.capture))) ReleaseCapture();
  if (q.focus && (q.focus == hwnd || IsChild(hwnd, q.focus))) SetFocusImpl(isChild ? parent : nullptr);
  if (!isChild && topLevelGoing && q.active == hwnd) {
    HWND next = nullptr;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      auto usable = [&](Window* c) {
        return c && c != w && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
               !c->minimized;
      };
      if (usable(w->owner)) next = w->owner->handle;
      for (HWND h : q.topLevels) {
        if (next) break;
        if (usable(Lookup(h))) next = h;
      }
    }
    ActivateWindow(next, true);
  }
}

}  // namespace platform::detail

using namespace platform::detail;

HWND SetFocus(HWND hwnd) {
  return SetFocusImpl(hwnd);
}
HWND GetFocus() {
  return CurrentQueue().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = CurrentQueue().active;
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (hwnd && (!top || !IsWindowEnabled(top))) return nullptr;
  ActivateWindow(top, true);
  return old;
}

HWND GetActiveWindow() {
  return CurrentQueue().active;
}

HWND GetForegroundWindow() {
  ThreadQueue* ui = UiQueue();
  return ui ? ui->active.load() : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd;
}

HWND SetCapture(HWND hwnd) {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.capture;
  q.capture = hwnd;
  if (old && old != hwnd && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(hwnd)) platform::GetDisplay().SetPointerGrab(TopLevelOf(w)->native, true);
  return old;
}

BOOL ReleaseCapture() {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.capture;
  q.capture = nullptr;
  if (old && IsWindow(old)) {
    {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(old)) platform::GetDisplay().SetPointerGrab(TopLevelOf(w)->native, false);
    }
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  return CurrentQueue().capture;
}

SHORT GetKeyState(int vk) {
  ThreadQueue& q = CurrentQueue();
  bool down = false;
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
      down = q.keyState & MK_SHIFT;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
      down = q.keyState & MK_CONTROL;
      break;
    case VK_LBUTTON:
      down = q.buttons & MK_LBUTTON;
      break;
    case VK_RBUTTON:
      down = q.buttons & MK_RBUTTON;
      break;
    case VK_MBUTTON:
      down = q.buttons & MK_MBUTTON;
      break;
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk) {
  ThreadQueue* ui = UiQueue();
  if (!ui || ui != &CurrentQueue()) return 0;
  return GetKeyState(vk);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  ThreadQueue* ui = UiQueue();
  *point = ui ? ui->cursor : POINT{0, 0};
  return TRUE;
}
