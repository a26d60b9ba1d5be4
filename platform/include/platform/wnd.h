// CWnd and the message map.
//
// A CWnd is the C++ object of a window. Messages reach it through WindowProc, which
// looks the message up in the class's message map (a static table of message,
// notification code, control-id range and handler; base maps are searched after the
// derived one) and calls the handler; what no entry takes goes to DefWindowProc, i.e.
// the window class's own procedure (see platform/window_class.h). A handler of the map
// passes a message on with Default() or by calling the base class's handler, which
// does the same.
//
// WM_COMMAND and WM_NOTIFY from a control are first offered to the control's own
// object (reflection: ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT, OnChildNotify), then to the
// parent's map by notification code and id. WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*,
// WM_HSCROLL and WM_VSCROLL are offered to the control's object when the parent's map
// does not take them (or its handler calls the base handler).
//
// Handlers of the map must have the framework's signatures (below, "standard
// handlers"); a mismatch does not compile.
//
// A window that has no C++ object of its own gets a wrapper from FromHandle (a plain
// CWnd, or what its class registered: a CEdit for an edit...), owned by the layer and
// deleted with the window. CScrollBar is CWnd itself: the scroll-bar argument of
// OnHScroll/OnVScroll is the sending control's object, to be cast to its real class.
#pragma once

#include "platform/cstring.h"
#include "platform/geometry.h"
#include "platform/winuser.h"

class CDC;
class CFont;
class CMenu;
class CRgn;
class CWnd;
class CDataExchange;
using CScrollBar = CWnd;

#ifndef afx_msg
#define afx_msg
#endif
#ifndef DECLARE_DYNAMIC
#define DECLARE_DYNAMIC(className)
#define IMPLEMENT_DYNAMIC(className, baseClassName)
#define DECLARE_DYNCREATE(className)
#define IMPLEMENT_DYNCREATE(className, baseClassName)
#endif

namespace platform {

// Message map entries for reflected messages use WM_REFLECT_BASE + the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// All WM_CTLCOLOR* reflect as this one message (nCtlColor tells which).
constexpr UINT WM_CTLCOLOR_REFLECT_ID = 0x0019;

struct MessageMapEntry {
  UINT Message;  // WM_COMMAND/WM_NOTIFY entries also match `Code` and the id range
  UINT Code;
  UINT FirstId;
  UINT LastId;
  LRESULT (*Thunk)(CWnd* self, UINT message, WPARAM wParam, LPARAM lParam);  // nullptr ends the table
};

struct MessageMap {
  const MessageMap* (*Base)();  // nullptr for CWnd's
  const MessageMapEntry* Entries;
};

// The message the calling thread is handling in a window procedure (Default() uses it).
const MSG* CurrentMessage();

}  // namespace platform

class CWnd {
 public:
  CWnd();
  // Destroys the window when it still exists and belongs to this object.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  bool operator==(const CWnd& o) const { return m_hWnd == o.m_hWnd; }
  bool operator!=(const CWnd& o) const { return m_hWnd != o.m_hWnd; }

  // The window's object: its own (attached or subclassed) or a wrapper. nullptr for NULL
  // or a window that does not exist.
  static CWnd* FromHandle(HWND hwnd);
  // The attached object only, or nullptr.
  static CWnd* FromHandlePermanent(HWND hwnd);

  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Attaches this object to an existing window (made from a dialog template): from now
  // on its messages go to this object's WindowProc first, and Default() reaches the
  // window's class procedure.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, LPVOID context = nullptr);
  virtual BOOL DestroyWindow();

