// CWnd: the C++ object of a window, message-map dispatch and reflection.
#include "core_internal.h"

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/wnd.h"

#include <atomic>

using namespace platform;
using namespace platform::detail;

namespace {
// Links CWnd objects to window handles and routes messages to their handlers. WindowProc asks
// OnWndMsg, which searches the object's message map, sends commands and notifications through
// OnCommand and OnNotify, and can offer a control's message back to that control through
// ReflectToChild; what stays unhandled goes to the window class procedure. A window record can
// hold an attached Object, which it does not own, and a Wrapper, which it creates on demand and
// does own. The links between records and objects are looked up and changed under TreeLock in most
// places. The base On... handlers end in Default, which passes on the message currently being
// handled.
std::atomic<CWnd*> MainWndSetting{nullptr};
std::atomic<CWnd* (*)()> MainWndProvider{nullptr};

// Searches the most derived map first and then follows Base, so a derived class's entry wins over
// its base's. An entry without a Thunk ends a table. With matchCode set, the code must be equal
// and the ID inside the entry's range: a range of 100 to 105 takes 103 but not 106.
const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id, bool matchCode) {
  for (; map; map = map->Base ? map->Base() : nullptr) {
    for (const MessageMapEntry* e = map->Entries; e && e->Thunk; ++e) {
      if (e->Message != message) continue;
      if (matchCode && (e->Code != code || id < e->FirstId || id > e->LastId)) continue;
      return e;
    }
  }
  return nullptr;
}

// These messages share one number among many entries, so an entry can be chosen only together with
// its code and ID.
bool IsCommandLike(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
         message == WM_REFLECT_BASE + WM_NOTIFY;
}

}  // namespace

namespace platform::detail {
// Cuts the ties between a window that is going away and its C++ objects.
void DetachObjectOnDestroy(Window* w) {
  if (w->Object) {
    CWnd* object = w->Object;
    // Both directions are cleared before PostNcDestroy, because an override may delete the object
    // there. Its destructor then finds no handle and does not destroy the window again; the object
    // must not be touched after the call.
    w->Object = nullptr;
    object->m_hWnd = nullptr;
    object->PostNcDestroy();
  }
  // The wrapper dies with the window, so a pointer that FromHandle returned for it must not be
  // kept any longer.
  if (w->Wrapper) {
    w->Wrapper->m_hWnd = nullptr;
    w->Wrapper.reset();
  }
}
}  // namespace platform::detail

namespace platform {
// Sets the fallback for AfxGetMainWnd; the pointer is stored without taking ownership.
void SetMainWnd(CWnd* wnd) {
  MainWndSetting.store(wnd);
}
void SetMainWndProvider(CWnd* (*provider)()) {
  MainWndProvider.store(provider);
}
}  // namespace platform

// The provider is asked first. Without one, or when it returns null, the window set with
// SetMainWnd is used.
CWnd* AfxGetMainWnd() {
  if (auto provider = MainWndProvider.load())
    if (CWnd* main = provider()) return main;
  return MainWndSetting.load();
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Only the attached object takes the window down with it; a wrapper merely refers to one. The
  // derived parts are already gone here, so virtual calls on this object reach CWnd's versions. A
  // class that needs its own handlers during destruction must destroy the window earlier.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  // A window whose thread cannot destroy it here keeps running without its object.
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(m_hWnd); w && w->Object == this) w->Object = nullptr;
}

// The root of the map chain: a table with just the end entry and no base, which stops FindEntry.
const platform::MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const platform::MessageMap* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

// Returns the attached object or else the window's wrapper, made on first use and reused
// afterwards. Callers must not delete the result, since it may belong to the window record. An
// unknown handle gives null.
CWnd* CWnd::FromHandle(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (w->Object) return w->Object;
  if (!w->Wrapper) {
    // MakeWrapper lets a window supply a more specific class than CWnd.
    w->Wrapper.reset(w->MakeWrapper ? w->MakeWrapper() : new CWnd);
    w->Wrapper->m_hWnd = hwnd;
  }
  return w->Wrapper.get();
}

// Unlike FromHandle, creates nothing, so null also means that the window has no attached object.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->Object : nullptr;
}

