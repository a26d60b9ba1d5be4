/*
 * Keeps the items and the current index of the box, and creates a separate popup list box only
 * while the list is dropped. Messages enter through Handle: keys, wheel and list picks end in
 * UserSelect, which notifies the parent, while the CB_ messages change the selection silently
 * through SetSelection. The popup reports back with kListPicked and kListCancelled. A message to
 * the parent can destroy the box or change its state, so IsWindow, and where needed List, is
 * tested again before work goes on after one.
 */
#include "combo_proc.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/combobox.h"
#include "platform/display.h"
#include "platform/sys_colors.h"
#include "platform/window_class.h"

namespace platform::ui {
namespace {

// Caps the rows of the dropped list and also sets the step of Page Up and Page Down.
constexpr int kMaxVisibleItems = 30;
constexpr int kBorder = 3;

// Compares up to the end of prefix, so "re" matches "Red"; with exact the text must end there too.
// An empty prefix matches every text when exact is false.
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix, bool exact) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size() ||
        std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<wint_t>(prefix[i])))
      return false;
  }
  return !exact || i == text.size();
}

}  // namespace

bool ComboProc::OwnerDraw(HWND hwnd) const {
  return GetWindowLongW(hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
}

// An owner-drawn box without CBS_HASSTRINGS gets item data instead of text in its add and insert
// messages.
bool ComboProc::HasStrings(HWND hwnd) const {
  return !OwnerDraw(hwnd) || (GetWindowLongW(hwnd, GWL_STYLE) & CBS_HASSTRINGS);
}

// A fixed height wins; 0 means none is set, and the height follows the current font.
int ComboProc::FieldHeight(HWND hwnd) const {
  return FixedFieldHeight > 0 ? FixedFieldHeight : MeasureDC(hwnd).LineHeight() + 2;
}

int ComboProc::ListItemHeight(HWND hwnd) const {
  return FixedItemHeight > 0 ? FixedItemHeight : MeasureDC(hwnd).LineHeight() + 2;
}

// Asks the parent twice, with item -1 for the field and item 0 for the list rows. The structure
// starts with the font's height, so a parent that leaves it alone gets that default.
void ComboProc::Measure(HWND hwnd) {
  if (!OwnerDraw(hwnd)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  MeasuredFor = CWnd::FromHandlePermanent(hwnd);
  for (int item : {-1, 0}) {
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX,
                          static_cast<UINT>(GetDlgCtrlID(hwnd)),
                          static_cast<UINT>(item),
                          0,
                          static_cast<UINT>(MeasureDC(hwnd).LineHeight() + 2),
                          0};
    SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (!IsWindow(hwnd)) return;
    // Keeps the answer in the range that CB_SETITEMHEIGHT accepts, so a height of 0 cannot turn
    // into "from the font".
    int height = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
    if (!(item < 0 ? HeightSet : ItemHeightSet)) (item < 0 ? FixedFieldHeight : FixedItemHeight) = height;
  }
}

// The first measuring happens during WM_CREATE, when the object that answers for the box may not
// be attached yet. A different object now means that the parent is asked again, and the window is
// resized only if the field height changed.
void ComboProc::MeasureForSubclass(HWND hwnd) {
  if (!OwnerDraw(hwnd) || CWnd::FromHandlePermanent(hwnd) == MeasuredFor) return;
  int field = FieldHeight(hwnd);
  Measure(hwnd);
  if (IsWindow(hwnd) && FieldHeight(hwnd) != field) FitHeight(hwnd);
}

// The window height follows from the field, whatever height the box was created with: a field of
// 20 gives 20 + 2 * 3 = 26. The width stays.
void ComboProc::FitHeight(HWND hwnd) {
  RECT window;
  GetWindowRect(hwnd, &window);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, FieldHeight(hwnd) + 2 * kBorder,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ComboProc::Insert(HWND hwnd, int index, LPARAM lParam) {
  ListItem item;
  if (HasStrings(hwnd)) {
    item.Text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
  } else {
    item.Data = static_cast<ULONG_PTR>(lParam);
    if (lParam) item.Text = reinterpret_cast<const wchar_t*>(lParam);
  }
  int count = static_cast<int>(Items.size());
  // An index out of range, such as -1, appends.
  if (index < 0 || index > count) index = count;
  Items.insert(Items.begin() + index, std::move(item));
  // Keeps the same item selected: with Cur at 2, an insert at 2 moves it to 3. A Cur of -1 is
  // never moved, as index is at least 0 here.
  if (Cur >= index) ++Cur;
  return index;
}

int ComboProc::Find(int startAfter, const wchar_t* text, bool exact) const {
  int count = static_cast<int>(Items.size());
  if (!text || count == 0) return static_cast<int>(CB_ERR);
  // With 4 items and startAfter 2 the order is 3, 0, 1, 2, so the starting item itself is tried
  // last. A startAfter of 3 gives 4, which the modulo below turns into 0.
  int start = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    if (StartsWithNoCase(Items[static_cast<size_t>(i)].Text, text, exact)) return i;
  }
  return static_cast<int>(CB_ERR);
}

void ComboProc::SetSelection(HWND hwnd, int index) {
  // An index out of range clears the selection.
  Cur = (index >= 0 && index < static_cast<int>(Items.size())) ? index : -1;
  std::wstring text = Cur >= 0 ? Items[static_cast<size_t>(Cur)].Text : std::wstring();
  // Goes straight to DefWindowProcW, so the text is stored without a WM_SETTEXT passing through
  // the box's own window procedure.
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// An unchanged or invalid index ends here without CBN_SELCHANGE, so callers may pass the -1 of a
// failed Find or a step that was stopped at either end.
void ComboProc::UserSelect(HWND hwnd, int index) {
  if (index < 0 || index >= static_cast<int>(Items.size()) || index == Cur) return;
  SetSelection(hwnd, index);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// The row highlighted in the open list can differ from Cur until it is picked. Read it before
// CloseList, which clears List and leaves only Cur to return.
int ComboProc::ListSelection() const {
  if (!List) return Cur;
  auto* list = dynamic_cast<ListProc*>(GetClassProc(List));
  return list ? list->Selection() : Cur;
}

void ComboProc::Drop(HWND hwnd) {
  if (List) return;
  // Sent before the items are counted, so that the parent can fill the box in its handler.
  NotifyParent(hwnd, CBN_DROPDOWN);
  // The handler may have destroyed the box or dropped the list itself.
  if (!IsWindow(hwnd) || List) return;
  MeasureForSubclass(hwnd);
  if (!IsWindow(hwnd) || List) return;
  RECT box;
  GetWindowRect(hwnd, &box);
  int itemHeight = ListItemHeight(hwnd);
  // An empty box still drops one blank row. 50 items show 30 rows, which at 15 pixels each makes a
  // height of 30 * 15 + 2 = 452.
  int shown = std::clamp(static_cast<int>(Items.size()), 1, kMaxVisibleItems);
  int height = shown * itemHeight + 2;
  RECT screen = GetDisplay().ScreenRect();
  int top = box.bottom;
  // Opens upwards only if the list would pass the bottom of the screen and fits above. On a screen
  // from 0 to 768, a box from 700 to 726 with a list of 152 reaches 878, so the top becomes 548.
  if (top + height > screen.bottom && box.top - height >= screen.top) top = box.top - height;
  HWND owner = GetAncestor(hwnd, GA_ROOT);
  HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOXW, L"", WS_POPUP, box.left, top,
                              box.right - box.left, height, owner, nullptr, nullptr, nullptr);
  if (!list) return;
  auto* proc = dynamic_cast<ListProc*>(GetClassProc(list));
  if (!proc) {
    DestroyWindow(list);
    return;
  }
  proc->AttachToCombo(hwnd, OwnerDraw(hwnd), itemHeight, Items, Cur);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(Cur), 0);
  // Set only once the list is ready, so the failures above leave the box closed.
  List = list;
  ShowWindow(list, SW_SHOWNOACTIVATE);
  // While the press that dropped the list is down the box keeps the mouse (and sees the
  // release); the list has it afterwards.
  SetCapture(PressTracking ? hwnd : list);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ComboProc::ForwardToList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(hwnd, List, &p, 1);
  // The WORD casts keep negative coordinates: -5 travels as 0xFFFB and GET_X_LPARAM reads it as -5
  // again.
  SendMessageW(List, message, wParam, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void ComboProc::CloseList(HWND hwnd) {
  if (!List) return;
  HWND list = List;
  // Cleared first, because releasing the capture and destroying the window send messages that can
  // come back here; such a call then returns at once.
  List = nullptr;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Comes last, as the parent may destroy the box in its handler.
  NotifyParent(hwnd, CBN_CLOSEUP);
}

void ComboProc::OnKeyDown(HWND hwnd, UINT vk) {
  if (vk == VK_F4) {
    if (!List) return Drop(hwnd);
    // Taken before CloseList destroys the list that knows it.
    int pick = ListSelection();
    CloseList(hwnd);
    if (IsWindow(hwnd)) UserSelect(hwnd, pick);
    return;
  }
  int count = static_cast<int>(Items.size());
  if (List) {
    if (vk == VK_RETURN) {
      int pick = ListSelection();
      // The parent sees CBN_SELENDOK, then CBN_CLOSEUP, then CBN_SELCHANGE if the item is a new
      // one.
      NotifyParent(hwnd, CBN_SELENDOK);
      if (!IsWindow(hwnd)) return;
      CloseList(hwnd);
      if (IsWindow(hwnd)) UserSelect(hwnd, pick);
    } else if (vk == VK_ESCAPE) {
      NotifyParent(hwnd, CBN_SELENDCANCEL);
      if (IsWindow(hwnd)) CloseList(hwnd);
    } else {
      // Other keys are left to the list; Cur does not change until a row is picked.
      SendMessageW(List, WM_KEYDOWN, vk, 0);
    }
    return;
  }
  if (count == 0) return;
  // One row less than is visible, so that a row stays in common: 10 items step by 9, 100 items by
  // 29, and a single item by 1.
  int page = std::max(1, std::min(count, kMaxVisibleItems) - 1);
  int next = Cur;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      // With nothing selected, both Up and Down pick the first item.
      next = Cur < 0 ? 0 : std::max(0, Cur - 1);
      break;
    case VK_DOWN:
    case VK_RIGHT:
      next = Cur < 0 ? 0 : std::min(count - 1, Cur + 1);
      break;
    case VK_PRIOR:
      next = std::max(0, Cur - page);
      break;
    case VK_NEXT:
      next = std::min(count - 1, std::max(0, Cur) + page);
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = count - 1;
      break;
    default:
      return;
  }
  UserSelect(hwnd, next);
}

void ComboProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  bool enabled = IsWindowEnabled(hwnd);
  SelectObject(dc, ControlFont(hwnd));
  HBRUSH face = CreateSolidBrush(enabled ? RGB(225, 225, 225) : RGB(204, 204, 204));
  FillRect(dc, &client, face);
  DeleteObject(face);
  DrawFrame(dc, client, Focused ? RGB(0, 120, 215) : RGB(173, 173, 173));
  int arrowWidth = Scale(17);
  RECT field{kBorder, kBorder, client.right - arrowWidth, client.bottom - kBorder};
  // The drop arrow: a small chevron.
  int cx = client.right - arrowWidth / 2 - 1;
  int cy = client.bottom / 2 - 1;
  HPEN pen = CreatePen(PS_SOLID, 1, enabled ? RGB(96, 96, 96) : RGB(160, 160, 160));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // Two strokes, the second one pixel lower, make the line thicker.
  for (int t = 0; t < 2; ++t) {
    MoveToEx(dc, cx - 4, cy - 2 + t, nullptr);
    LineTo(dc, cx, cy + 2 + t);
    // LineTo leaves out its end point, so the last pixel drawn is at cx + 4, level with the left
    // arm's start at cx - 4.
    LineTo(dc, cx + 5, cy - 3 + t);
  }
  // The pen must be out of the DC before it is deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  if (OwnerDraw(hwnd)) {
    // While the list is down the field is not drawn as selected or focused.
    UINT state =
        ODS_COMBOBOXEDIT | (Focused && !List ? ODS_SELECTED | ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED);
    ULONG_PTR data = Cur >= 0 ? Items[static_cast<size_t>(Cur)].Data : 0;
    DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                       static_cast<UINT>(GetDlgCtrlID(hwnd)),
                       static_cast<UINT>(Cur),
                       ODA_DRAWENTIRE,
                       state,
                       hwnd,
                       dc,
                       field,
                       data};
    HWND parent = GetParent(hwnd);
    if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    // The content of an owner-drawn field is the parent's work; only frame, face and arrow come
    // from here.
    return;
  }
  if (Cur < 0) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
  RECT text = field;
  text.left += 1;
  const std::wstring& label = Items[static_cast<size_t>(Cur)].Text;
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