  // The tree
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT cmd) const;
  CWnd* GetDlgItem(int id) const;
  void GetDlgItem(int id, HWND* hwnd) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  BOOL IsChild(const CWnd* wnd) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

  // Place and state
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;

  // Text
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, LPTSTR buffer, int maxCount) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;

  // Fonts and device contexts: defined by the gfx module, which knows CFont and CDC.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  // WM_SETICON / WM_GETICON: the big (TRUE) or small icon; SetIcon returns the previous.
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;
  // The window's system menu (platform/menu.h), or nullptr without WS_SYSMENU.
  CMenu* GetSystemMenu(BOOL revert) const;
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);

  // Painting
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

  // Focus, activation, capture
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Messages and timers
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  BOOL KillTimer(UINT_PTR id);

  // Dialog data exchange (DDX_/DDV_ calls in DoDataExchange); FALSE when validation failed.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);

  // Dispatch
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The window class's procedure.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Offered every message a loop of the layer retrieves for this window or one of its
  // children, before it is dispatched (the deepest window first, up to the top-level
  // window); TRUE eats the message.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message the parent reflects to this control; TRUE when this object handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_COMMAND routing through the map by id and code; TRUE when an entry took it.
  virtual BOOL OnCmdMsg(UINT id, UINT code);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  // After WM_NCDESTROY, with m_hWnd already NULL.
  virtual void PostNcDestroy();
  // Runs the class procedure with the message being handled.
  LRESULT Default();
  const MSG* GetCurrentMessage() const { return platform::CurrentMessage(); }

  static const platform::MessageMap* GetThisMessageMap();
  virtual const platform::MessageMap* GetMessageMap() const;

 protected:
  // Reflection: offers a parent's message to the control's object (its OnChildNotify).
  static BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Searches this object's map for a reflected entry of the message.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Standard handlers: each passes the message on (Default(), after reflection where
  // the header comment says so).
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg LRESULT OnNcHitTest(CPoint screenPoint);
  afx_msg void OnNcLButtonDown(UINT hitTest, CPoint screenPoint);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT dis);
  afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT mis);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnKeyDown(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnSysKeyDown(UINT ch, UINT repeatCount, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMButtonDown(UINT flags, CPoint point);
  afx_msg void OnMButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg void OnEnable(BOOL enable);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnContextMenu(CWnd* wnd, CPoint screenPoint);

 private:
  friend struct CWndAccess;
};

// The program's main window, from any thread: what the application object registered
// (platform::SetMainWndProvider) or, failing that, platform::SetMainWnd.
CWnd* AfxGetMainWnd();

namespace platform {
void SetMainWnd(CWnd* wnd);
// The application module answers AfxGetMainWnd through this when it is set.
void SetMainWndProvider(CWnd* (*provider)());
}  // namespace platform

// ---------------------------------------------------------------------------------------
// Message map macros

#define DECLARE_MESSAGE_MAP()                               \
 protected:                                                 \
  static const ::platform::MessageMap* GetThisMessageMap(); \
  const ::platform::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                    \
  const ::platform::MessageMap* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                                   \
  }                                                               \
  const ::platform::MessageMap* theClass::GetThisMessageMap() {   \
    using ThisClass = theClass;                                   \
    using TheBaseClass = baseClass;                               \
    static const ::platform::MessageMapEntry messageEntries_[] = {
#define END_MESSAGE_MAP()                                                                                    \
  { 0, 0, 0, 0, nullptr }                                                                                    \
  }                                                                                                          \
  ;                                                                                                          \
  static const ::platform::MessageMap messageMap_ = {&TheBaseClass::GetThisMessageMap, &messageEntries_[0]}; \
  return &messageMap_;                                                                                       \
  }

#define PLATFORM_MSG_THUNK_(body)                            \
  [](CWnd* w_, UINT m_, WPARAM wp_, LPARAM lp_) -> LRESULT { \
    (void)m_, (void)wp_, (void)lp_;                          \
    ThisClass* self_ = static_cast<ThisClass*>(w_);          \
    body                                                     \
  }

#define PLATFORM_STD_(msg, body) {msg, 0, 0, 0, PLATFORM_MSG_THUNK_(body)},
#define PLATFORM_POINT_(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
#define PLATFORM_MOUSE_(msg, fn) \
  PLATFORM_STD_(msg, self_->fn(static_cast<UINT>(wp_), PLATFORM_POINT_(lp_)); return 0;)
#define PLATFORM_KEY_(msg, fn)                                                              \
  PLATFORM_STD_(msg, self_->fn(static_cast<UINT>(wp_), LOWORD(static_cast<DWORD_PTR>(lp_)), \
                               HIWORD(static_cast<DWORD_PTR>(lp_)));                        \
                return 0;)

// Private and other messages by number: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) PLATFORM_STD_(message, return (self_->*(memberFxn))(wp_, lp_);)

// WM_COMMAND by notification code and control id (or id range: fn(UINT id)).
#define ON_CONTROL(code, id, memberFxn)                                                \
  {                                                                                    \
    WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
        PLATFORM_MSG_THUNK_((self_->*(memberFxn))(); return 0;)                        \
  }                                                                                    \
  ,
