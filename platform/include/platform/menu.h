// Menus: the system menu of a window with WS_SYSMENU, and popup menus.
//
// GetSystemMenu gives the window's system menu: "Move" (SC_MOVE) and "Close" (SC_CLOSE)
// in the thread's UI language (Chinese for 2052, else English), to which the program may
// append items. The default window procedure opens it where the window is right-clicked
// on its caption (a body whose WM_NCHITTEST answers HTCAPTION counts as caption): the
// right press's WM_CONTEXTMENU, left to the default procedure, shows the menu at the
// pointer. A picked item is posted to the window as WM_SYSCOMMAND (wParam its id,
// lParam the screen point); a press outside or Esc closes the menu without a command.
// Alt+Space is not a way to it: the layer makes no system-key messages, and on X11
// desktops the window manager takes Alt+Space for its own window menu.
//
// TrackPopupMenu shows a popup menu at a screen point and runs until an item is picked
// or the menu is dismissed; with TPM_RETURNCMD it returns the picked id (0: none), else it
// posts WM_COMMAND with the id to the owner window. Keys while it is open: Up and Down
// move the highlight over the enabled items, Enter picks, Esc closes.
#pragma once

#include "platform/winuser.h"

#include <string>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
// The window's system menu (nullptr without WS_SYSMENU); revert: back to the default items
// (returns nullptr).
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
int GetMenuItemCount(HMENU menu);
// The id of the item at position (0xFFFFFFFF for a separator or no item).
UINT GetMenuItemID(HMENU menu, int position);
// The text of an item by command id (MF_BYCOMMAND) or position (MF_BYPOSITION), copied
// into buffer; its length.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
// The item's MF_GRAYED | MF_DISABLED | MF_SEPARATOR flags by position; 0xFFFFFFFF for none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

class CMenu {
 public:
  HMENU m_hMenu = nullptr;
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr) {
    return ::AppendMenuW(m_hMenu, flags, id, text);
  }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  // The menu's wrapper, which lives as long as the menu.
  static CMenu* FromHandle(HMENU menu);
};

namespace platform {
// The ui module's menu window: shows `menu` at `screen` for `owner` and returns the picked
// id, 0 for none. Installed by the module; without it no menu opens.
using MenuTracker = UINT (*)(HMENU menu, POINT screen, HWND owner);
void SetMenuTracker(MenuTracker tracker);
}  // namespace platform
