// The window tree: creation and destruction, parents and children, places, visibility,
// enabled state, text, and the platform's default window procedure.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <unordered_map>

namespace platform::detail {
namespace {

struct Registry {
  std::recursive_mutex Lock;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> Windows;
  std::uintptr_t NextHandle = 0x10000;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: threads may outlive static destruction
  return *r;
}

std::wstring Lower(const std::wstring& s) {
  std::wstring out = s;
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

std::mutex ClassLock;
std::map<std::wstring, WindowClassInfo>& Classes() {
  static auto* classes = new std::map<std::wstring, WindowClassInfo>;
  return *classes;
}

thread_local CWnd* PendingAttach = nullptr;

}  // namespace

std::recursive_mutex& TreeLock() {
  return Reg().Lock;
}

Window* Lookup(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto& windows = Reg().Windows;
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

void SetPendingAttach(CWnd* object) {
  PendingAttach = object;
}

bool OnThreadOf(const Window* w) {
  return w->Queue == &CurrentQueue();
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  if (style & WS_CHILD) {
    int b = (style & WS_BORDER) ? 1 : 0;
    if (exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (exStyle & WS_EX_STATICEDGE) b += 1;
    return RECT{b, b, b, b};
  }
  int b = 0;
  if (style & WS_THICKFRAME)
    b = 4;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    b = 3;
  else if (style & WS_BORDER)
    b = 1;
  if (exStyle & WS_EX_CLIENTEDGE) b += 2;
  int caption = ((style & WS_CAPTION) == WS_CAPTION) ? MulDiv(23, GetDpi(), 96) : 0;
  return RECT{b, b + caption, b, b};
}

RECT ClientRectInWindow(const Window* w) {
  RECT in = NonClientInsets(w->style, w->ExStyle);
  LONG width = w->Rect.right - w->Rect.left, height = w->Rect.bottom - w->Rect.top;
  RECT r{in.left, in.top, std::max(in.left, width - in.right), std::max(in.top, height - in.bottom)};
  return r;
}

RECT WindowRectOnScreen(const Window* w) {
  RECT r = w->Rect;
  if (w->Parent) {
    POINT o = ClientOriginOnScreen(w->Parent);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

POINT ClientOriginOnScreen(const Window* w) {
  RECT wr = WindowRectOnScreen(w);
  RECT c = ClientRectInWindow(w);
  return POINT{wr.left + c.left, wr.top + c.top};
}

Window* TopLevelOf(Window* w) {
  while (w && w->Parent) w = w->Parent;
  return w;
}

bool IsVisibleChain(const Window* w) {
  for (; w; w = w->Parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (; w; w = w->Parent)
    if (w == ancestor) return true;
  return false;
}

bool IsOwnedBy(const Window* w, const Window* owner) {
  for (w = w ? w->Owner : nullptr; w; w = w->Owner)
    if (w == owner) return true;
  return false;
}

}  // namespace platform::detail

using namespace platform;
using namespace platform::detail;

// ---------------------------------------------------------------------------------------
// Classes

namespace platform {

void RegisterWindowClass(WindowClassInfo info) {
  std::lock_guard lock(ClassLock);
  std::wstring key = Lower(info.Name);
  Classes()[key] = std::move(info);
}

bool IsWindowClassRegistered(const std::wstring& name) {
  RegisterBuiltInClasses();
  std::lock_guard lock(ClassLock);
  return Classes().count(Lower(name)) != 0;
}

std::wstring GetWindowClassName(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->ClassName : std::wstring();
}

ClassProc* GetClassProc(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->Proc.get() : nullptr;
}

LRESULT CallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ClassProc* proc = nullptr;
  bool dialog = false;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    proc = w->Proc.get();
    dialog = w->IsDialog;
  }
  if (proc) return proc->Handle(hwnd, message, wParam, lParam);
  if (dialog) return DialogClassProc(hwnd, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace platform

// ---------------------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parentHwnd, HMENU menuOrId, HINSTANCE, LPVOID param) {
  RegisterBuiltInClasses();
  CWnd* attach = PendingAttach;
  PendingAttach = nullptr;
  std::wstring cls = className ? className : L"";
  WindowClassInfo info;
  {
    std::lock_guard lock(ClassLock);
    auto it = Classes().find(Lower(cls));
    // A class nobody registered makes a plain window (the ui room may not have
    // registered its controls yet); it answers with DefWindowProcW.
    if (it != Classes().end()) info = it->second;
  }
  ThreadQueue& q = CurrentQueue();
  HWND hwnd;
  {
    std::lock_guard lock(TreeLock());
    Window* parent = Lookup(parentHwnd);
    if (parentHwnd && !parent) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    auto w = std::make_unique<Window>();
    hwnd = reinterpret_cast<HWND>(Reg().NextHandle);
    Reg().NextHandle += 4;
    w->Handle = hwnd;
    w->ClassName = cls;
    w->ClassStyle = info.style;
    w->Background = info.Background;
    w->MakeWrapper = info.MakeWrapper;
    w->IsDialog = Lower(cls) == L"#32770";
    w->style = style;
    w->ExStyle = exStyle;
    w->Text = windowName ? windowName : L"";
    w->Queue = &q;
    if (style & WS_CHILD) {
      w->Parent = parent;
      w->Id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
      parent->Children.push_back(w.get());  // created last = bottom of the z-order
    } else {
      w->Owner = parent ? TopLevelOf(parent) : nullptr;
    }
    w->Rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    Window* raw = w.get();
    Reg().Windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(w));
    if (attach) {
      raw->Object = attach;
      attach->m_hWnd = hwnd;
    }
    if (!raw->Parent) {
      q.TopLevels.insert(q.TopLevels.begin(), hwnd);
      q.UsesDisplay = true;
      if (!UiQueue()) SetUiQueue(&q);
      CreateSurface(raw);
      bool decorated = (style & WS_CAPTION) == WS_CAPTION;
      raw->Native =
          GetDisplay().CreateWindow(raw->Rect, raw->Text, raw->Owner ? raw->Owner->Native : 0, decorated);
    } else if (!UiQueue()) {
      SetUiQueue(&q);
    }
  }
  if (info.MakeProc) {
    auto proc = info.MakeProc(hwnd);
    std::lock_guard lock(TreeLock());
    if (Window* w = Lookup(hwnd)) w->Proc = std::move(proc);
  }
  CREATESTRUCTW cs{param,      nullptr,   menuOrId, parentHwnd, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  RECT client;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    w->Created = true;
    client = ClientRectInWindow(w);
  }
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.right - client.left),
                          static_cast<WORD>(client.bottom - client.top)));
  SendMessageW(hwnd, WM_MOVE, 0, 0);
  if (style & WS_VISIBLE) {
    {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(hwnd)) w->style &= ~WS_VISIBLE;
    }
    ShowWindow(hwnd, SW_SHOW);
  }
  return hwnd;
}

namespace {

void CollectSubtree(Window* w, std::vector<HWND>* out) {
  out->push_back(w->Handle);
  for (Window* c : w->Children) CollectSubtree(c, out);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> subtree;
  std::vector<HWND> owned;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || w->Destroying) return FALSE;
    if (!OnThreadOf(w)) return FALSE;
    CollectSubtree(w, &subtree);
    for (auto& [key, other] : Reg().Windows)
      if (other->Owner == w && !other->Destroying) owned.push_back(other->Handle);
  }
  // Owned windows go first, as the platform destroys them with their owner.
  for (HWND o : owned) DestroyWindow(o);
  bool wasVisible = IsWindowVisible(hwnd);
  MoveFocusAwayFrom(hwnd, true);
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (wasVisible && w->Parent) InvalidateWindowArea(w, true);
    w->style &= ~WS_VISIBLE;
    for (HWND h : subtree)
      if (Window* x = Lookup(h)) x->Destroying = true;
    // Timers of the windows go with them.
    std::lock_guard qlock(w->Queue->Mutex);
    auto& timers = w->Queue->Timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) {
                                  return std::find(subtree.begin(), subtree.end(), t.hwnd) != subtree.end();
                                }),
                 timers.end());
  }
  if (wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
  for (HWND h : subtree) CallWindow(h, WM_DESTROY, 0, 0);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) CallWindow(*it, WM_NCDESTROY, 0, 0);
  std::lock_guard lock(TreeLock());
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Window* x = Lookup(*it);
    if (!x) continue;
    DetachObjectOnDestroy(x);
    DropSystemMenu(x->Handle);
    ThreadQueue& q = *x->Queue;
    if (q.Focus == x->Handle) q.Focus = nullptr;
    if (q.Capture == x->Handle) q.Capture = nullptr;
    if (q.Active == x->Handle) q.Active = nullptr;
    if (x->Parent) {
      auto& siblings = x->Parent->Children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), x), siblings.end());
    } else {
      q.TopLevels.erase(std::remove(q.TopLevels.begin(), q.TopLevels.end(), x->Handle), q.TopLevels.end());
      if (x->Native) GetDisplay().DestroyWindow(x->Native);
      DestroySurface(x);
    }
    for (auto& [key, other] : Reg().Windows) {
      if (other->Owner == x) other->Owner = nullptr;
      if (other->LastActivePopup == x->Handle) other->LastActivePopup = nullptr;
    }
    Reg().Windows.erase(reinterpret_cast<std::uintptr_t>(x->Handle));
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  return Lookup(hwnd) != nullptr;
}

