/*
 * Draws a label or a bitmap and answers the messages that change either. Handle loads a template's
 * bitmap at creation, swaps pictures on STM_SETIMAGE and reports clicks when the style asks for
 * it. ShownBitmap is what Paint draws, while Loaded marks a bitmap the control has to delete
 * itself. A bitmap supplied by a caller is shown but stays the caller's.
 */
#include "static_proc.h"

#include "platform/bitmap.h"
#include "platform/static_ctrl.h"
#include "platform/sys_colors.h"

namespace platform::ui {

void StaticProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  HBRUSH brush = AskColours(hwnd, dc, WM_CTLCOLORSTATIC);
  // The window may be gone once the colours have been asked for, so it is tested before any
  // further use.
  if (!IsWindow(hwnd)) return;
  FillBackground(dc, client, brush);
  DWORD type = style & SS_TYPEMASK;
  if (type == SS_BITMAP) {
    if (!ShownBitmap) return;
    BITMAP info{};
    if (!GetObject(ShownBitmap, sizeof(info), &info)) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, ShownBitmap);
    int x = 0;
    int y = 0;
    if (style & SS_CENTERIMAGE) {
      // A bitmap larger than the control gets a negative offset and is cropped on both sides:
      // width 100 in a client width of 40 starts at -30.
      x = (client.right - info.bmWidth) / 2;
      y = (client.bottom - info.bmHeight) / 2;
    }
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC, because GDI cannot delete a bitmap while it is
    // selected into one.
    SelectObject(memory, old);
    DeleteDC(memory);
    return;
  }
  // Set after the colours were asked for, so that grey replaces the text colour chosen there.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Ampersands are drawn as they are, not turned into underlines.
  UINT format = DT_NOPREFIX;
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  if (style & SS_CENTERIMAGE) {
    // DT_VCENTER has an effect only together with DT_SINGLELINE, so centred text does not wrap.
    format |= DT_VCENTER | DT_SINGLELINE;
  } else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
    format |= DT_SINGLELINE;
  } else {
    format |= DT_WORDBREAK;
  }
  std::wstring text = ControlText(hwnd);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
}

void StaticProc::LoadTemplateBitmap(HWND hwnd) {
  std::wstring name = ControlText(hwnd);
  // Accepts a # followed by one to five digits, so the id is at most 99999 and cannot overflow.
  // Other window texts load nothing.
  if (name.size() < 2 || name[0] != L'#' || name.size() > 6) return;
  int id = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < L'0' || name[i] > L'9') return;
    id = id * 10 + (name[i] - L'0');
  }
  Loaded = LoadBitmapResource(id);
  if (Loaded) ShowBitmap(hwnd, Loaded);
}

// Does not free the bitmap shown before; its owner does. A null bitmap leaves the size alone but
// still repaints, which clears the old picture.
void StaticProc::ShowBitmap(HWND hwnd, HBITMAP bitmap) {
  ShownBitmap = bitmap;
  BITMAP info{};
  if (bitmap && !(GetWindowLongW(hwnd, GWL_STYLE) & SS_CENTERIMAGE) && GetObject(bitmap, sizeof(info), &info))
    SetWindowPos(hwnd, nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT StaticProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool notify = GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY;
  switch (message) {
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the mouse on to the window underneath, so a plain label does not
      // block clicks.
      return notify ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (notify) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_CREATE: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      if ((GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) LoadTemplateBitmap(hwnd);
      return result;
    }
    case WM_DESTROY:
      // Deletes the template's bitmap if the control still owns it. One set through STM_SETIMAGE
      // is merely forgotten.
      if (Loaded) DeleteObject(Loaded);
      Loaded = ShownBitmap = nullptr;
      return Default(hwnd, message, wParam, lParam);
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      // Returned to the sender even when the new bitmap is the same one.
      HBITMAP previous = ShownBitmap;
      // The template's bitmap, handed back, is the caller's from now on.
      if (previous == Loaded) Loaded = nullptr;
      // The picture it shows already: nothing changes on the screen.
      if (reinterpret_cast<HBITMAP>(lParam) != previous) ShowBitmap(hwnd, reinterpret_cast<HBITMAP>(lParam));
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(ShownBitmap) : 0;
    case WM_SETTEXT:
      // A label set to the text it shows already looks the same: a status shown again at every
      // tick paints nothing.
      if (ControlText(hwnd) == (lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"")) return TRUE;
      return TextControlDefault(hwnd, message, wParam, lParam);
    default:
      return TextControlDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