#define ON_CONTROL_RANGE(code, firstId, lastId, memberFxn)                                      \
  {                                                                                             \
    WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(firstId), static_cast<UINT>(lastId), \
        PLATFORM_MSG_THUNK_((self_->*(memberFxn))(LOWORD(wp_)); return 0;)                      \
  }                                                                                             \
  ,
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn) ON_CONTROL_RANGE(0, firstId, lastId, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// WM_NOTIFY by code and id: void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                 \
  {                                                                                                    \
    WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                  \
        PLATFORM_MSG_THUNK_(LRESULT r_ = 0; (self_->*(memberFxn))(reinterpret_cast<NMHDR*>(lp_), &r_); \
                            return r_;)                                                                \
  }                                                                                                    \
  ,

// Reflected to the control itself.
#define ON_CONTROL_REFLECT(code, memberFxn)                                            \
  {                                                                                    \
    ::platform::WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0xFFFFFFFFu, \
        PLATFORM_MSG_THUNK_((self_->*(memberFxn))(); return 0;)                        \
  }                                                                                    \
  ,
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                             \
  {                                                                                                    \
    ::platform::WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0xFFFFFFFFu,                  \
        PLATFORM_MSG_THUNK_(LRESULT r_ = 0; (self_->*(memberFxn))(reinterpret_cast<NMHDR*>(lp_), &r_); \
                            return r_;)                                                                \
  }                                                                                                    \
  ,
#define ON_WM_CTLCOLOR_REFLECT()                                                                    \
  PLATFORM_STD_(                                                                                    \
      ::platform::WM_REFLECT_BASE + ::platform::WM_CTLCOLOR_REFLECT_ID,                             \
      return reinterpret_cast<LRESULT>(self_->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wp_)), \
                                                       static_cast<UINT>(m_ - WM_CTLCOLORMSGBOX)));)
#define ON_WM_HSCROLL_REFLECT() \
  PLATFORM_STD_(::platform::WM_REFLECT_BASE + WM_HSCROLL, self_->HScroll(LOWORD(wp_), HIWORD(wp_)); return 0;)
#define ON_WM_VSCROLL_REFLECT() \
  PLATFORM_STD_(::platform::WM_REFLECT_BASE + WM_VSCROLL, self_->VScroll(LOWORD(wp_), HIWORD(wp_)); return 0;)

// Standard messages to the framework's named handlers.
#define ON_WM_CREATE() \
  PLATFORM_STD_(WM_CREATE, return self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp_));)
#define ON_WM_DESTROY() PLATFORM_STD_(WM_DESTROY, self_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() PLATFORM_STD_(WM_NCDESTROY, self_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() PLATFORM_STD_(WM_CLOSE, self_->OnClose(); return 0;)
#define ON_WM_TIMER() PLATFORM_STD_(WM_TIMER, self_->OnTimer(static_cast<UINT_PTR>(wp_)); return 0;)
#define ON_WM_SYSCOMMAND() \
  PLATFORM_STD_(WM_SYSCOMMAND, self_->OnSysCommand(static_cast<UINT>(wp_), lp_); return 0;)
#define ON_WM_NCHITTEST() PLATFORM_STD_(WM_NCHITTEST, return self_->OnNcHitTest(PLATFORM_POINT_(lp_));)
#define ON_WM_NCLBUTTONDOWN()                                                                           \
  PLATFORM_STD_(WM_NCLBUTTONDOWN, self_->OnNcLButtonDown(static_cast<UINT>(wp_), PLATFORM_POINT_(lp_)); \
                return 0;)
#define ON_WM_PAINT() PLATFORM_STD_(WM_PAINT, self_->OnPaint(); return 0;)
#define ON_WM_QUERYDRAGICON() \
  PLATFORM_STD_(WM_QUERYDRAGICON, return reinterpret_cast<LRESULT>(self_->OnQueryDragIcon());)
#define ON_WM_ERASEBKGND() \
  PLATFORM_STD_(WM_ERASEBKGND, return self_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wp_)));)
#define PLATFORM_CTLCOLOR_(msg)                                                                              \
  PLATFORM_STD_(                                                                                             \
      msg, return reinterpret_cast<LRESULT>(self_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wp_)),   \
                                                              CWnd::FromHandle(reinterpret_cast<HWND>(lp_)), \
                                                              static_cast<UINT>(m_ - WM_CTLCOLORMSGBOX)));)
#define ON_WM_CTLCOLOR()                   \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORMSGBOX)    \
  PLATFORM_CTLCOLOR_(WM_CTLCOLOREDIT)      \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORLISTBOX)   \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORBTN)       \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORDLG)       \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORSCROLLBAR) \
  PLATFORM_CTLCOLOR_(WM_CTLCOLORSTATIC)
#define ON_WM_DRAWITEM()                                                                           \
  PLATFORM_STD_(WM_DRAWITEM,                                                                       \
                self_->OnDrawItem(static_cast<int>(wp_), reinterpret_cast<LPDRAWITEMSTRUCT>(lp_)); \
                return TRUE;)
