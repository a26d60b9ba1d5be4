// The state of windows: showing, minimising, enabling, their placement and their text.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <algorithm>

using namespace platform;
using namespace platform::detail;

// Shows, hides, minimises and enables windows, and reads and sets their placement and text.
// ShowWindow and EnableWindow hand a call from another thread to the window's own thread, and
// before changing the style they look the window up again, because a message handler may have
// destroyed it. Minimized follows the display: FollowMinimized records the change once the display
// has made it. Text goes through window messages, while GetStoredText and SetStoredText work on
// the stored string directly.
BOOL ShowWindow(HWND hwnd, int cmd) {
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (!OnThreadOf(w)) {
      BOOL result = FALSE;
      RunOnWindowThread(hwnd, [&] { result = ShowWindow(hwnd, cmd); });
      return result;
    }
  }
  bool wasVisible, show, topLevel, minimize = false, restore = false, changedAtOnce = false;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    wasVisible = (w->Style & WS_VISIBLE) != 0;
    show = cmd != SW_HIDE;
    topLevel = w->Parent == nullptr;
    minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
    restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
  }
  // Sent before the style changes, so a handler still sees the old visibility.
  if (wasVisible != show) SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // This has to come before Minimized is set, since AskDragIcon returns at once for a window
  // already minimised.
  if (topLevel && minimize) AskDragIcon(hwnd);
  if (!show) MoveFocusAwayFrom(hwnd, topLevel);
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return wasVisible;
    if (!show && wasVisible && w->Parent && IsVisibleChain(w->Parent)) InvalidateWindowArea(w, true);
    if (show)
      w->Style |= WS_VISIBLE;
    else
      w->Style &= ~WS_VISIBLE;
    if (topLevel) {
      // The state changes when the display says so: at once, or later in its report (a window
      // manager iconifies the window, or nothing does and the window stays as it is).
      if ((minimize && !w->Minimized) || (restore && w->Minimized))
        changedAtOnce = GetDisplay().MinimizeWindow(w->Native, minimize);
      if (show != wasVisible) GetDisplay().ShowWindow(w->Native, show);
      if (show && !wasVisible) {
        w->Dirty.Add(RECT{0, 0, w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top});
        FillNonClient(w);
      }
    }
    if (show && !wasVisible && IsVisibleChain(w)) InvalidateWindowArea(w, true);
  }
  // FollowMinimized runs here only when the display made the change during the call; the X11
  // display returns false from MinimizeWindow, and the state then waits for its report.
  if (changedAtOnce) FollowMinimized(hwnd, minimize);
  bool activate = topLevel && show && !minimize && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
  if (activate) {
    bool enabled;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      enabled = w && !(w->Style & WS_DISABLED);
    }
    if (enabled) ActivateWindow(hwnd, true);
  }
  // The result is the earlier visibility, not success: showing a hidden window returns FALSE.
  return wasVisible ? TRUE : FALSE;
}

namespace platform::detail {
void FollowMinimized(HWND hwnd, bool minimized) {
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    // Children are left out, and a report of the state already held changes nothing, so a repeated
    // one does not move the focus again.
    if (!w || w->Parent || w->Minimized == minimized) return;
    w->Minimized = minimized;
    if (minimized) {
      w->Style |= WS_MINIMIZE;
    } else {
      w->Style &= ~WS_MINIMIZE;
      NotePaintPending(w);
    }
  }
  if (minimized) MoveFocusAwayFrom(hwnd, true);
}
}  // namespace platform::detail

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w && IsVisibleChain(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w && w->Minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (!OnThreadOf(w)) {
      BOOL result = FALSE;
      RunOnWindowThread(hwnd, [&] { result = EnableWindow(hwnd, enable); });
      return result;
    }
    wasDisabled = (w->Style & WS_DISABLED) != 0;
    // Nothing to change means no messages. Disabling a disabled window has wasDisabled true and
    // !enable true, and returns TRUE at once.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  }
  if (!enable) {
    // Calls from other threads have returned above, so this is the queue of the window's own
    // thread. Focus and capture are given up before the disabled style is set.
    ThreadQueue& q = CurrentQueue();
    if (q.Focus == hwnd) SetFocusImpl(nullptr);
    if (q.Capture == hwnd) ReleaseCapture();
    SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
  }
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return wasDisabled;
    if (enable)
      w->Style &= ~WS_DISABLED;
    else
      w->Style |= WS_DISABLED;
  }
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(hwnd)) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // An empty rectangle keeps the present place. The position is set before showing, so that the
  // window appears where it belongs.
  if (!IsRectEmpty(&r))
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  // Minimized is tested first, so a minimised window reports SW_SHOWMINIMIZED whether or not
  // WS_VISIBLE is set.
  placement->showCmd = w->Minimized ? SW_SHOWMINIMIZED : ((w->Style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE);
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->Rect;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Text

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  // A null text is sent as an empty string, so the WM_SETTEXT handler gets a pointer it can read.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextLengthW(HWND hwnd) {
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminated beforehand, so the caller has an empty string if the handler writes nothing.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buffer, maxCount));
}

namespace platform {
std::wstring GetStoredText(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->Text : std::wstring();
}

void SetStoredText(HWND hwnd, const std::wstring& text) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return;
  w->Text = text;
  // Only a top-level window with a native one has a title to pass on; other text just stays in
  // Text.
  if (!w->Parent && w->Native) GetDisplay().SetTitle(w->Native, NativeTitle(text));
}
}  // namespace platform
