#include "trackbar_proc.h"

#include <algorithm>

#include "platform/sys_colors.h"

namespace platform::ui {

TrackbarGeometry TrackbarProc::Geometry(HWND hwnd) const {
  RECT client;
  GetClientRect(hwnd, &client);
  TrackbarGeometry g;
  g.vertical = GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT;
  g.along = g.vertical ? client.bottom : client.right;
  g.across = g.vertical ? client.right : client.bottom;
  g.thumbLength = Scale(11);
  g.margin = Scale(8);
  g.minimum = minimum_;
  g.maximum = maximum_;
  return g;
}

int TrackbarProc::PageSize() const {
  if (pageSize_ > 0) return pageSize_;
  return std::max(1, (maximum_ - minimum_) / 5);
}

void TrackbarProc::SetRange(HWND hwnd, int minimum, int maximum, bool redraw) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  pos_ = std::clamp(pos_, minimum_, maximum_);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void TrackbarProc::Notify(HWND hwnd, UINT code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  bool thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  UINT message = (GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(parent, message, MAKEWPARAM(static_cast<WORD>(code), thumb ? static_cast<WORD>(pos) : 0),
               reinterpret_cast<LPARAM>(hwnd));
}

void TrackbarProc::UserMove(HWND hwnd, int pos, UINT code) {
  int clamped = std::clamp(pos, minimum_, maximum_);
  if (clamped != pos_) {
    pos_ = clamped;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  Notify(hwnd, code, pos_);
}

bool TrackbarProc::OnThumbPicture(HWND hwnd, const RECT& thumb, POINT point) {
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
    RECT common;
    if (PtInRect(&rect, point) && IntersectRect(&common, &rect, &thumb)) return true;
  }
  return false;
}

void TrackbarProc::OnButtonDown(HWND hwnd, POINT point) {
  SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  TrackbarGeometry g = Geometry(hwnd);
  RECT thumb = g.ThumbRect(pos_);
  int along = g.vertical ? point.y : point.x;
  int thumbStart = g.ThumbStart(pos_);
  SetCapture(hwnd);
  if (PtInRect(&thumb, point) || OnThumbPicture(hwnd, thumb, point)) {
    dragging_ = true;
    grabOffset_ = along - thumbStart;
    return;
  }
  // A press on the channel: one page towards the press.
  paging_ = true;
  if (along < thumbStart) {
    UserMove(hwnd, pos_ - PageSize(), TB_PAGEUP);
  } else if (along >= thumbStart + g.thumbLength) {
    UserMove(hwnd, pos_ + PageSize(), TB_PAGEDOWN);
  }
}

void TrackbarProc::OnKeyDown(HWND hwnd, UINT vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      UserMove(hwnd, pos_ - lineSize_, TB_LINEUP);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      UserMove(hwnd, pos_ + lineSize_, TB_LINEDOWN);
      break;
    case VK_PRIOR:
      UserMove(hwnd, pos_ - PageSize(), TB_PAGEUP);
      break;
    case VK_NEXT:
      UserMove(hwnd, pos_ + PageSize(), TB_PAGEDOWN);
      break;
    case VK_HOME:
      UserMove(hwnd, minimum_, TB_TOP);
      break;
    case VK_END:
      UserMove(hwnd, maximum_, TB_BOTTOM);
      break;
    default:
      return;
  }
  keyMoved_ = true;
}

void TrackbarProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.dc();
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
  RECT thumb = g.ThumbRect(pos_);
  bool enabled = IsWindowEnabled(hwnd);
  HBRUSH face = CreateSolidBrush(!enabled    ? RGB(204, 204, 204)
                                 : dragging_ ? RGB(204, 204, 204)
                                             : RGB(0, 122, 217));
  FillRect(dc, &thumb, face);
  DeleteObject(face);
}

LRESULT TrackbarProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_ && GetCapture() == hwnd) {
        TrackbarGeometry g = Geometry(hwnd);
        int along = g.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        int pos = g.PosAt(along - grabOffset_);
        if (pos != pos_) UserMove(hwnd, pos, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (dragging_ || paging_) {
        bool dragged = dragging_;
        int pos = pos_;
        dragging_ = paging_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        if (dragged) Notify(hwnd, TB_THUMBPOSITION, pos);
        if (IsWindow(hwnd)) Notify(hwnd, TB_ENDTRACK, pos);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (dragging_ || paging_) {
        dragging_ = paging_ = false;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (keyMoved_) {
        keyMoved_ = false;
        Notify(hwnd, TB_ENDTRACK, pos_);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= notches * WHEEL_DELTA;
      if (notches == 0) return 0;
      int pos = std::clamp(pos_ - notches * lineSize_, minimum_, maximum_);
      UserMove(hwnd, pos, notches > 0 ? TB_LINEUP : TB_LINEDOWN);
      if (IsWindow(hwnd)) Notify(hwnd, TB_ENDTRACK, pos);
      return 0;
    }
    case TBM_GETPOS:
      return pos_;
    case TBM_SETPOS:
      pos_ = std::clamp(static_cast<int>(lParam), minimum_, maximum_);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
      SetRange(hwnd, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(hwnd, static_cast<int>(lParam), maximum_, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(hwnd, minimum_, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_GETRANGEMIN:
      return minimum_;
    case TBM_GETRANGEMAX:
      return maximum_;
    case TBM_SETLINESIZE: {
      int previous = lineSize_;
      lineSize_ = std::max(1, static_cast<int>(lParam));
      return previous;
    }
    case TBM_GETLINESIZE:
      return lineSize_;
    case TBM_SETPAGESIZE: {
      int previous = PageSize();
      pageSize_ = std::max(1, static_cast<int>(lParam));
      return previous;
    }
    case TBM_GETPAGESIZE:
      return PageSize();
    case TBM_SETTICFREQ:
    case TBM_CLEARTICS:
      return 0;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Geometry(hwnd).ThumbRect(pos_);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Geometry(hwnd).ChannelRect();
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return Default(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return Default(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