#define ON_WM_MEASUREITEM()                                                                              \
  PLATFORM_STD_(WM_MEASUREITEM,                                                                          \
                self_->OnMeasureItem(static_cast<int>(wp_), reinterpret_cast<LPMEASUREITEMSTRUCT>(lp_)); \
                return TRUE;)
#define ON_WM_SETFOCUS() \
  PLATFORM_STD_(WM_SETFOCUS, self_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp_))); return 0;)
#define ON_WM_KILLFOCUS() \
  PLATFORM_STD_(WM_KILLFOCUS, self_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp_))); return 0;)
#define ON_WM_KEYDOWN() PLATFORM_KEY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() PLATFORM_KEY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() PLATFORM_KEY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() PLATFORM_KEY_(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_MOUSEWHEEL()                                                                        \
  PLATFORM_STD_(WM_MOUSEWHEEL,                                                                    \
                return self_->OnMouseWheel(GET_KEYSTATE_WPARAM(wp_), GET_WHEEL_DELTA_WPARAM(wp_), \
                                           PLATFORM_POINT_(lp_));)
#define ON_WM_MOUSEMOVE() PLATFORM_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() PLATFORM_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() PLATFORM_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PLATFORM_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() PLATFORM_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() PLATFORM_MOUSE_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() PLATFORM_MOUSE_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() PLATFORM_MOUSE_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() PLATFORM_MOUSE_(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEHOVER() PLATFORM_MOUSE_(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() PLATFORM_STD_(WM_MOUSELEAVE, self_->OnMouseLeave(); return 0;)
#define ON_WM_CAPTURECHANGED()                                                                             \
  PLATFORM_STD_(WM_CAPTURECHANGED, self_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lp_))); \
                return 0;)
#define ON_WM_HSCROLL()                                                                                    \
  PLATFORM_STD_(WM_HSCROLL,                                                                                \
                self_->OnHScroll(LOWORD(wp_), HIWORD(wp_), CWnd::FromHandle(reinterpret_cast<HWND>(lp_))); \
                return 0;)
#define ON_WM_VSCROLL()                                                                                    \
  PLATFORM_STD_(WM_VSCROLL,                                                                                \
                self_->OnVScroll(LOWORD(wp_), HIWORD(wp_), CWnd::FromHandle(reinterpret_cast<HWND>(lp_))); \
                return 0;)
#define ON_WM_DEVICECHANGE()     \
  PLATFORM_STD_(WM_DEVICECHANGE, \
                return self_->OnDeviceChange(static_cast<UINT>(wp_), static_cast<DWORD_PTR>(lp_));)
#define ON_WM_SIZE()                                                                                  \
  PLATFORM_STD_(WM_SIZE, self_->OnSize(static_cast<UINT>(wp_), GET_X_LPARAM(lp_), GET_Y_LPARAM(lp_)); \
                return 0;)
#define ON_WM_MOVE() PLATFORM_STD_(WM_MOVE, self_->OnMove(GET_X_LPARAM(lp_), GET_Y_LPARAM(lp_)); return 0;)
#define ON_WM_SHOWWINDOW() \
  PLATFORM_STD_(WM_SHOWWINDOW, self_->OnShowWindow(static_cast<BOOL>(wp_), static_cast<UINT>(lp_)); return 0;)
#define ON_WM_ACTIVATE()                                                                                   \
  PLATFORM_STD_(WM_ACTIVATE, self_->OnActivate(LOWORD(wp_), CWnd::FromHandle(reinterpret_cast<HWND>(lp_)), \
                                               HIWORD(wp_) != 0);                                          \
                return 0;)
#define ON_WM_ENABLE() PLATFORM_STD_(WM_ENABLE, self_->OnEnable(static_cast<BOOL>(wp_)); return 0;)
#define ON_WM_SETCURSOR()                                                                              \
  PLATFORM_STD_(WM_SETCURSOR, return self_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wp_)), \
                                                        LOWORD(static_cast<DWORD_PTR>(lp_)),           \
                                                        HIWORD(static_cast<DWORD_PTR>(lp_)));)
#define ON_WM_GETDLGCODE() PLATFORM_STD_(WM_GETDLGCODE, return static_cast<LRESULT>(self_->OnGetDlgCode());)
#define ON_WM_CONTEXTMENU()                                                                                \
  PLATFORM_STD_(WM_CONTEXTMENU,                                                                            \
                self_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wp_)), PLATFORM_POINT_(lp_)); \
                return 0;)
