// Keyboard focus, activation and mouse capture, kept per thread as the platform does.
#include "core_internal.h"

#include <algorithm>

namespace platform::detail {

// Moves the calling thread's focus and returns the window that had it, or null if there was none
// or it has been destroyed meanwhile. Null also means refusal: hwnd is unknown, being destroyed,
// on another thread, disabled itself or through a parent, or inside a minimized top-level window.
// A null hwnd clears the focus.
HWND SetFocusImpl(HWND hwnd) {
  ThreadQueue& q = CurrentQueue();
  if (hwnd) {
    // Only the handle is carried out of the locked block, since the messages sent below can
    // destroy the window and leave a Window pointer dangling.
    HWND top;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      if (!w || w->Destroying || !OnThreadOf(w)) return nullptr;
      for (Window* x = w; x; x = x->Parent)
        if (x->Style & WS_DISABLED) return nullptr;
      Window* t = TopLevelOf(w);
      if (t->Minimized) return nullptr;
      top = t->Handle;
    }
    // Activation comes first, with setFocus false so that ActivateWindow does not put the focus on
    // the top-level window before it goes to hwnd.
    if (q.Active != top) ActivateWindow(top, false);
    if (!IsWindow(hwnd)) return nullptr;
  }
  // Read after the activation, whose handlers may have moved the focus themselves.
  HWND old = q.Focus;
  if (old == hwnd) return old;
  q.Focus = hwnd;
  // The new window is the focus already while the old one handles WM_KILLFOCUS; a
  // kill-focus handler that moves the focus elsewhere cancels the WM_SETFOCUS.
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && q.Focus == hwnd && IsWindow(hwnd))
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return IsWindow(old) ? old : nullptr;
}

// Makes top the thread's active window, or none when it is null. The old window is told before the
// new one, and q.Active is already changed when either handler runs. If top is active already, no
// activation messages go out, but the focus may still be set.
void ActivateWindow(HWND top, bool setFocus, UINT how) {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.Active;
  if (old != top) {
    q.Active = top;
    {
      std::lock_guard lock(TreeLock());
      if (Window* t = Lookup(top)) {
        auto& z = q.TopLevels;
        // Moves top to the front of the list: activating C in A, B, C gives C, A, B.
        // MoveFocusAwayFrom searches the list in this order.
        z.erase(std::remove(z.begin(), z.end(), top), z.end());
        z.insert(z.begin(), top);
        // The popup is recorded at the end of the owner chain: for a dialog owned by a dialog
        // owned by the main window, the main window gets the entry, and GetSafeOwner reads it
        // there.
        Window* root = t;
        while (root->Owner) root = root->Owner;
        root->LastActivePopup = top;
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
    if (q.Focus) SetFocusImpl(nullptr);
    return;
  }
  // A handler above may have activated another window, so q.Active is checked again. A focus
  // already on top or inside it is left where it is.
  if (setFocus && q.Active == top && !(q.Focus && (q.Focus == top || IsChild(top, q.Focus))))
    SetFocusImpl(top);
}

// Takes the capture and the focus away from hwnd and the windows inside it. A child's focus goes
// to its parent, while a top-level window's focus is cleared. Another window is activated only if
// topLevelGoing is set and hwnd was the active one.
void MoveFocusAwayFrom(HWND hwnd, bool topLevelGoing) {
  ThreadQueue& q = CurrentQueue();
  HWND parent = nullptr;
  bool isChild = false;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || !OnThreadOf(w)) return;
    isChild = w->Parent != nullptr;
    parent = isChild ? w->Parent->Handle : nullptr;
  }
  if (q.Capture && (q.Capture == hwnd || IsChild(hwnd, q.Capture))) ReleaseCapture();
  if (q.Focus && (q.Focus == hwnd || IsChild(hwnd, q.Focus))) SetFocusImpl(isChild ? parent : nullptr);
  if (!isChild && topLevelGoing && q.Active == hwnd) {
    HWND next = nullptr;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      auto usable = [&](Window* c) {
        return c && c != w && !c->Destroying && (c->Style & WS_VISIBLE) && !(c->Style & WS_DISABLED) &&
               !c->Minimized;
      };
      if (usable(w->Owner)) next = w->Owner->Handle;
      // The owner has precedence; otherwise the first usable window in the list is taken. If there
      // is none, next stays null and the thread ends up with no active window.
      for (HWND h : q.TopLevels) {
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
  return CurrentQueue().Focus;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = CurrentQueue().Active;
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  // A child stands for its top-level window, and a disabled top-level window is refused.
  if (hwnd && (!top || !IsWindowEnabled(top))) return nullptr;
  ActivateWindow(top, true);
  return old;
}

HWND GetActiveWindow() {
  return CurrentQueue().Active;
}

HWND GetForegroundWindow() {
  ThreadQueue* ui = UiQueue();
  return ui ? ui->Active.load() : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  // SetActiveWindow returns null on refusal but also when no window was active before, so the
  // second test recognizes success in the latter case.
  return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd;
}

HWND SetCapture(HWND hwnd) {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.Capture;
  // Stored before WM_CAPTURECHANGED is sent, so the old window's handler already sees the new
  // holder in GetCapture.
  q.Capture = hwnd;
  if (old && old != hwnd && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(hwnd)) platform::GetDisplay().SetPointerGrab(TopLevelOf(w)->Native, true);
  return old;
}

BOOL ReleaseCapture() {
  ThreadQueue& q = CurrentQueue();
  HWND old = q.Capture;
  // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds
  // nothing to release and does not recurse.
  q.Capture = nullptr;
  if (old && IsWindow(old)) {
    {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(old)) platform::GetDisplay().SetPointerGrab(TopLevelOf(w)->Native, false);
    }
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  return CurrentQueue().Capture;
}

SHORT GetKeyState(int vk) {
  ThreadQueue& q = CurrentQueue();
  bool down = false;
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
      down = q.KeyState & MK_SHIFT;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
      down = q.KeyState & MK_CONTROL;
      break;
    case VK_LBUTTON:
      down = q.Buttons & MK_LBUTTON;
      break;
    case VK_RBUTTON:
      down = q.Buttons & MK_RBUTTON;
      break;
    case VK_MBUTTON:
      down = q.Buttons & MK_MBUTTON;
      break;
  }
  // The high bit means down and makes the result negative. The low toggle bit is never set, and
  // keys not listed above read as up.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk) {
  ThreadQueue* ui = UiQueue();
  // GetKeyState reads the calling thread's own queue, so a thread other than the UI thread gets 0
  // here.
  if (!ui || ui != &CurrentQueue()) return 0;
  return GetKeyState(vk);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  ThreadQueue* ui = UiQueue();
  *point = ui ? ui->Cursor : POINT{0, 0};
  return TRUE;
}