// ---------------------------------------------------------------------------------------
// The tree

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (w->Parent) return w->Parent->Handle;
  // A popup's "parent" is its owner, as the platform answers.
  if ((w->style & WS_POPUP) && w->Owner) return w->Owner->Handle;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->Parent ? w->Parent->Handle : nullptr;
    case GA_ROOT:
      return TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
      Window* t = TopLevelOf(w);
      while (t->Owner) t = t->Owner;
      return t->Handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
  if (cmd == GW_OWNER) return w->Owner ? w->Owner->Handle : nullptr;
  if (!w->Parent) return nullptr;
  auto& s = w->Parent->Children;
  auto it = std::find(s.begin(), s.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST:
      return s.front()->Handle;
    case GW_HWNDLAST:
      return s.back()->Handle;
    case GW_HWNDNEXT:
      return (it + 1 != s.end()) ? (*(it + 1))->Handle : nullptr;
    case GW_HWNDPREV:
      return (it != s.begin()) ? (*(it - 1))->Handle : nullptr;
  }
  return nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(dialog);
  if (!w) return nullptr;
  for (Window* c : w->Children)
    if (c->Id == id && !c->Destroying) return c->Handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return (w && w->Parent) ? w->Id : 0;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* p = Lookup(parent);
  Window* w = Lookup(hwnd);
  if (!p || !w || p == w) return FALSE;
  return IsDescendant(p, w) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->ExStyle);
    case GWL_ID:
      return w->Id;
    case GWLP_USERDATA:
      return w->UserData;
  }
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<LONG>(w->style);
      // Visibility and the enabled state change only through ShowWindow/EnableWindow.
      w->style =
          (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | (w->style & (WS_VISIBLE | WS_DISABLED));
      break;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->ExStyle);
      w->ExStyle = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      old = w->Id;
      w->Id = static_cast<int>(value);
      break;
    case GWLP_USERDATA:
      old = w->UserData;
      w->UserData = value;
      break;
  }
  return old;
}

