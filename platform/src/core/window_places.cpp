// The places of windows: moving and sizing, client and screen coordinates, and the window at
// a point.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <algorithm>

using namespace platform;
using namespace platform::detail;

// Moves, sizes and restacks windows, converts between client and screen coordinates, and finds the
// window under a point. SetWindowPos works on the window's own thread: it changes Rect and the
// z-order under TreeLock, then sends its messages with that lock scope closed. Children and
// TopLevels are kept front first, and the hit test relies on that order by taking the first match.
// The coordinate calls only read the tree under the same lock.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (!OnThreadOf(w)) {
      BOOL result = FALSE;
      RunOnWindowThread(hwnd, [&] { result = SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags); });
      return result;
    }
  }
  bool moved = false, sized = false;
  RECT client{};
  POINT clientOrigin{};
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    RECT old = w->Rect;
    RECT r = old;
    // Moving comes first, since the new right and bottom are measured from the moved corner. From
    // {10,10,110,60}, x=30, y=20, cx=50, cy=-5 gives {30,20,130,70}, then {30,20,80,20}: a
    // negative size counts as zero.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(0, cx);
      r.bottom = r.top + std::max(0, cy);
    }
    moved = r.left != old.left || r.top != old.top;
    sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    bool zorder = !(flags & SWP_NOZORDER);
    bool visible = IsVisibleChain(w);
    // A child's old area is invalidated before Rect changes, and its new area further down;
    // without this call the parent could keep the child's pixels where it used to be.
    if ((moved || sized || zorder) && visible && !(flags & SWP_NOREDRAW) && w->Parent)
      InvalidateWindowArea(w, true);
    w->Rect = r;
    if (zorder) {
      if (w->Parent) {
        auto& s = w->Parent->Children;
        s.erase(std::remove(s.begin(), s.end(), w), s.end());
        if (insertAfter == HWND_BOTTOM) {
          s.push_back(w);
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
          s.insert(s.begin(), w);
        } else {
          Window* after = Lookup(insertAfter);
          auto it = std::find(s.begin(), s.end(), after);
          // An insertAfter that is not a sibling, or is the window itself, which was just taken
          // out, is not found and puts the window in front.
          s.insert(it == s.end() ? s.begin() : it + 1, w);
        }
      } else {
        auto& t = w->Queue->TopLevels;
        t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
        // For a top-level window any insertAfter but HWND_BOTTOM means the front, even the handle
        // of another window.
        t.insert(insertAfter == HWND_BOTTOM ? t.end() : t.begin(), hwnd);
      }
    }
    if (!w->Parent && (moved || sized)) {
      // The image follows when it is next drawn or shown (ImageOf); all of it is to present then.
      if (sized) w->Dirty.Add(RECT{0, 0, r.right - r.left, r.bottom - r.top});
      if (w->Native) GetDisplay().SetWindowRect(w->Native, w->Rect);
    }
    if ((moved || sized || zorder) && visible && !(flags & SWP_NOREDRAW)) InvalidateWindowArea(w, true);
    client = ClientRectInWindow(w);
    RECT wr = w->Rect;
    RECT ci = NonClientInsets(w->Style, w->ExStyle);
    clientOrigin = POINT{wr.left + ci.left, wr.top + ci.top};
  }
  // A handler may move or destroy the window, so the messages use values copied under the lock.
  if (sized)
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.right - client.left),
                            static_cast<WORD>(client.bottom - client.top)));
  if (moved)
    SendMessageW(hwnd, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(clientOrigin.x), static_cast<WORD>(clientOrigin.y)));
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !rect) return FALSE;
  RECT c = ClientRectInWindow(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WindowRectOnScreen(w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

// A handle that Lookup does not find leaves its origin at (0,0), which means screen coordinates.
// With origins (100,50) and (30,20) the offset is (70,30), and (5,5) becomes (75,35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard lock(TreeLock());
  POINT a{0, 0}, b{0, 0};
  if (Window* f = Lookup(from)) a = ClientOriginOnScreen(f);
  if (Window* t = Lookup(to)) b = ClientOriginOnScreen(t);
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

// The caller holds TreeLock. Overlapping siblings are settled by order: the first visible one that
// holds the point wins, and the search never goes back to those behind it.
Window* DeepestAt(Window* w, POINT screen) {
  for (Window* c : w->Children) {
    if (!(c->Style & WS_VISIBLE) || c->Destroying) continue;
    RECT r = WindowRectOnScreen(c);
    if (!PtInRect(&r, screen)) continue;
    // A disabled child takes no mouse input: its parent gets it.
    if (c->Style & WS_DISABLED) return w;
    return DeepestAt(c, screen);
  }
  return w;
}

}  // namespace

namespace platform::detail {
// The caller holds TreeLock. A disabled top-level window can still be returned, unlike a disabled
// child.
Window* WindowAtPoint(ThreadQueue& q, POINT screen) {
  for (HWND h : q.TopLevels) {
    Window* t = Lookup(h);
    if (!t || !(t->Style & WS_VISIBLE) || t->Minimized || t->Destroying) continue;
    RECT r = t->Rect;
    if (!PtInRect(&r, screen)) continue;
    return DeepestAt(t, screen);
  }
  return nullptr;
}
}  // namespace platform::detail

HWND WindowFromPoint(POINT screenPoint) {
  std::lock_guard lock(TreeLock());
  // Only the calling thread's top-level windows are searched.
  Window* w = WindowAtPoint(CurrentQueue(), screenPoint);
  return w ? w->Handle : nullptr;
}