// Fails when the handle is unknown or the window already has an object. An existing wrapper does
// not prevent it, and FromHandle prefers the attached object from then on.
BOOL CWnd::Attach(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || w->Object) return FALSE;
  w->Object = this;
  m_hWnd = hwnd;
  return TRUE;
}

// Breaks the link without destroying the window. Afterwards the object's destructor leaves the
// window alone, and the returned handle is the caller's to manage.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(h); w && w->Object == this) w->Object = nullptr;
  m_hWnd = nullptr;
  return h;
}

// PreSubclassWindow runs after attaching, so an override can already use m_hWnd. No window
// procedure is swapped here; the Object link is all that changes.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  return Detach();
}

// Turns the edges into a size: left 10 and right 110 give a width of 100. The control ID travels
// in the menu argument, as Win32 does for child windows.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // CREATESTRUCT lists its fields in nearly the reverse order of the call, with height before
  // width and y before x.
  CREATESTRUCT cs{param,      nullptr,   idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  // PreCreateWindow may change the structure or cancel by returning FALSE. The creation call
  // therefore reads its values from cs and not from the parameters.
  if (!PreCreateWindow(cs)) return FALSE;
  // m_hWnd is not set in this method: the object is announced as pending before the call. The mark
  // is cleared afterwards whether or not creation worked, so that it does not outlast this call.
  SetPendingAttach(this);
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                             cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
  SetPendingAttach(nullptr);
  return h != nullptr;
}

// Adds WS_CHILD to the given style and uses no extended style.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

CWnd* CWnd::GetParent() const {
  return FromHandle(::GetParent(m_hWnd));
}
// The old parent is read before the tree changes, as it is the return value. The move happens only
// if this window, its current parent and the new parent all exist; the window then becomes the
// last of its new siblings.
CWnd* CWnd::SetParent(CWnd* newParent) {
  CWnd* old = GetParent();
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(m_hWnd);
  Window* p = Lookup(newParent ? newParent->m_hWnd : nullptr);
  if (w && p && w->Parent) {
    auto& s = w->Parent->Children;
    s.erase(std::remove(s.begin(), s.end(), w), s.end());
    w->Parent = p;
    p->Children.push_back(w);
  }
  return old;
}
CWnd* CWnd::GetOwner() const {
  return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}
CWnd* CWnd::GetTopLevelParent() const {
  return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}
CWnd* CWnd::GetWindow(UINT cmd) const {
  return FromHandle(::GetWindow(m_hWnd, cmd));
}
CWnd* CWnd::GetDlgItem(int id) const {
  return FromHandle(::GetDlgItem(m_hWnd, id));
}
void CWnd::GetDlgItem(int id, HWND* hwnd) const {
  *hwnd = ::GetDlgItem(m_hWnd, id);
}
int CWnd::GetDlgCtrlID() const {
  return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int id) {
  return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWL_ID, id));
}
BOOL CWnd::IsChild(const CWnd* wnd) const {
  return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}