LONG GetWindowLongW(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// ---------------------------------------------------------------------------------------
// Places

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
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(0, cx);
      r.bottom = r.top + std::max(0, cy);
    }
    moved = r.left != old.left || r.top != old.top;
    sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    bool zorder = !(flags & SWP_NOZORDER);
    bool visible = IsVisibleChain(w);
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
          s.insert(it == s.end() ? s.begin() : it + 1, w);
        }
      } else {
        auto& t = w->Queue->TopLevels;
        t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
        t.insert(insertAfter == HWND_BOTTOM ? t.end() : t.begin(), hwnd);
      }
    }
    if (!w->Parent && (moved || sized)) {
      if (sized) ResizeSurface(w);
      if (w->Native) GetDisplay().SetWindowRect(w->Native, w->Rect);
    }
    if ((moved || sized || zorder) && visible && !(flags & SWP_NOREDRAW)) InvalidateWindowArea(w, true);
    client = ClientRectInWindow(w);
    RECT wr = w->Rect;
    RECT ci = NonClientInsets(w->style, w->ExStyle);
    clientOrigin = POINT{wr.left + ci.left, wr.top + ci.top};
  }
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

Window* DeepestAt(Window* w, POINT screen) {
  for (Window* c : w->Children) {
    if (!(c->style & WS_VISIBLE) || c->Destroying) continue;
    RECT r = WindowRectOnScreen(c);
    if (!PtInRect(&r, screen)) continue;
    // A disabled child takes no mouse input: its parent gets it.
    if (c->style & WS_DISABLED) return w;
    return DeepestAt(c, screen);
  }
  return w;
}

}  // namespace

namespace platform::detail {
Window* WindowAtPoint(ThreadQueue& q, POINT screen) {
  for (HWND h : q.TopLevels) {
    Window* t = Lookup(h);
    if (!t || !(t->style & WS_VISIBLE) || t->Minimized || t->Destroying) continue;
    RECT r = t->Rect;
    if (!PtInRect(&r, screen)) continue;
    return DeepestAt(t, screen);
  }
  return nullptr;
}
}  // namespace platform::detail

HWND WindowFromPoint(POINT screenPoint) {
  std::lock_guard lock(TreeLock());
  Window* w = WindowAtPoint(CurrentQueue(), screenPoint);
  return w ? w->Handle : nullptr;
}

