// The platform's default window procedure, what every window class falls back on.
#include "core_internal.h"

#include "platform/clock.h"
#include "platform/wnd.h"

#include <algorithm>

using namespace platform;
using namespace platform::detail;

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // An installed hook sees the message before the switch does. When it returns true, its result is
  // the answer and nothing below runs; when it returns false, the default handling goes on.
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
      // The low four bits are not part of the command. A press on the caption arrives as SC_MOVE +
      // HTCAPTION, 0xF010 + 2 = 0xF012, and would match no case without the mask.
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
          // The drag moves the top-level window even when a child got the command. The point comes
          // from the caption press and is in screen coordinates.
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
      // All the tests below are in screen coordinates, so the client rectangle, which is relative
      // to the window, is shifted by the window's origin first.
      RECT wr = WindowRectOnScreen(w);
      if (!PtInRect(&wr, p)) return HTNOWHERE;
      RECT c = ClientRectInWindow(w);
      OffsetRect(&c, wr.left, wr.top);
      if (PtInRect(&c, p)) return HTCLIENT;
      // WS_CAPTION is made of two style bits, so both must be set. The top border is taken to be
      // as thick as the left one: with the window at 100,50 and a client area starting at 104,80,
      // rows 50 to 53 are border and rows 54 to 79 are caption.
      if (!w->Parent && (w->Style & WS_CAPTION) == WS_CAPTION && p.y < c.top &&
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
      // The button message carries client coordinates, but WM_CONTEXTMENU takes a screen point.
      ClientToScreen(hwnd, &p);
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU: {
      // A child leaves it to its parent; a top-level window opens its system menu when
      // the point is on its caption.
      HWND parent = GetAncestor(hwnd, GA_PARENT);
      if (parent) return SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
      // The hit test is sent as a message, so a window procedure with its own WM_NCHITTEST answer
      // decides where the caption is.
      LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, lParam);
      if (hit == HTCAPTION || hit == HTSYSMENU)
        TrackSystemMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // wParam is the hit-test code. Presses on other non-client parts end here with no effect.
      if (wParam == static_cast<WPARAM>(HTCAPTION))
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      return 0;
    case WM_SETTEXT:
      // A null lParam clears the text.
      platform::SetStoredText(hwnd, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
      return TRUE;
    case WM_GETTEXT: {
      std::wstring t = platform::GetStoredText(hwnd);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      int max = static_cast<int>(wParam);
      // wParam counts the terminator too, so a buffer of one character gets an empty string, and
      // one of zero is not written to.
      if (!buffer || max <= 0) return 0;
      // With ten characters stored and wParam 6, five are copied, the terminator goes into the
      // sixth place and 5 is returned.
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
      // The low word of lParam is the redraw flag.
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
        // The lock covers just the reading of the parent's handle. It is released before the
        // message is sent, so the parent's procedure does not run under it.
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
  // The product is formed in 64 bits, because two int factors can overflow an int before the
  // division brings the value back into range.
  long long n = static_cast<long long>(a) * b, d = c;
  // The sign moves to the numerator, so the rounding below can rely on a positive divisor.
  if (d < 0) n = -n, d = -d;
  // Half the divisor is added away from zero before the truncating division: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4, and -7 * 1 / 2 gives (-7 - 1) / 2 = -4.
  return static_cast<int>((n >= 0 ? n + d / 2 : n - d / 2) / d);
}