DWORD CWnd::GetStyle() const {
  return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

// Bits are removed before others are added, so a bit named in both ends up set: style 6, remove 2,
// add 1 gives 5. FALSE means that the style was already as asked, and nothing is sent or redrawn
// then.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = GetStyle();
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
  // Nonzero flags, such as SWP_FRAMECHANGED, are applied with a SetWindowPos call that keeps size,
  // place, stacking and activation as they are.
  if (swpFlags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

// Works like ModifyStyle, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = GetExStyle();
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
  if (swpFlags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

// A null insertAfter passes a null handle, which Win32 reads as HWND_TOP; pass SWP_NOZORDER to
// keep the stacking order.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
void CWnd::GetClientRect(LPRECT rect) const {
  ::GetClientRect(m_hWnd, rect);
}
void CWnd::GetWindowRect(LPRECT rect) const {
  ::GetWindowRect(m_hWnd, rect);
}
void CWnd::ScreenToClient(LPPOINT point) const {
  ::ScreenToClient(m_hWnd, point);
}
// Converts the two corners as separate points. This relies on RECT storing left, top and right,
// bottom as adjacent pairs with the layout of a POINT.
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ClientToScreen(LPPOINT point) const {
  ::ClientToScreen(m_hWnd, point);
}
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
// A RECT is passed as an array of two points, hence the count of 2.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// Centres on the alternate owner if given, then on the window's owner, then on its parent, and on
// the screen if there is none of these.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT me, area;
  ::GetWindowRect(m_hWnd, &me);
  HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  if (!around) around = ::GetParent(m_hWnd);
  // A child's position is relative to its parent's client area, so that area is used; other
  // windows are placed in screen coordinates.
  if (around && (GetStyle() & WS_CHILD)) {
    ::GetClientRect(around, &area);
  } else if (around) {
    ::GetWindowRect(around, &area);
  } else {
    area = GetDisplay().ScreenRect();
  }
  int w = me.right - me.left, h = me.bottom - me.top;
  // With an area 800 wide starting at 0 and a window 200 wide, x is 300. A window larger than the
  // area sticks out by about the same amount on both sides.
  int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int cmd) {
  return ::ShowWindow(m_hWnd, cmd);
}
BOOL CWnd::IsWindowVisible() const {
  return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL enable) {
  return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
  return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsIconic() const {
  return ::IsIconic(m_hWnd);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  return ::SetWindowPlacement(m_hWnd, placement);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  return ::GetWindowPlacement(m_hWnd, placement);
}

void CWnd::SetWindowText(LPCTSTR text) {
  ::SetWindowTextW(m_hWnd, text);
}
int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  return ::GetWindowTextW(m_hWnd, buffer, maxCount);
}
void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLengthW(m_hWnd);
  // One extra character makes room for the terminator; the buffer is then cut to the count really
  // copied, which drops the terminator again.
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int got = ::GetWindowTextW(m_hWnd, buffer.data(), n + 1);
  buffer.resize(static_cast<size_t>(std::max(0, got)));
  text = CString(std::move(buffer));
}
int CWnd::GetWindowTextLength() const {
  return ::GetWindowTextLengthW(m_hWnd);
}
void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  ::SetDlgItemTextW(m_hWnd, id, text);
}
int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const {
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, maxCount));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control leaves an empty text and returns 0.
  text.Empty();
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return 0;
  CWnd* w = FromHandle(item);
  w->GetWindowText(text);
  return text.GetLength();
}
// The same bits are printed either way: 0xFFFFFFFF gives "-1" when signed and "4294967295"
// otherwise.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString s;
  if (isSigned)
    s.Format(L"%d", static_cast<int>(value));
  else
    s.Format(L"%u", value);
  SetDlgItemText(id, s);
}
// Accepts the text only if all of it, apart from surrounding white space, is a decimal number: "
// 42 " gives 42, while "12a" gives 0. As 0 is also a valid value, callers need translated to tell
// failure from a real zero.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  CString s;
  GetDlgItemText(id, s);
  s.Trim();
  wchar_t* end = nullptr;
  long long v = isSigned ? std::wcstoll(s, &end, 10) : static_cast<long long>(std::wcstoull(s, &end, 10));
  // The empty check is needed because for an empty string end already points to the terminator,
  // which would look like success.
  bool ok = !s.IsEmpty() && end && *end == 0;
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::Invalidate(BOOL erase) {
  ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::ValidateRect(LPCRECT rect) {
  ::ValidateRect(m_hWnd, rect);
}
void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, nullptr, flags);
}

