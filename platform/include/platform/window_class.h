// Window classes: the built-in behaviour of a kind of window ("Edit", "Button", the
// dialog manager's "#32770"...), as the ui module and the core register them.
//
// A window's messages go first to its C++ object (CWnd::WindowProc, the message map)
// when one is attached, and what that leaves to the default (CWnd::Default,
// CWnd::DefWindowProc) goes to the class procedure here; a window with no C++ object
// gets its messages straight from the class procedure. A class procedure passes what
// it does not handle on to DefWindowProcW, the platform's generic default.
#pragma once

#include "platform/winuser.h"

#include <functional>
#include <memory>
#include <string>

class CWnd;

namespace platform {

// One window's class procedure with its state (an edit's text selection, a button's
// pressed state...). Made when the window is created, destroyed after WM_NCDESTROY.
class ClassProc {
 public:
  virtual ~ClassProc() = default;
  virtual LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

constexpr COLORREF kNoBackground = 0xFFFFFFFFu;

struct WindowClassInfo {
  std::wstring Name;
  UINT Style = 0;                       // CS_DBLCLKS: double clicks become WM_xBUTTONDBLCLK
  COLORREF Background = kNoBackground;  // what the default WM_ERASEBKGND fills with
  // Makes the class procedure of a new window; empty: DefWindowProcW alone.
  std::function<std::unique_ptr<ClassProc>(HWND)> MakeProc;
  // Makes the C++ wrapper CWnd::FromHandle hands out for a window of this class that
  // has no C++ object of its own (a CEdit for "Edit"); empty: a plain CWnd. The layer
  // owns the wrapper and deletes it with the window.
  std::function<CWnd*()> MakeWrapper;
};

// Registers (or replaces) a class by name; names compare case-insensitively.
void RegisterWindowClass(WindowClassInfo info);
bool IsWindowClassRegistered(const std::wstring& name);
// The registered name of the window's class ("" for none).
std::wstring GetWindowClassName(HWND hwnd);
// The window's class procedure object, for the module that implements the class.
ClassProc* GetClassProc(HWND hwnd);
// Runs the class procedure of the window (DefWindowProcW when it has none).
LRESULT CallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The text a window holds (what DefWindowProcW's WM_SETTEXT stores and WM_GETTEXT
// returns). A class that keeps its text itself (an edit being typed into) stores it here
// too, so that readers that run no procedure (test seams, other threads) see it.
std::wstring GetStoredText(HWND hwnd);
void SetStoredText(HWND hwnd, const std::wstring& text);

// A module's default handling of messages DefWindowProcW cannot do alone (those that draw
// through a device context: WM_CTLCOLOR*, WM_ERASEBKGND, WM_NCPAINT, WM_PRINTCLIENT).
// The hook returns true when it handled the message and stored the result. One hook per
// process; the gfx module installs it.
using DefaultProcHook = bool (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void SetDefaultProcHook(DefaultProcHook hook);

// The font of a dialog made from a template: its face and point size at a DPI. A dialog
// and each of its controls get it with WM_SETFONT as they are made. The gfx module
// provides it and keeps each font for the whole run; without a provider, template
// dialogs and their controls have no font.
using DialogFontProvider = HFONT (*)(const wchar_t* face, int points, int dpi);
void SetDialogFontProvider(DialogFontProvider provider);
DialogFontProvider GetDialogFontProvider();

}  // namespace platform
