/*
 * Runs a trackbar: it turns mouse, keys and wheel into positions, tells the parent and paints the
 * channel and thumb. User input goes through UserMove, which stores the clamped position before
 * Notify sends the scroll message. The TBM messages change the state directly, without a
 * notification. Dragging and Paging last from a press until the release or the loss of capture. A
 * parent may destroy the window while handling a notification, so code that goes on afterwards
 * tests IsWindow first.
 */
#include "trackbar_proc.h"

#include <algorithm>

#include "platform/sys_colors.h"

namespace platform::ui {

// Built anew for each use, so painting and hit testing follow the current size, style and range.
TrackbarGeometry TrackbarProc::Geometry(HWND hwnd) const {
  RECT client;
  GetClientRect(hwnd, &client);
  TrackbarGeometry g;
  g.Vertical = GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT;
  g.Along = g.Vertical ? client.bottom : client.right;
  g.Across = g.Vertical ? client.right : client.bottom;
  g.ThumbLength = Scale(11);
  g.Margin = Scale(8);
  g.Minimum = Minimum;
  g.Maximum = Maximum;
  return g;
}

// A size set by TBM_SETPAGESIZE wins. Otherwise a page is a fifth of the range, at least 1: 20 for
// 0 to 100, and 1 for 0 to 3.
int TrackbarProc::PageSize() const {
  if (FixedPageSize > 0) return FixedPageSize;
  return std::max(1, (Maximum - Minimum) / 5);
}

// Raises a maximum below the minimum to it and pulls the position inside. Without redraw the
// position may change while the screen still shows the old one.
void TrackbarProc::SetRange(HWND hwnd, int minimum, int maximum, bool redraw) {
  Minimum = minimum;
  Maximum = std::max(minimum, maximum);
  Position = std::clamp(Position, Minimum, Maximum);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void TrackbarProc::Notify(HWND hwnd, UINT code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The thumb codes carry the position, cut to 16 bits; the others send 0. A parent that needs the
  // full value asks with TBM_GETPOS.
  bool thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  UINT message = (GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(parent, message, MAKEWPARAM(static_cast<WORD>(code), thumb ? static_cast<WORD>(pos) : 0),
               reinterpret_cast<LPARAM>(hwnd));
}

void TrackbarProc::UserMove(HWND hwnd, int pos, UINT code) {
  int clamped = std::clamp(pos, Minimum, Maximum);
  if (clamped != Position) {
    Position = clamped;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Sent even when the position was already at the limit, and after it is stored, so a handler
  // that asks for it gets the new value.
  Notify(hwnd, code, Position);
}

// A visible child window that overlaps the thumb counts as part of it, so a press on the child's
// area starts a drag.
bool TrackbarProc::OnThumbPicture(HWND hwnd, const RECT& thumb, POINT point) {
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect;
    GetWindowRect(child, &rect);
    // Maps both corners from screen to client coordinates, the system that point and thumb use.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
    RECT common;
    if (PtInRect(&rect, point) && IntersectRect(&common, &rect, &thumb)) return true;
  }
  return false;
}

void TrackbarProc::OnButtonDown(HWND hwnd, POINT point) {
  SetFocus(hwnd);
  // Changing the focus runs other handlers, which may destroy this window.
  if (!IsWindow(hwnd)) return;
  TrackbarGeometry g = Geometry(hwnd);
  RECT thumb = g.ThumbRect(Position);
  int along = g.Vertical ? point.y : point.x;
  int thumbStart = g.ThumbStart(Position);
  // With the capture, moves and the release still arrive when the mouse leaves the control.
  SetCapture(hwnd);
  if (PtInRect(&thumb, point) || OnThumbPicture(hwnd, thumb, point)) {
    Dragging = true;
    // Remembers where the thumb was gripped so that it does not jump: a thumb at 40 pressed at 45
    // gives 5, and a move to 60 then looks up place 55.
    GrabOffset = along - thumbStart;
    return;
  }
  // A press on the channel: one page towards the press.
  Paging = true;
  // A press beside the thumb but within its length moves nothing; the release still sends
  // TB_ENDTRACK because Paging is set.
  if (along < thumbStart) {
    UserMove(hwnd, Position - PageSize(), TB_PAGEUP);
  } else if (along >= thumbStart + g.ThumbLength) {
    UserMove(hwnd, Position + PageSize(), TB_PAGEDOWN);
  }
}

void TrackbarProc::OnKeyDown(HWND hwnd, UINT vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      UserMove(hwnd, Position - LineSize, TB_LINEUP);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      UserMove(hwnd, Position + LineSize, TB_LINEDOWN);
      break;
    case VK_PRIOR:
      UserMove(hwnd, Position - PageSize(), TB_PAGEUP);
      break;
    case VK_NEXT:
      UserMove(hwnd, Position + PageSize(), TB_PAGEDOWN);
      break;
    case VK_HOME:
      UserMove(hwnd, Minimum, TB_TOP);
      break;
    case VK_END:
      UserMove(hwnd, Maximum, TB_BOTTOM);
      break;
    default:
      // Other keys leave KeyMoved alone, so releasing them does not report the end of a move.
      return;
  }
  // A held key repeats WM_KEYDOWN, but the flag makes its release send a single TB_ENDTRACK.
  KeyMoved = true;
}

void TrackbarProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = AskColours(hwnd, dc, WM_CTLCOLORSTATIC);
  if (!IsWindow(hwnd)) return;
  FillBackground(dc, client, brush);
  TrackbarGeometry g = Geometry(hwnd);
  RECT channel = g.ChannelRect();
  HBRUSH groove = CreateSolidBrush(RGB(231, 234, 234));
  FillRect(dc, &channel, groove);
  DeleteObject(groove);
  DrawFrame(dc, channel, RGB(214, 214, 214));
  RECT thumb = g.ThumbRect(Position);
  bool enabled = IsWindowEnabled(hwnd);
  HBRUSH face = CreateSolidBrush(!enabled   ? RGB(204, 204, 204)
                                 : Dragging ? RGB(204, 204, 204)
                                            : RGB(0, 122, 217));
  FillRect(dc, &thumb, face);
  DeleteObject(face);
}

LRESULT TrackbarProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Keeps the arrow keys here; in a dialog they would otherwise move the focus to another
      // control.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click and has to page or drag like the
    // first.
    case WM_LBUTTONDBLCLK:
      OnButtonDown(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      if (Dragging && GetCapture() == hwnd) {
        TrackbarGeometry g = Geometry(hwnd);
        int along = g.Vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        int pos = g.PosAt(along - GrabOffset);
        // Mouse moves that stay within the same position do not notify the parent.
        if (pos != Position) UserMove(hwnd, pos, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (Dragging || Paging) {
        bool dragged = Dragging;
        int pos = Position;
        // The flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this
        // procedure; their old state is kept in the local copy to choose the notifications.
        Dragging = Paging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        if (dragged) Notify(hwnd, TB_THUMBPOSITION, pos);
        if (IsWindow(hwnd)) Notify(hwnd, TB_ENDTRACK, pos);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture was taken away during a press: the drag ends at the position reached, without
      // TB_ENDTRACK.
      if (Dragging || Paging) {
        Dragging = Paging = false;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (KeyMoved) {
        KeyMoved = false;
        Notify(hwnd, TB_ENDTRACK, Position);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Collects partial turns until they make a full notch of 120: three turns of 50 add up to
      // 150, which gives one notch and leaves 30. Division truncates towards zero, so turns in the
      // other direction work the same way.
      WheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = WheelRest / WHEEL_DELTA;
      WheelRest -= notches * WHEEL_DELTA;
      if (notches == 0) return 0;
      // Turning the wheel forwards gives positive notches and lowers the position, like the Up
      // key.
      int pos = std::clamp(Position - notches * LineSize, Minimum, Maximum);
      UserMove(hwnd, pos, notches > 0 ? TB_LINEUP : TB_LINEDOWN);
      if (IsWindow(hwnd)) Notify(hwnd, TB_ENDTRACK, pos);
      return 0;
    }
    case TBM_GETPOS:
      return Position;
    case TBM_SETPOS:
      // Clamped like a user move, but the parent is not told.
      Position = std::clamp(static_cast<int>(lParam), Minimum, Maximum);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
      SetRange(hwnd, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(hwnd, static_cast<int>(lParam), Maximum, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(hwnd, Minimum, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_GETRANGEMIN:
      return Minimum;
    case TBM_GETRANGEMAX:
      return Maximum;
    case TBM_SETLINESIZE: {
      int previous = LineSize;
      LineSize = std::max(1, static_cast<int>(lParam));
      return previous;
    }
    case TBM_GETLINESIZE:
      return LineSize;
    case TBM_SETPAGESIZE: {
      // Read through PageSize, so the sender gets the size in effect even if it was derived from
      // the range.
      int previous = PageSize();
      FixedPageSize = std::max(1, static_cast<int>(lParam));
      return previous;
    }
    case TBM_GETPAGESIZE:
      return PageSize();
    case TBM_SETTICFREQ:
    case TBM_CLEARTICS:
      return 0;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Geometry(hwnd).ThumbRect(Position);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Geometry(hwnd).ChannelRect();
      return 0;
    case WM_ENABLE:
      // The thumb colour depends on the enabled state, so a change needs a repaint.
      return RepaintThenDefault(hwnd, message, wParam, lParam);
    default:
      return PaintOrDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