// As with the other methods here that return a CWnd, the result comes from FromHandle and may be a
// wrapper that lives only as long as its window.
CWnd* CWnd::SetFocus() {
  return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
  return FromHandle(::GetFocus());
}
CWnd* CWnd::SetActiveWindow() {
  return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow() {
  return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
  return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow() {
  return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::SetCapture() {
  return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
  return FromHandle(::GetCapture());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapseMs, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
  return ::KillTimer(m_hWnd, id);
}

// TRUE moves data from the controls to the members and validates it; FALSE fills the controls. The
// work is done by the DoDataExchange override, which reports trouble through the Failed flag.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed ? FALSE : TRUE;
}
void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------------------
// Dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The class procedure runs only for messages that OnWndMsg declines; a handler that also wants
  // the standard behaviour must call Default or its base version.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Returns TRUE when the message was handled, with *result set; on FALSE the caller goes on to
// DefWindowProc. Commands and notifications branch off first because their entries are matched by
// code and ID.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    *result = r;
    return TRUE;
  }
  // WM_COMMAND and WM_NOTIFY have returned by now, so this keeps their reflected forms out: a
  // lookup by number alone would take the first such entry, whatever its code.
  if (!IsCommandLike(message)) {
    // This window's own map comes before the sending control. If it has an entry for
    // WM_CTLCOLORSTATIC, say, the control gets its chance only when that handler calls the base
    // OnCtlColor.
    if (const MessageMapEntry* e = FindEntry(GetMessageMap(), message, 0, 0, false)) {
      *result = e->Thunk(this, message, wParam, lParam);
      return TRUE;
    }
  }
  // Messages a parent offers to the sending control when its map does not take them.
  HWND child = nullptr;
  switch (message) {
    case WM_DRAWITEM:
      child = lParam ? reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem : nullptr;
      break;
    case WM_MEASUREITEM:
      // MEASUREITEMSTRUCT carries the control's ID but no handle, so the control is looked up.
      child = lParam ? ::GetDlgItem(m_hWnd,
                                    static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID))
                     : nullptr;
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam holds the control's handle. For a window's own scroll bars it is null, so those
      // messages are not reflected.
      child = reinterpret_cast<HWND>(lParam);
      break;
  }
  // A message that names this very window is not reflected, since it is not from a child.
  if (child && child != m_hWnd) return ReflectToChild(child, message, wParam, lParam, result);
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallClassProc(m_hWnd, message, wParam, lParam);
}

// FALSE lets the message go on to normal dispatch; an override returns TRUE when it has consumed
// it.
BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

// The sending control is offered the command first, and if it handles it, this window's map is not
// searched. Menu and accelerator commands have no control handle and go straight to OnCmdMsg. A
// wParam of 0x03000065 splits into ID 101 and code 0x300.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  auto control = reinterpret_cast<HWND>(lParam);
  if (control && control != m_hWnd && ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr))
    return TRUE;
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// Finds the entry by code and ID and calls it with a rebuilt wParam and an lParam of 0, so the
// handler does not receive the control's handle. An override can route commands on to other
// objects.
BOOL CWnd::OnCmdMsg(UINT id, UINT code) {
  const MessageMapEntry* e = FindEntry(GetMessageMap(), WM_COMMAND, code, id, true);
  if (!e) return FALSE;
  e->Thunk(this, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
  return TRUE;
}

// Follows the order of OnCommand: the control itself first, then this window's map by notification
// code and ID. A null header counts as not handled.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr) return FALSE;
  if (hdr->hwndFrom && hdr->hwndFrom != m_hWnd &&
      ReflectToChild(hdr->hwndFrom, WM_NOTIFY, hdr->idFrom, lParam, result))
    return TRUE;
  const MessageMapEntry* e =
      FindEntry(GetMessageMap(), WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), true);
  if (!e) return FALSE;
  *result = e->Thunk(this, WM_NOTIFY, hdr->idFrom, lParam);
  return TRUE;
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only an attached object can take a reflected message; a wrapper is not created for it, and the
  // parent carries on as if the control had declined.
  CWnd* object = FromHandlePermanent(child);
  if (!object) return FALSE;
  LRESULT r = 0;
  BOOL handled = object->OnChildNotify(message, wParam, lParam, &r);
  // The caller's result is written only on success, and callers that do not need it may pass null.
  if (handled && result) *result = r;
  return handled;
}

// Runs on the control's object, not the parent's. Override it to take reflected messages without
// map entries.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Searches the control's map for entries stored under WM_REFLECT_BASE plus the message, which
// keeps them apart from entries for messages the control receives as a parent itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const MessageMapEntry* e = nullptr;
  UINT reflected = message;
  // The WM_CTLCOLOR messages form one run of numbers and share a single reflected entry, so a
  // control need not know which kind its parent was sent.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) reflected = WM_CTLCOLOR_REFLECT_ID;
  if (message == WM_COMMAND) {
    // The ID is passed as 0, so a reflected entry's ID range must include 0; the control already
    // knows that it is the sender.
    e = FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, true);
  } else if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr) e = FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, hdr->code, 0, true);
  } else {
    e = FindEntry(GetMessageMap(), WM_REFLECT_BASE + reflected, 0, 0, false);
  }
  if (!e) return FALSE;
  // The thunk gets the original message number, not the reflected one used for the search.
  LRESULT r = e->Thunk(this, message, wParam, lParam);
  if (result) *result = r;
  return TRUE;
}

