/*
 * Creates a popup window, paints its title strip and frame itself, and runs it as a modal box.
 * CreatePopup comes first, since AddControl needs the window and the font it makes; RunModal then
 * shows the window and loops until End clears Running or the window is gone. Input reaches the
 * derived class from WindowProc through OnButton and OnControl, and its drawing happens in
 * PaintBody, called from Paint. The destructor frees the window and both fonts.
 */
#include "modal_popup.h"

#include <algorithm>
#include <mutex>

#include "control_base.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/paint_dc.h"
#include "platform/sys_colors.h"
#include "platform/window_class.h"

namespace platform::ui {
namespace {

constexpr const wchar_t* kPopupClass = L"PlatformModalPopup";

// The once flag makes the registration run a single time however many popups are created, from
// whichever thread.
void RegisterPopupClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WindowClassInfo info;
    info.Name = kPopupClass;
    info.Style = CS_DBLCLKS;
    info.Background = RGB(255, 255, 255);
    RegisterWindowClass(std::move(info));
  });
}

// The negative height asks GDI for a character height in pixels; a positive one would mean the
// cell height, which includes the internal leading and gives smaller letters.
HFONT MakeFont(int pixels) {
  return CreateFontW(-Scale(pixels), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"MS Shell Dlg");
}

}  // namespace

// The window goes first because its child controls were handed Font by AddControl and may use it
// as long as they exist.
ModalPopup::~ModalPopup() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  if (Font) DeleteObject(Font);
  if (TitleFont) DeleteObject(TitleFont);
}

int ModalPopup::TitleHeight() const {
  return Scale(30);
}

bool ModalPopup::CreatePopup(HWND owner, const std::wstring& title, int width, int bodyHeight) {
  RegisterPopupClass();
  Title = title;
  Font = MakeFont(12);
  TitleFont = MakeFont(12);
  HWND safeOwner = GetSafeOwner(owner);
  int height = TitleHeight() + bodyHeight;
  RECT around = GetDisplay().ScreenRect();
  if (safeOwner) ::GetWindowRect(safeOwner, &around);
  // Half of the spare width goes to the left: an owner from 100 to 900 and a popup 300 wide give
  // 100 + (800 - 300) / 2 = 350.
  int x = around.left + ((around.right - around.left) - width) / 2;
  int y = around.top + ((around.bottom - around.top) - height) / 2;
  RECT screen = GetDisplay().ScreenRect();
  // Keeps the popup on the screen when the owner lies near an edge. The inner max stops the upper
  // bound from falling below the lower one, which std::clamp does not allow; a popup wider than
  // the screen starts at its left edge.
  x = std::clamp(x, static_cast<int>(screen.left),
                 std::max(static_cast<int>(screen.left), static_cast<int>(screen.right) - width));
  y = std::clamp(y, static_cast<int>(screen.top),
                 std::max(static_cast<int>(screen.top), static_cast<int>(screen.bottom) - height));
  return CreateEx(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kPopupClass, title.c_str(), WS_POPUP, x, y,
                  width, height, safeOwner, nullptr) != FALSE;
}

HWND ModalPopup::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y,
                            int w, int h) {
  HWND control =
      CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, TitleHeight() + y, w, h, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  // The control does not take ownership of the font, so one handle serves all the children and the
  // popup deletes it.
  if (control) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
  return control;
}

// The handle is copied so that the loop test and the steps after it refer to the same window,
// whatever becomes of m_hWnd meanwhile. Result is reset before the loop, so a loop that ends
// without End returns 0 and not the result of an earlier run.
int ModalPopup::RunModal(HWND focus) {
  HWND self = m_hWnd;
  if (!self) return 0;
  Modal = BeginModal(::GetWindow(self, GW_OWNER));
  ::ShowWindow(self, SW_SHOW);
  if (focus) ::SetFocus(focus);
  Running = true;
  Result = 0;
  NotifyModal(self, true);
  RunModalLoop([&] { return Running && ::IsWindow(self); });
  NotifyModal(self, false);
  Running = false;
  // Done while the popup is still visible: when a popup is hidden over a disabled owner, Windows
  // activates some other window.
  EndModal(Modal, self);
  ::ShowWindow(self, SW_HIDE);
  return Result;
}

// Ends nothing by itself: RunModal leaves its loop at the next test of Running, then hides the
// window. The window is not destroyed here, so the contents of its controls can still be read
// after RunModal returns.
void ModalPopup::End(int result) {
  Result = result;
  Running = false;
}

// The text background must match the returned brush, or the letters would stand on patches of
// another colour. The brush is a stock object, so nobody has to delete it.
HBRUSH ModalPopup::ControlColours(HDC dc, HWND, UINT) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, RGB(255, 255, 255));
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void ModalPopup::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(dc, &client, white);
  // The body is painted before the strip, so whatever it draws too high is covered by the title.
  // The frame comes last, on top of both.
  PaintBody(dc, client);
  RECT strip{0, 0, client.right, TitleHeight()};
  FillRect(dc, &strip, white);
  HGDIOBJ old = SelectObject(dc, TitleFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT text{Scale(10), 0, client.right - Scale(10), TitleHeight()};
  DrawTextW(dc, Title.c_str(), static_cast<int>(Title.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  SelectObject(dc, old);
  // The separator is the bottom pixel row of the strip: row 29 when TitleHeight is 30.
  RECT line{0, TitleHeight() - 1, client.right, TitleHeight()};
  HBRUSH grey = CreateSolidBrush(RGB(229, 229, 229));
  FillRect(dc, &line, grey);
  DeleteObject(grey);
  DrawFrame(dc, client, RGB(120, 120, 120));
  ::EndPaint(m_hWnd, &ps);
}

// Keys meant for the popup or a window inside it go through IsDialogMessageW, which handles Tab,
// Enter and Esc. FALSE leaves the message to normal dispatch.
BOOL ModalPopup::PreTranslateMessage(MSG* msg) {
  bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  if (!key || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
  return IsDialogMessageW(m_hWnd, msg);
}

LRESULT ModalPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    // Paint fills the whole client area, so erasing first would add flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ScreenToClient(m_hWnd, &p);
      // HTCAPTION makes Windows treat the strip as a caption and move the window when it is
      // dragged.
      return p.y < TitleHeight() ? HTCAPTION : HTCLIENT;
    }
    // IsDialogMessageW asks this when Enter is pressed, to learn which button id to send.
    case DM_GETDEFID:
      return MAKELONG(static_cast<WORD>(DefId), DC_HASDEFID);
    // The window is not destroyed on a close request; the derived class decides in OnButton
    // whether to call End.
    case WM_CLOSE:
      OnButton(IDCANCEL);
      return 0;
    case WM_COMMAND: {
      UINT code = HIWORD(wParam);
      int id = LOWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      // The class is checked because the code alone is ambiguous: BN_CLICKED and STN_CLICKED are
      // both 0, so a click on a label must be kept out of OnButton. A command without a control
      // counts as a button.
      bool isButton = !control || platform::GetWindowClassName(control) == WC_BUTTONW;
      if (code == BN_CLICKED && isButton) {
        OnButton(id);
      } else {
        OnControl(id, code, control);
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(
          ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message));
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

}  // namespace platform::ui