LRESULT ComboProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      // Measuring reaches the parent, hence the check before the height is fitted.
      Measure(hwnd);
      if (IsWindow(hwnd)) FitHeight(hwnd);
      return result;
    }
    case WM_SETFONT: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      // An owner-drawn box has its height from the parent and a box with HeightSet from its
      // caller, so a new font resizes neither.
      if (!OwnerDraw(hwnd) && !HeightSet) FitHeight(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_DESTROY:
      if (List) {
        HWND list = List;
        // Cleared before the list goes, and CloseList is not used, so a box being destroyed sends
        // no CBN_CLOSEUP.
        List = nullptr;
        DestroyWindow(list);
      }
      return Default(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      // While the list is down, DLGC_WANTALLKEYS brings Enter and Escape here instead of to the
      // dialog's default and cancel buttons.
      return List ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      Focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Focused = false;
      // Losing the focus closes the list without picking its highlighted row.
      CloseList(hwnd);
      if (!IsWindow(hwnd)) return 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      // SetFocus runs other handlers, which may destroy the box or move the focus elsewhere.
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      if (List) {
        CloseList(hwnd);
      } else {
        // Set before Drop, which reads it to decide whether the box or the list gets the mouse.
        PressTracking = true;
        Drop(hwnd);
        if (IsWindow(hwnd) && !List) PressTracking = false;
      }
      return 0;
    case WM_MOUSEMOVE:
      if (PressTracking && List) ForwardToList(hwnd, message, wParam, lParam);
      return 0;
    case WM_LBUTTONUP: {
      if (!PressTracking || !List) return 0;
      PressTracking = false;
      // Released over an item (the press was dragged into the list): that item is picked;
      // elsewhere the list stays down and takes the mouse.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      MapWindowPoints(hwnd, List, &p, 1);
      RECT listClient;
      GetClientRect(List, &listClient);
      if (PtInRect(&listClient, p)) {
        ForwardToList(hwnd, message, wParam, lParam);
        // If the list is still open after the release, it takes over the mouse.
        if (IsWindow(hwnd) && List) SetCapture(List);
      } else {
        SetCapture(List);
      }
      return 0;
    }
    case kListPicked: {
      int pick = static_cast<int>(wParam);
      // The same order as for Enter in OnKeyDown, with the index taken from wParam.
      NotifyParent(hwnd, CBN_SELENDOK);
      if (!IsWindow(hwnd)) return 0;
      CloseList(hwnd);
      if (IsWindow(hwnd)) UserSelect(hwnd, pick);
      return 0;
    }
    case kListCancelled:
      // CloseList clears List before it gives up the capture, so a cancel that arrives during
      // closing does not send CBN_SELENDCANCEL.
      if (!List) return 0;
      NotifyParent(hwnd, CBN_SELENDCANCEL);
      if (IsWindow(hwnd)) CloseList(hwnd);
      return 0;
    case WM_CAPTURECHANGED:
      // Without the capture the box no longer sees the release, so the press counts as over.
      PressTracking = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Up and Alt+Down toggle the list just as F4 does.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        OnKeyDown(hwnd, VK_F4);
        return 0;
      }
      return Default(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      wchar_t ch[2] = {static_cast<wchar_t>(wParam), 0};
      if (ch[0] < 0x20 || List) return 0;
      // Searching from Cur makes a repeated letter step through the items that begin with it.
      UserSelect(hwnd, Find(Cur, ch, false));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (List) return SendMessageW(List, message, wParam, lParam);
      // Collects partial turns: two deltas of 80 give no notch and then one, with 40 left over. A
      // positive turn moves towards the first item.
      WheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = WheelRest / WHEEL_DELTA;
      WheelRest -= notches * WHEEL_DELTA;
      int count = static_cast<int>(Items.size());
      if (notches == 0 || count == 0) return 0;
      UserSelect(hwnd, std::clamp((Cur < 0 ? 0 : Cur) - notches, 0, count - 1));
      return 0;
    }
    // The dropped list asks the box for its colours; the box's parent is asked first, and the
    // default serves when it gives no brush.
    case WM_CTLCOLORLISTBOX: {
      HWND parent = GetParent(hwnd);
      LRESULT brush = parent ? SendMessageW(parent, message, wParam, lParam) : 0;
      return brush ? brush : Default(hwnd, message, wParam, lParam);
    }
    case CB_ADDSTRING: {
      int index = static_cast<int>(Items.size());
      if (HasStrings(hwnd) && (GetWindowLongW(hwnd, GWL_STYLE) & CBS_SORT) && lParam) {
        std::wstring text = reinterpret_cast<const wchar_t*>(lParam);
        index = 0;
        while (index < static_cast<int>(Items.size()) &&
               wcscasecmp(Items[static_cast<size_t>(index)].Text.c_str(), text.c_str()) <= 0)
          ++index;
      }
      int at = Insert(hwnd, index, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case CB_INSERTSTRING: {
      int at = Insert(hwnd, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case CB_DELETESTRING: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= static_cast<int>(Items.size())) return CB_ERR;
      Items.erase(Items.begin() + index);
      // Deleting the selected item clears the selection; deleting an earlier one shifts it, so Cur
      // 3 becomes 2 when item 1 goes.
      if (Cur == index) {
        SetSelection(hwnd, -1);
      } else if (Cur > index) {
        --Cur;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(Items.size());
    }
    case CB_RESETCONTENT:
      // Closing notifies the parent, so it is done while the items are still in place.
      CloseList(hwnd);
      if (!IsWindow(hwnd)) return 0;
      Items.clear();
      SetSelection(hwnd, -1);
      return CB_OKAY;
    case CB_GETCOUNT:
      return static_cast<LRESULT>(Items.size());
    case CB_GETCURSEL:
      return Cur;
    case CB_SETCURSEL: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      SetSelection(hwnd, index);
      return Cur == index ? Cur : CB_ERR;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= static_cast<int>(Items.size())) return CB_ERR;
      const std::wstring& text = Items[static_cast<size_t>(index)].Text;
      // Copies the terminator too, so the buffer needs size() + 1 characters. The returned length
      // does not count it.
      if (message == CB_GETLBTEXT && lParam)
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<wchar_t*>(lParam));
      return static_cast<LRESULT>(text.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return Find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const wchar_t*>(lParam),
                  message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      int index = Find(static_cast<int>(static_cast<INT_PTR>(wParam)),
                       reinterpret_cast<const wchar_t*>(lParam), false);
      if (index >= 0) SetSelection(hwnd, index);
      return index;
    }
    case CB_GETITEMDATA:
    case CB_SETITEMDATA: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= static_cast<int>(Items.size())) return CB_ERR;
      if (message == CB_GETITEMDATA) return static_cast<LRESULT>(Items[static_cast<size_t>(index)].Data);
      Items[static_cast<size_t>(index)].Data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    }
    case CB_SETITEMHEIGHT: {
      int height = static_cast<int>(lParam);
      if (height <= 0 || height > 255) return CB_ERR;
      MeasureForSubclass(hwnd);
      if (!IsWindow(hwnd)) return CB_ERR;
      // A negative index means the field, which also resizes the window; any other sets the one
      // height of all rows.
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) < 0) {
        FixedFieldHeight = height;
        HeightSet = true;
        FitHeight(hwnd);
      } else {
        FixedItemHeight = height;
        ItemHeightSet = true;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return static_cast<int>(static_cast<INT_PTR>(wParam)) < 0 ? FieldHeight(hwnd) : ListItemHeight(hwnd);
    case CB_SHOWDROPDOWN:
      if (wParam) {
        Drop(hwnd);
      } else {
        CloseList(hwnd);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return List ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT box;
      GetWindowRect(hwnd, &box);
      // Uses the same row count and height as Drop, so the answer does not need an open list.
      int shown = std::clamp(static_cast<int>(Items.size()), 1, kMaxVisibleItems);
      box.bottom += shown * ListItemHeight(hwnd) + 2;
      *reinterpret_cast<RECT*>(lParam) = box;
      return CB_OKAY;
    }
    case WM_ENABLE:
      return RepaintThenDefault(hwnd, message, wParam, lParam);
    default:
      return PaintOrDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