// Accepts the structure unchanged; an override may edit it, or return FALSE to stop the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
  return TRUE;
}
void CWnd::PreSubclassWindow() {}
// Called as the last step for the object when its window is destroyed, which makes it the place
// where an override can delete the object.
void CWnd::PostNcDestroy() {}

// Repeats the current message with its original parameters, not with values a handler may have
// changed. Outside message handling it does nothing and returns 0.
LRESULT CWnd::Default() {
  const MSG* m = platform::CurrentMessage();
  if (!m) return 0;
  return DefWindowProc(m->message, m->wParam, m->lParam);
}

// ---------------------------------------------------------------------------------------
// Standard handlers: pass the message on.

namespace {
// The message being handled, when it is the one a base handler was called for.
bool Current(UINT message) {
  // Guards a base handler that is called directly while a different message is being handled,
  // whose parameters would not fit.
  const MSG* m = platform::CurrentMessage();
  return m && m->message == message;
}
}  // namespace

// The class procedure's result is returned; in Win32, -1 from WM_CREATE cancels the creation.
int CWnd::OnCreate(LPCREATESTRUCT) {
  return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnNcDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
  Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
  return Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
  return reinterpret_cast<HCURSOR>(Default());
}
// Returns the result of WM_SETICON, which in Win32 is the icon that was set before.
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  HMENU menu = ::GetSystemMenu(m_hWnd, revert);
  return menu ? CMenu::FromHandle(menu) : nullptr;
}
HICON CWnd::GetIcon(BOOL bigIcon) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
  return static_cast<BOOL>(Default());
}

// Gives the control a chance to choose its brush when the parent has its own handler. That
// handler's map entry has already stopped OnWndMsg from reflecting the message, so the offer is
// made here. The class procedure supplies the brush if the control declines.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
  const MSG* m = platform::CurrentMessage();
  LRESULT r = 0;
  if (m && wnd && wnd->m_hWnd != m_hWnd && ReflectToChild(wnd->m_hWnd, m->message, m->wParam, m->lParam, &r))
    return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}

// Reflects for the same reason as OnCtlColor; once the control has drawn itself, the class
// procedure is skipped.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  const MSG* m = platform::CurrentMessage();
  if (m && dis && dis->hwndItem && ReflectToChild(dis->hwndItem, m->message, m->wParam, m->lParam, nullptr))
    return;
  Default();
}

// The control is found by its ID, as in OnWndMsg. Its answer comes back in the structure that
// lParam points to, so no result is collected.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
  const MSG* m = platform::CurrentMessage();
  HWND child = mis ? ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID)) : nullptr;
  if (m && child && ReflectToChild(child, m->message, m->wParam, m->lParam, nullptr)) return;
  Default();
}

void CWnd::OnSetFocus(CWnd*) {
  Default();
}
void CWnd::OnKillFocus(CWnd*) {
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
  Default();
}
// Changing the character argument before calling this has no effect, because Default sends on the
// original wParam. To pass another character, call DefWindowProc with it.
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
  Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnMouseLeave() {
  Default();
}
void CWnd::OnMouseHover(UINT, CPoint) {
  Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
  Default();
}

// A null bar stands for the window's own scroll bar and goes straight to Default. Otherwise the
// bar is offered the message first, provided WM_HSCROLL really is the message being handled.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
  const MSG* m = platform::CurrentMessage();
  if (m && Current(WM_HSCROLL) && bar && bar->m_hWnd != m_hWnd &&
      ReflectToChild(bar->m_hWnd, m->message, m->wParam, m->lParam, nullptr))
    return;
  Default();
}

// The vertical counterpart of OnHScroll, with the same order and checks.
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
  const MSG* m = platform::CurrentMessage();
  if (m && Current(WM_VSCROLL) && bar && bar->m_hWnd != m_hWnd &&
      ReflectToChild(bar->m_hWnd, m->message, m->wParam, m->lParam, nullptr))
    return;
  Default();
}

BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnMove(int, int) {
  Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
  Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
  Default();
}
void CWnd::OnEnable(BOOL) {
  Default();
}
// In Win32 a nonzero result says that the cursor has been set and ends further processing, so
// overrides must pass this value on.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
  return static_cast<BOOL>(Default());
}
UINT CWnd::OnGetDlgCode() {
  return static_cast<UINT>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
  Default();
}
