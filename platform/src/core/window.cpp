// The window tree: window classes, creation and destruction, parents and children, and the
// window's long values.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <unordered_map>

namespace platform::detail {
namespace {

struct Registry {
  // Recursive, so a function that holds it may call another that locks it again.
  std::recursive_mutex Lock;
  // Owns the windows. Parent, Owner and Children are plain pointers to them, so a window must be
  // unlinked before its entry is erased.
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> Windows;
  // Handles are numbers, not addresses. They go up by 4 and aren't given out again, so a stale
  // handle finds nothing instead of a newer window.
  std::uintptr_t NextHandle = 0x10000;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: threads may outlive static destruction
  return *r;
}

// A window's image and the pictures of the larger DPI classes are blocks of several megabytes
// that come and go with windows. Once glibc has given back one mapped block that size it serves
// the next from its heap, where the block stays when freed; blocks from 8 MiB on are mapped of
// their own, so that they go back to the system when they go.
// Fixing that threshold also fixes the heap's trim threshold, which glibc would otherwise raise
// with it, at 128 KiB: the megabyte or two of buffers a paint of the curve view makes and frees
// went back to the system after every paint and faulted in again at the next, a third of the
// paint. The heap keeps up to twice the mapping threshold free, as glibc's own raise sets it.
constexpr int kMappedBlockBytes = 8 << 20;
constexpr int kKeptFreeHeapBytes = 2 * kMappedBlockBytes;
bool SetLargeBlockPolicy() {
  return mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes) == 1 &&
         mallopt(M_TRIM_THRESHOLD, kKeptFreeHeapBytes) == 1;
}
// Exists for its initialiser, which applies the policy during static initialisation.
const bool LargeBlocksMapped = SetLargeBlockPolicy();

// Class names are compared without regard to case: registration and lookup both fold the name
// here, so "Button" and "BUTTON" share one key.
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

// The next CreateWindowExW on this thread takes this object and clears the slot, so it serves one
// creation at most.
thread_local CWnd* PendingAttach = nullptr;

// Drop lists and menus are tool windows; a window with an owner or a dialog's modal frame is a
// dialog (the message boxes have both); any other top-level window is a main window.
NativeWindowKind NativeKind(DWORD exStyle, bool owned) {
  // Tested first, so a tool window that has an owner is still a menu and not a dialog.
  if (exStyle & WS_EX_TOOLWINDOW) return NativeWindowKind::kMenu;
  if (owned || (exStyle & WS_EX_DLGMODALFRAME)) return NativeWindowKind::kDialog;
  return NativeWindowKind::kNormal;
}

}  // namespace

std::wstring NativeTitle(const std::wstring& text) {
  return text.empty() ? DesktopName() : text;
}

std::recursive_mutex& TreeLock() {
  return Reg().Lock;
}

// The caller must hold the tree lock for as long as it uses the result, since DestroyWindow frees
// windows under that lock.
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
    // A child's edges add up: WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3 on each side.
    int b = (style & WS_BORDER) ? 1 : 0;
    if (exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (exStyle & WS_EX_STATICEDGE) b += 1;
    return RECT{b, b, b, b};
  }
  int b = 0;
  // Top-level frames don't add up; the first match in this order sets the width. A caption without
  // a thick frame includes WS_DLGFRAME and so gets 3, which at 96 DPI makes the top inset 3 + 23 =
  // 26.
  if (style & WS_THICKFRAME)
    b = 4;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    b = 3;
  else if (style & WS_BORDER)
    b = 1;
  if (exStyle & WS_EX_CLIENTEDGE) b += 2;
  // WS_CAPTION is made of two bits, so both must be set; a test for non-zero would take a plain
  // border for a caption.
  int caption = ((style & WS_CAPTION) == WS_CAPTION) ? MulDiv(23, GetDpi(), 96) : 0;
  return RECT{b, b + caption, b, b};
}

RECT ClientRectInWindow(const Window* w) {
  RECT in = NonClientInsets(w->Style, w->ExStyle);
  LONG width = w->Rect.right - w->Rect.left, height = w->Rect.bottom - w->Rect.top;
  // A window smaller than its frame gets an empty client area, not a negative one: width 4 with
  // insets of 3 gives left 3 and right max(3, 1) = 3.
  RECT r{in.left, in.top, std::max(in.left, width - in.right), std::max(in.top, height - in.bottom)};
  return r;
}

// A child's Rect is relative to its parent's client area, so this and ClientOriginOnScreen call
// each other up to the top-level window. A parent at (100, 100) with insets 3 and 26 puts a child
// at (10, 10) on screen at (113, 136).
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

