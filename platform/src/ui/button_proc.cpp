/*
 * Implements the behaviour and painting of push buttons, check boxes and owner-drawn buttons.
 * Handle turns mouse, keyboard, focus and BM_ messages into changes of the pressed, focus and
 * check state and invalidates the window; Paint later draws from that state. Mouse and space bar
 * presses both end in Release, which decides whether a click is sent to the parent. Messages to
 * other windows can destroy this one, so several steps check IsWindow before going on.
 */
#include "button_proc.h"

#include "platform/sys_colors.h"

namespace platform::ui {

void ButtonProc::SetPressed(HWND hwnd, bool pressed) {
  // Mouse moves call this again and again; without a change there is no repaint.
  if (IsPressed == pressed) return;
  IsPressed = pressed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ButtonProc::Release(HWND hwnd, bool click) {
  // Kept because SetPressed clears it. A button that is no longer pressed at release, for instance
  // after its state was reset, gives no click.
  bool wasPressed = IsPressed;
  SetPressed(hwnd, false);
  if (!click || !wasPressed) return;
  // Only the automatic type toggles itself; for the other types the check state is left to
  // BM_SETCHECK.
  if (ButtonType(hwnd) == BS_AUTOCHECKBOX) {
    Check = Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Sent last, when the state is up to date, as the parent may query or destroy the button while
  // handling it.
  NotifyParent(hwnd, BN_CLICKED);
}

void ButtonProc::PaintPush(HWND hwnd, HDC dc, const RECT& client) {
  bool enabled = IsWindowEnabled(hwnd);
  bool isDefault = ButtonType(hwnd) == BS_DEFPUSHBUTTON;
  COLORREF face = IsPressed ? RGB(204, 228, 247) : RGB(225, 225, 225);
  // The first match wins: disabled, then pressed, then focused or default.
  COLORREF border = !enabled                 ? RGB(191, 191, 191)
                    : IsPressed              ? RGB(0, 84, 153)
                    : (Focused || isDefault) ? RGB(0, 120, 215)
                                             : RGB(173, 173, 173);
  HBRUSH faceBrush = CreateSolidBrush(face);
  FillRect(dc, &client, faceBrush);
  DeleteObject(faceBrush);
  DrawFrame(dc, client, border);
  // A second frame one pixel further in makes the border two pixels thick.
  if (Focused || isDefault) {
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    DrawFrame(dc, inner, border);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  std::wstring text = ControlText(hwnd);
  RECT textRect = client;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void ButtonProc::PaintCheck(HWND hwnd, HDC dc, const RECT& client) {
  bool enabled = IsWindowEnabled(hwnd);
  int box = Scale(13);
  // Centres the box vertically: a client height of 21 and a box of 13 give (21 - 13) / 2 = 4.
  int top = (client.bottom - box) / 2;
  RECT square{0, top, box, top + box};
  HBRUSH white = CreateSolidBrush(IsPressed ? RGB(204, 228, 247) : RGB(255, 255, 255));
  FillRect(dc, &square, white);
  DeleteObject(white);
  DrawFrame(dc, square, enabled ? RGB(51, 51, 51) : RGB(191, 191, 191));
  if (Check == BST_CHECKED) {
    // A tick: two strokes of three pixels' thickness.
    HPEN pen = CreatePen(PS_SOLID, 1, enabled ? RGB(51, 51, 51) : RGB(160, 160, 160));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int t = 0; t < 2; ++t) {
      // With a box of 13 the first pass goes from (3, top + 5) over (5, top + 9) to (10, top + 2);
      // the second runs one pixel lower.
      MoveToEx(dc, square.left + box / 4, square.top + box / 2 + t - 1, nullptr);
      LineTo(dc, square.left + box / 2 - 1, square.top + box * 3 / 4 + t);
      LineTo(dc, square.left + box * 3 / 4 + 1, square.top + box / 4 + t - 1);
    }
    // A pen must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  std::wstring text = ControlText(hwnd);
  RECT textRect{box + Scale(4), client.top, client.right, client.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void ButtonProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD type = ButtonType(hwnd);
  if (type == BS_OWNERDRAW) {
    AskColours(hwnd, dc, WM_CTLCOLORBTN);
    // The parent handles the colour message and may destroy the button in doing so.
    if (!IsWindow(hwnd)) return;
    UINT state = (IsPressed ? ODS_SELECTED : 0) | (Focused ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    DRAWITEMSTRUCT dis{
        ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE, state, hwnd, dc, client, 0};
    HWND parent = GetParent(hwnd);
    // The structure is on the stack, which is enough because SendMessageW returns only after the
    // parent has handled it.
    if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (IsCheckType(type)) {
    HBRUSH brush = AskColours(hwnd, dc, WM_CTLCOLORSTATIC);
    FillBackground(dc, client, brush);
    PaintCheck(hwnd, dc, client);
    return;
  }
  AskColours(hwnd, dc, WM_CTLCOLORBTN);
  PaintPush(hwnd, dc, client);
}

LRESULT ButtonProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      DWORD type = ButtonType(hwnd);
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    }
    case WM_LBUTTONDBLCLK: {
      DWORD type = ButtonType(hwnd);
      // These buttons report a double click. For the others it falls through and counts as another
      // press, so that fast clicking loses none.
      if (type == BS_OWNERDRAW || (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // The focus messages run other handlers, which may destroy the window.
      if (!IsWindow(hwnd)) return 0;
      Tracking = true;
      SetCapture(hwnd);
      SetPressed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (Tracking && GetCapture() == hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        // Dragging out of the button lifts it and dragging back presses it again, for as long as
        // it has the capture.
        SetPressed(hwnd, PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!Tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED. With Tracking still set,
      // that handler would lift the button, and Release would then drop the click.
      Tracking = false;
      RECT client;
      GetClientRect(hwnd, &client);
      bool inside = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (GetCapture() == hwnd) ReleaseCapture();
      if (!IsWindow(hwnd)) return 0;
      Release(hwnd, inside);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (Tracking) {
        Tracking = false;
        SetPressed(hwnd, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Holding the key repeats WM_KEYDOWN; SpaceDown lets only the first one count.
      if (wParam == VK_SPACE && !SpaceDown) {
        SpaceDown = true;
        SetPressed(hwnd, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && SpaceDown) {
        SpaceDown = false;
        Release(hwnd, true);
      }
      return 0;
    case WM_SETFOCUS:
      Focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Focused = false;
      SpaceDown = false;
      // Losing the focus cancels a press by the space bar without a click, while a press by the
      // mouse is left to the capture handling. The repaint follows below in either case.
      if (IsPressed && !Tracking) IsPressed = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_CLICK:
      NotifyParent(hwnd, BN_CLICKED);
      return 0;
    case BM_GETCHECK:
      return Check;
    case BM_SETCHECK:
      // Only BST_CHECKED checks the button; BST_INDETERMINATE is stored as unchecked.
      Check = static_cast<int>(wParam) == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_GETSTATE:
      // The check value and the two flags use separate bits: checked, pushed and focused give 1 |
      // 4 | 8 = 13.
      return Check | (IsPressed ? BST_PUSHED : 0) | (Focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPressed(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      // Replaces the low 16 bits, which hold the button's own styles, and keeps the window styles
      // above them: 0x50010000 with wParam 1 becomes 0x50010001.
      SetWindowLongW(hwnd, GWL_STYLE, (style & ~0xFFFF) | static_cast<LONG>(wParam & 0xFFFF));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    default:
      return TextControlDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
