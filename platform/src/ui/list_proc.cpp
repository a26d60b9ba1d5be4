/*
 * Runs a list window in two modes, told apart by whether Combo is set. A plain list owns its
 * selection and tells its parent about changes; a drop list follows the pointer and sends picks
 * and cancels to its combo box. Input ends in Select, which updates Sel, scrolls through
 * EnsureVisible and asks for a repaint. Painting and hit testing share the same row geometry,
 * counted from Top, the first row shown.
 */
#include "list_proc.h"

#include <algorithm>

#include "platform/combobox.h"
#include "platform/sys_colors.h"

namespace platform::ui {

void ListProc::AttachToCombo(HWND combo, bool ownerDraw, int itemHeight, std::vector<ListItem> items,
                             int selection) {
  // Setting Combo switches the mouse handling, colours and notifications to drop list mode. The
  // selection is stored unchecked, so it must be -1 or an index into items; an itemHeight of 0
  // leaves the height to the font.
  Combo = combo;
  OwnerDraw = ownerDraw;
  FixedItemHeight = itemHeight;
  Items = std::move(items);
  Sel = selection;
  Top = 0;
}

int ListProc::ItemHeight(HWND hwnd) const {
  if (FixedItemHeight > 0) return FixedItemHeight;
  return MeasureDC(Combo ? Combo : hwnd).LineHeight() + 2;
}

int ListProc::VisibleCount(HWND hwnd) const {
  RECT client;
  GetClientRect(hwnd, &client);
  // The 2 is the frame's pixel above and below the rows. A client height of 100 with rows of 18
  // gives 98 / 18 = 5 whole rows; the minimum of 1 keeps scrolling and paging working in a very
  // low window.
  return std::max(1, (client.bottom - 2) / ItemHeight(hwnd));
}

RECT ListProc::ItemRect(HWND hwnd, int index) const {
  RECT client;
  GetClientRect(hwnd, &client);
  int height = ItemHeight(hwnd);
  // With Top 3 and rows of 18, item 5 starts at 1 + 2 * 18 = 37. Items above Top get a negative
  // position.
  int top = 1 + (index - Top) * height;
  return RECT{1, top, client.right - 1, top + height};
}

int ListProc::ItemAt(HWND hwnd, POINT point) const {
  RECT client;
  GetClientRect(hwnd, &client);
  if (!PtInRect(&client, point) || point.y < 1) return -1;
  // The reverse of ItemRect: with Top 3 and rows of 18, y 40 gives 3 + 39 / 18 = 5. The space
  // below the last item gives -1.
  int index = Top + (point.y - 1) / ItemHeight(hwnd);
  return index < Count() ? index : -1;
}

void ListProc::EnsureVisible(HWND hwnd, int index) {
  if (index < 0) return;
  int visible = VisibleCount(hwnd);
  if (index < Top) Top = index;
  // Scrolls just far enough to make the item the last whole row: with 5 rows visible, item 7 moves
  // Top from 0 to 3.
  if (index >= Top + visible) Top = index - visible + 1;
}

void ListProc::Select(HWND hwnd, int index, bool notify) {
  // -1 is accepted and clears the selection. Choosing the current item again stops here, so it
  // causes no repaint and no second LBN_SELCHANGE.
  if (index < -1 || index >= Count() || index == Sel) return;
  Sel = index;
  EnsureVisible(hwnd, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify && !Combo && (GetWindowLongW(hwnd, GWL_STYLE) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

void ListProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = nullptr;
  SelectObject(dc, ControlFont(Combo ? Combo : hwnd));
  if (Combo) {
    brush = reinterpret_cast<HBRUSH>(SendMessageW(Combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(hwnd)));
    // The message runs the combo box's code, which may destroy this window, so painting goes on
    // only if it still exists.
    if (!IsWindow(hwnd)) return;
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  } else {
    brush = AskColours(hwnd, dc, WM_CTLCOLORLISTBOX);
  }
  FillBackground(dc, client, brush);
  int visible = VisibleCount(hwnd);
  // The extra row beyond the whole ones fills a partly visible row at the bottom.
  for (int i = Top; i < Count() && i < Top + visible + 1; ++i) {
    RECT item = ItemRect(hwnd, i);
    if (OwnerDraw && Combo) {
      DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                         static_cast<UINT>(GetDlgCtrlID(Combo)),
                         static_cast<UINT>(i),
                         ODA_DRAWENTIRE,
                         i == Sel ? ODS_SELECTED : 0u,
                         Combo,
                         dc,
                         item,
                         Items[static_cast<size_t>(i)].Data};
      HWND parent = GetParent(Combo);
      if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      // The parent's drawing code may also have destroyed the window, so this is checked before
      // Items is read for the next row.
      if (!IsWindow(hwnd)) return;
      continue;
    }
    // The colour and mode are saved for each row so that the highlight colours do not leak into
    // the rows after the selected one.
    COLORREF oldText = GetTextColor(dc);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (i == Sel) {
      FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT text = item;
    text.left += 3;
    const std::wstring& label = Items[static_cast<size_t>(i)].Text;
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
  }
  DrawFrame(dc, client, Combo ? RGB(100, 100, 100) : RGB(130, 135, 144));
}

LRESULT ListProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the mouse messages and LB_ITEMFROMPOINT carry a point in lParam; the other cases ignore
  // this value.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEACTIVATE:
      return Combo ? 3 /* no activation */ : Default(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE: {
      int index = ItemAt(hwnd, point);
      // In a drop list the selection follows the pointer, and stays on the last item when the
      // pointer leaves the items.
      if (Combo && index >= 0) Select(hwnd, index, false);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int index = ItemAt(hwnd, point);
      if (Combo) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, point)) SendMessageW(Combo, kListCancelled, 0, 0);
        return 0;
      }
      SetFocus(hwnd);
      // The focus change runs other handlers, which may destroy this window before Select uses it.
      if (!IsWindow(hwnd)) return 0;
      // A press below the last item has index -1 and so clears the selection.
      Select(hwnd, index, true);
      if (message == WM_LBUTTONDBLCLK && index >= 0 && IsWindow(hwnd) &&
          (GetWindowLongW(hwnd, GWL_STYLE) & LBS_NOTIFY)) {
        NotifyParent(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (Combo) {
        int index = ItemAt(hwnd, point);
        // The release of the press that dropped the list (over the box) keeps it open.
        if (index >= 0) SendMessageW(Combo, kListPicked, static_cast<WPARAM>(index), 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // A drop list that loses the mouse to another window closes.
      if (Combo && reinterpret_cast<HWND>(lParam) != Combo) SendMessageW(Combo, kListCancelled, 0, 0);
      return 0;
    case WM_MOUSEWHEEL: {
      // Fine wheels send parts of a notch, which are saved up: two steps of 60 scroll nothing and
      // then one notch, or three rows. The selection does not move.
      WheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = WheelRest / WHEEL_DELTA;
      WheelRest -= notches * WHEEL_DELTA;
      int last = std::max(0, Count() - VisibleCount(hwnd));
      Top = std::clamp(Top - notches * 3, 0, last);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      // A page is one row less than what is visible, so one row of the old page stays in sight.
      int page = std::max(1, VisibleCount(hwnd) - 1);
      int next = Sel;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT:
          next = Sel <= 0 ? 0 : Sel - 1;
          break;
        case VK_DOWN:
        case VK_RIGHT:
          // With nothing selected, Sel is -1 and this gives item 0.
          next = std::min(Count() - 1, Sel + 1);
          break;
        case VK_PRIOR:
          next = std::max(0, Sel - page);
          break;
        case VK_NEXT:
          next = std::min(Count() - 1, Sel + page);
          break;
        case VK_HOME:
          next = 0;
          break;
        case VK_END:
          next = Count() - 1;
          break;
        default:
          return 0;
      }
      // In an empty list the keys above can give 0 or -1, neither of which is an item, so they are
      // dropped.
      if (Count() > 0) Select(hwnd, next, true);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ADDSTRING:
      Items.push_back(ListItem{lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", 0});
      InvalidateRect(hwnd, nullptr, TRUE);
      return Count() - 1;
    case LB_RESETCONTENT:
      Items.clear();
      // The old indexes would point past the emptied list.
      Sel = -1;
      Top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return Count();
    case LB_GETCURSEL:
      return Sel;
    case LB_SETCURSEL: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count()) {
        Sel = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_ERR;
      }
      // No notification is sent, since the change comes from a program and not from the user.
      Select(hwnd, index, false);
      return index;
    }
    case LB_GETTOPINDEX:
      return Top;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count()) return LB_ERR;
      const std::wstring& text = Items[static_cast<size_t>(index)].Text;
      // The terminating null is copied too, so the caller's buffer needs one character more than
      // the length returned.
      if (message == LB_GETTEXT && lParam)
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
      return static_cast<LRESULT>(text.size());
    }
    case LB_GETITEMRECT: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count() || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, index);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd);
    case LB_SETITEMHEIGHT:
      // Zero is refused, so a height set once cannot go back to the font's height through this
      // message.
      if (lParam <= 0 || lParam > 255) return LB_ERR;
      FixedItemHeight = static_cast<int>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ITEMFROMPOINT: {
      int index = ItemAt(hwnd, point);
      // The high word says whether the point missed the items, the low word holds the index: item
      // 4 gives 4, a miss gives 0x10000.
      return index < 0 ? MAKELONG(0, 1) : static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), 0));
    }
    default:
      return PaintOrDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