// One hidden ancestor hides the whole branch. Owners don't count, as only parents are followed.
bool IsVisibleChain(const Window* w) {
  for (; w; w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return true;
}

// A window counts as its own descendant here; IsChild rules that case out before it calls.
bool IsDescendant(const Window* ancestor, const Window* w) {
  for (; w; w = w->Parent)
    if (w == ancestor) return true;
  return false;
}

bool IsOwnedBy(const Window* w, const Window* owner) {
  // Starts at w's owner, so w itself isn't tested, and a null w gives false.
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
  // The key must be made before info is moved from. Registering a name again replaces the class
  // for later windows only, since existing ones hold copies of its values.
  std::wstring key = Lower(info.Name);
  Classes()[key] = std::move(info);
}

bool IsWindowClassRegistered(const std::wstring& name) {
  // Done before ClassLock is taken, because RegisterWindowClass locks that mutex too and it isn't
  // recursive.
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
  // The window owns the procedure, so the pointer is good only while the window exists.
  return w ? w->Proc.get() : nullptr;
}

LRESULT CallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // What is needed is copied out under the lock and the handler is called after it is released, so
  // this function doesn't hold the tree while a handler runs.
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
  // Taken and cleared before the first failure return, so neither a later creation nor one nested
  // in a message handler can pick up this object by mistake.
  CWnd* attach = PendingAttach;
  PendingAttach = nullptr;
  std::wstring cls = className ? className : L"";
  WindowClassInfo info;
  {
    std::lock_guard lock(ClassLock);
    auto it = Classes().find(Lower(cls));
    // A class nobody registered makes a plain window (the ui module may not have
    // registered its controls yet); it answers with DefWindowProcW.
    if (it != Classes().end()) info = it->second;
  }
  ThreadQueue& q = CurrentQueue();
  HWND hwnd;
  {
    std::lock_guard lock(TreeLock());
    Window* parent = Lookup(parentHwnd);
    // A parent handle that names no window fails the creation whatever the style; a null one is
    // refused only for children.
    if (parentHwnd && !parent) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    auto w = std::make_unique<Window>();
    hwnd = reinterpret_cast<HWND>(Reg().NextHandle);
    Reg().NextHandle += 4;
    w->Handle = hwnd;
    w->ClassName = cls;
    w->ClassStyle = info.Style;
    w->Background = info.Background;
    w->MakeWrapper = info.MakeWrapper;
    w->IsDialog = Lower(cls) == L"#32770";
    w->Style = style;
    w->ExStyle = exStyle;
    w->Text = windowName ? windowName : L"";
    w->Queue = &q;
    if (style & WS_CHILD) {
      w->Parent = parent;
      // For a child the menu argument carries the control id.
      w->Id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
      parent->Children.push_back(w.get());  // created last = bottom of the z-order
    } else {
      // An owner is a top-level window, so a control passed as the parent stands for the window it
      // sits in.
      w->Owner = parent ? TopLevelOf(parent) : nullptr;
    }
    // Negative sizes become 0: x 10 with width -5 gives left 10 and right 10.
    w->Rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    // Taken before the move below empties w; the window itself stays at the same address.
    Window* raw = w.get();
    Reg().Windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(w));
    NotePaintPending(raw);
    if (attach) {
      // Linked before the first message goes out, so m_hWnd is already set when WM_NCCREATE is
      // handled.
      raw->Object = attach;
      attach->m_hWnd = hwnd;
    }
    if (!raw->Parent) {
      // A new top-level window goes to the front of its list, whereas a new child goes to the
      // back.
      q.TopLevels.insert(q.TopLevels.begin(), hwnd);
      q.UsesDisplay = true;
      // If no UI thread was chosen, the first thread to create a window becomes it.
      if (!UiQueue()) SetUiQueue(&q);
      bool decorated = (style & WS_CAPTION) == WS_CAPTION;
      raw->Native =
          GetDisplay().CreateWindow(raw->Rect, NativeTitle(raw->Text), raw->Owner ? raw->Owner->Native : 0,
                                    decorated, NativeKind(exStyle, raw->Owner != nullptr));
    } else if (!UiQueue()) {
      SetUiQueue(&q);
    }
  }
  // MakeProc is called without the tree lock, so the window is looked up again before the result
  // is stored.
  if (info.MakeProc) {
    auto proc = info.MakeProc(hwnd);
    std::lock_guard lock(TreeLock());
    if (Window* w = Lookup(hwnd)) w->Proc = std::move(proc);
  }
  // CREATESTRUCTW puts height before width and y before x, the reverse of this function's
  // parameters.
  CREATESTRUCTW cs{param,      nullptr,   menuOrId, parentHwnd, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1. After the first refusal WM_CREATE isn't
  // sent, and either refusal destroys the window.
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A handler may have destroyed the window and still reported success.
  if (!IsWindow(hwnd)) return nullptr;
  RECT client;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    w->Created = true;
    client = ClientRectInWindow(w);
  }
  // The message carries the client size, not the window's: 200 by 100 with insets of 3 and a top
  // of 26 sends 194 and 71.
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.right - client.left),
                          static_cast<WORD>(client.bottom - client.top)));
  SendMessageW(hwnd, WM_MOVE, 0, 0);
  if (style & WS_VISIBLE) {
    {
      std::lock_guard lock(TreeLock());
      // The handlers above saw the style as requested; the bit is cleared now so that ShowWindow
      // starts from a hidden window.
      if (Window* w = Lookup(hwnd)) w->Style &= ~WS_VISIBLE;
    }
    ShowWindow(hwnd, SW_SHOW);
  }
  return hwnd;
}