// ---------------------------------------------------------------------------------------
// Visibility and state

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
  bool wasVisible, show, topLevel, minimize = false, restore = false;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    wasVisible = (w->style & WS_VISIBLE) != 0;
    show = cmd != SW_HIDE;
    topLevel = w->Parent == nullptr;
    minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
    restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
  }
  if (wasVisible != show) SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (topLevel && minimize) AskDragIcon(hwnd);
  if (!show) MoveFocusAwayFrom(hwnd, topLevel);
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return wasVisible;
    if (!show && wasVisible && w->Parent && IsVisibleChain(w->Parent)) InvalidateWindowArea(w, true);
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~WS_VISIBLE;
    if (topLevel) {
      if (minimize && !w->Minimized) {
        w->Minimized = true;
        w->style |= WS_MINIMIZE;
        GetDisplay().MinimizeWindow(w->Native, true);
      } else if (restore && w->Minimized) {
        w->Minimized = false;
        w->style &= ~WS_MINIMIZE;
        GetDisplay().MinimizeWindow(w->Native, false);
      }
      if (show != wasVisible) GetDisplay().ShowWindow(w->Native, show);
      if (show && !wasVisible) {
        w->Dirty.Add(RECT{0, 0, w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top});
        FillNonClient(w);
      }
    }
    if (show && !wasVisible && IsVisibleChain(w)) InvalidateWindowArea(w, true);
  }
  bool activate = topLevel && show && !minimize && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
  if (activate) {
    bool enabled;
    {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      enabled = w && !(w->style & WS_DISABLED);
    }
    if (enabled) ActivateWindow(hwnd, true);
  }
  if (minimize) MoveFocusAwayFrom(hwnd, true);
  return wasVisible ? TRUE : FALSE;
}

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
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  }
  if (!enable) {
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
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(hwnd)) return FALSE;
  const RECT& r = placement->rcNormalPosition;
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
  placement->showCmd = w->Minimized ? SW_SHOWMINIMIZED : ((w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE);
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->Rect;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Text

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextLengthW(HWND hwnd) {
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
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
  if (!w->Parent && w->Native) GetDisplay().SetTitle(w->Native, text);
}
}  // namespace platform

// ---------------------------------------------------------------------------------------
// The default window procedure

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DefaultProcHook hook = GetDefaultProcHook()) {
    LRESULT result = 0;
    if (hook(hwnd, message, wParam, lParam, &result)) return result;
  }
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageW(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        case SC_MOVE: {
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          BeginMoveDrag(GetAncestor(hwnd, GA_ROOT), p);
          return 0;
        }
      }
      return 0;
    case WM_NCHITTEST: {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      if (!w) return HTNOWHERE;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT wr = WindowRectOnScreen(w);
      if (!PtInRect(&wr, p)) return HTNOWHERE;
      RECT c = ClientRectInWindow(w);
      OffsetRect(&c, wr.left, wr.top);
      if (PtInRect(&c, p)) return HTCLIENT;
      if (!w->Parent && (w->style & WS_CAPTION) == WS_CAPTION && p.y < c.top &&
          p.y >= wr.top + (c.left - wr.left))
        return HTCAPTION;
      return HTBORDER;
    }
    case WM_NCRBUTTONUP:
      // lParam: the screen point, as WM_CONTEXTMENU takes it.
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU: {
      // A child leaves it to its parent; a top-level window opens its system menu when
      // the point is on its caption.
      HWND parent = GetAncestor(hwnd, GA_PARENT);
      if (parent) return SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
      LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, lParam);
      if (hit == HTCAPTION || hit == HTSYSMENU)
        TrackSystemMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTCAPTION))
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      return 0;
    case WM_SETTEXT:
      platform::SetStoredText(hwnd, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
      return TRUE;
    case WM_GETTEXT: {
      std::wstring t = platform::GetStoredText(hwnd);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      int max = static_cast<int>(wParam);
      if (!buffer || max <= 0) return 0;
      int n = std::min<int>(static_cast<int>(t.size()), max - 1);
      std::copy(t.begin(), t.begin() + n, buffer);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(platform::GetStoredText(hwnd).size());
    case WM_SETFONT: {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(hwnd)) w->Font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      return w ? reinterpret_cast<LRESULT>(w->Font) : 0;
    }
    case WM_PAINT:
      DefaultPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
      return DefaultErase(hwnd) ? 1 : 0;
    case WM_SETICON:
      return SetWindowIcon(hwnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return GetWindowIcon(hwnd, wParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // Unhandled wheel turns go up to the parent.
      HWND parent;
      {
        std::lock_guard lock(TreeLock());
        Window* w = Lookup(hwnd);
        parent = (w && w->Parent) ? w->Parent->Handle : nullptr;
      }
      return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    case WM_ACTIVATE:
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return 0;
  }
  return 0;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long n = static_cast<long long>(a) * b, d = c;
  if (d < 0) n = -n, d = -d;
  return static_cast<int>((n >= 0 ? n + d / 2 : n - d / 2) / d);
}
