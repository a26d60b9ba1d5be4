#include "list_proc.h"

#include <algorithm>

#include "platform/combobox.h"
#include "platform/sys_colors.h"

namespace platform::ui {

void ListProc::AttachToCombo(HWND combo, bool ownerDraw, int itemHeight, std::vector<ListItem> items,
                             int selection) {
  combo_ = combo;
  ownerDraw_ = ownerDraw;
  itemHeight_ = itemHeight;
  items_ = std::move(items);
  sel_ = selection;
  top_ = 0;
}

int ListProc::ItemHeight(HWND hwnd) const {
  if (itemHeight_ > 0) return itemHeight_;
  return MeasureDC(combo_ ? combo_ : hwnd).LineHeight() + 2;
}

int ListProc::VisibleCount(HWND hwnd) const {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, (client.bottom - 2) / ItemHeight(hwnd));
}

RECT ListProc::ItemRect(HWND hwnd, int index) const {
  RECT client;
  GetClientRect(hwnd, &client);
  int height = ItemHeight(hwnd);
  int top = 1 + (index - top_) * height;
  return RECT{1, top, client.right - 1, top + height};
}

int ListProc::ItemAt(HWND hwnd, POINT point) const {
  RECT client;
  GetClientRect(hwnd, &client);
  if (!PtInRect(&client, point) || point.y < 1) return -1;
  int index = top_ + (point.y - 1) / ItemHeight(hwnd);
  return index < count() ? index : -1;
}

void ListProc::EnsureVisible(HWND hwnd, int index) {
  if (index < 0) return;
  int visible = VisibleCount(hwnd);
  if (index < top_) top_ = index;
  if (index >= top_ + visible) top_ = index - visible + 1;
}

void ListProc::Select(HWND hwnd, int index, bool notify) {
  if (index < -1 || index >= count() || index == sel_) return;
  sel_ = index;
  EnsureVisible(hwnd, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify && !combo_ && (GetWindowLongW(hwnd, GWL_STYLE) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

void ListProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = nullptr;
  SelectObject(dc, ControlFont(combo_ ? combo_ : hwnd));
  if (combo_) {
    brush = reinterpret_cast<HBRUSH>(SendMessageW(combo_, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(hwnd)));
    if (!IsWindow(hwnd)) return;
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  } else {
    brush = AskColours(hwnd, dc, WM_CTLCOLORLISTBOX);
  }
  FillBackground(dc, client, brush);
  int visible = VisibleCount(hwnd);
  for (int i = top_; i < count() && i < top_ + visible + 1; ++i) {
    RECT item = ItemRect(hwnd, i);
    if (ownerDraw_ && combo_) {
      DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                         static_cast<UINT>(GetDlgCtrlID(combo_)),
                         static_cast<UINT>(i),
                         ODA_DRAWENTIRE,
                         i == sel_ ? ODS_SELECTED : 0u,
                         combo_,
                         dc,
                         item,
                         items_[static_cast<size_t>(i)].data};
      HWND parent = GetParent(combo_);
      if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      if (!IsWindow(hwnd)) return;
      continue;
    }
    COLORREF oldText = GetTextColor(dc);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (i == sel_) {
      FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT text = item;
    text.left += 3;
    const std::wstring& label = items_[static_cast<size_t>(i)].text;
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
  }
  DrawFrame(dc, client, combo_ ? RGB(100, 100, 100) : RGB(130, 135, 144));
}

LRESULT ListProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEACTIVATE:
      return combo_ ? 3 /* no activation */ : Default(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE: {
      int index = ItemAt(hwnd, point);
      if (combo_ && index >= 0) Select(hwnd, index, false);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int index = ItemAt(hwnd, point);
      if (combo_) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, point)) SendMessageW(combo_, kListCancelled, 0, 0);
        return 0;
      }
      SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      Select(hwnd, index, true);
      if (message == WM_LBUTTONDBLCLK && index >= 0 && IsWindow(hwnd) &&
          (GetWindowLongW(hwnd, GWL_STYLE) & LBS_NOTIFY)) {
        NotifyParent(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (combo_) {
        int index = ItemAt(hwnd, point);
        // The release of the press that dropped the list (over the box) keeps it open.
        if (index >= 0) SendMessageW(combo_, kListPicked, static_cast<WPARAM>(index), 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // A drop list that loses the mouse to another window closes.
      if (combo_ && reinterpret_cast<HWND>(lParam) != combo_) SendMessageW(combo_, kListCancelled, 0, 0);
      return 0;
    case WM_MOUSEWHEEL: {
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= notches * WHEEL_DELTA;
      int last = std::max(0, count() - VisibleCount(hwnd));
      top_ = std::clamp(top_ - notches * 3, 0, last);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      int page = std::max(1, VisibleCount(hwnd) - 1);
      int next = sel_;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT:
          next = sel_ <= 0 ? 0 : sel_ - 1;
          break;
        case VK_DOWN:
        case VK_RIGHT:
          next = std::min(count() - 1, sel_ + 1);
          break;
        case VK_PRIOR:
          next = std::max(0, sel_ - page);
          break;
        case VK_NEXT:
          next = std::min(count() - 1, sel_ + page);
          break;
        case VK_HOME:
          next = 0;
          break;
        case VK_END:
          next = count() - 1;
          break;
        default:
          return 0;
      }
      if (count() > 0) Select(hwnd, next, true);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ADDSTRING:
      items_.push_back(ListItem{lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", 0});
      InvalidateRect(hwnd, nullptr, TRUE);
      return count() - 1;
    case LB_RESETCONTENT:
      items_.clear();
      sel_ = -1;
      top_ = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return count();
    case LB_GETCURSEL:
      return sel_;
    case LB_SETCURSEL: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= count()) {
        sel_ = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_ERR;
      }
      Select(hwnd, index, false);
      return index;
    }
    case LB_GETTOPINDEX:
      return top_;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= count()) return LB_ERR;
      const std::wstring& text = items_[static_cast<size_t>(index)].text;
      if (message == LB_GETTEXT && lParam)
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
      return static_cast<LRESULT>(text.size());
    }
    case LB_GETITEMRECT: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= count() || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, index);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd);
    case LB_SETITEMHEIGHT:
      if (lParam <= 0 || lParam > 255) return LB_ERR;
      itemHeight_ = static_cast<int>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ITEMFROMPOINT: {
      int index = ItemAt(hwnd, point);
      return index < 0 ? MAKELONG(0, 1) : static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), 0));
    }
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