namespace {

// Puts a window before its children, so a forward walk meets parents first and a reverse walk
// meets children first. DestroyWindow needs both orders.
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
    // The flag stops a handler from destroying the same window again while its destruction is
    // under way; a window of another thread is refused too.
    if (!w || w->Destroying) return FALSE;
    if (!OnThreadOf(w)) return FALSE;
    CollectSubtree(w, &subtree);
    // Handles are collected, not pointers, because destroying one owned window may remove others
    // before their turn. Windows owned further down are reached by the recursion.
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
    // The steps since the first lookup ran without the lock, so the window may be gone by now.
    if (!w) return FALSE;
    // The parent's area is invalidated while the window still has WS_VISIBLE and its place in the
    // tree.
    if (wasVisible && w->Parent) InvalidateWindowArea(w, true);
    w->Style &= ~WS_VISIBLE;
    for (HWND h : subtree)
      if (Window* x = Lookup(h)) x->Destroying = true;
    // Timers of the windows go with them.
    std::lock_guard qlock(w->Queue->Mutex);
    // The queue's mutex is taken inside the tree lock; taking the two in the opposite order
    // elsewhere could deadlock.
    auto& timers = w->Queue->Timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) {
                                  return std::find(subtree.begin(), subtree.end(), t.Hwnd) != subtree.end();
                                }),
                 timers.end());
  }
  if (wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
  // Parents hear WM_DESTROY before their children, and children hear WM_NCDESTROY before their
  // parents. Both go out before the windows are unlinked and freed below.
  for (HWND h : subtree) CallWindow(h, WM_DESTROY, 0, 0);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) CallWindow(*it, WM_NCDESTROY, 0, 0);
  std::lock_guard lock(TreeLock());
  // Children are erased first, so a child's Parent pointer still works when the child is taken out
  // of its parent's list.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Window* x = Lookup(*it);
    // A handler may already have removed this window.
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
    // Other windows must drop their references to x before it is freed, or their Owner pointer
    // would dangle.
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
  if ((w->Style & WS_POPUP) && w->Owner) return w->Owner->Handle;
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
      // Climbs the parents first and then the owners, so a control in an owned dialog leads to the
      // main window behind it.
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
  // The front child is the top of the z-order.
  if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
  if (cmd == GW_OWNER) return w->Owner ? w->Owner->Handle : nullptr;
  // The sibling commands work on the parent's list, so they give null for a top-level window.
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
  // Only direct children are searched, from the top of the z-order down, and the first match wins.
  // Children being destroyed are passed over.
  for (Window* c : w->Children)
    if (c->Id == id && !c->Destroying) return c->Handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  // Only children carry a control id, so a top-level window gives 0, as an unknown handle does.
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
      // The cast to LONG makes a style with its top bit set negative: WS_POPUP alone reads as
      // -2147483648.
      return static_cast<LONG>(w->Style);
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
  // An unknown index changes nothing and returns 0, which a caller can't tell from an old value of
  // 0.
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<LONG>(w->Style);
      // Visibility and the enabled state change only through ShowWindow/EnableWindow.
      w->Style =
          (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | (w->Style & (WS_VISIBLE | WS_DISABLED));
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
  // Keeps only the low 32 bits, so a 64-bit pointer stored under GWLP_USERDATA has to be read with
  // GetWindowLongPtrW.
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}
