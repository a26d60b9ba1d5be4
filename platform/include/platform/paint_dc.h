// Device contexts on windows: the paint pass (BeginPaint/EndPaint and CPaintDC), client
// and window contexts outside it (GetDC/GetWindowDC/ReleaseDC, CClientDC, CWindowDC).
// They draw into the top-level window's backing image at the window's place, clipped to
// what of the window is visible (children cut out) and, in a paint pass, to the update
// region.
#pragma once

#include "platform/dc.h"
#include "platform/winuser.h"

class CWnd;

// Opens the paint pass of a window: takes and validates its update region, sends
// WM_ERASEBKGND first when the region was invalidated with erase (ps->fErase is then TRUE
// only if the window left the erase undone). Returns nullptr for a window that is gone.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// The client area of a window; nullptr (GetDC(nullptr)) gives a context for measuring,
// over nothing visible.
HDC GetDC(HWND hwnd);
// The whole window rectangle, non-client area included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
