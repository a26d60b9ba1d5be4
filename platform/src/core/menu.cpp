// Menus as data: the items of popup menus and of each window's system menu; the menu
// window that shows them belongs to the ui module (SetMenuTracker).
#include "core_internal.h"

#include "platform/menu.h"
#include "platform/thread_language.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

struct HMENU__ {
  struct Item {
    UINT Flags = 0;
    UINT_PTR Id = 0;
    std::wstring Text;
  };
  std::vector<Item> Items;
  // Part of the menu object, so the pointer FromHandle gives out is valid as long as the menu
  // exists.
  CMenu Wrapper;
};

namespace {

std::atomic<platform::MenuTracker> Tracker{nullptr};

// Every live menu, owned here; a window's system menu is kept by the window's handle.
std::map<HMENU, std::unique_ptr<HMENU__>>& Menus() {
  static std::map<HMENU, std::unique_ptr<HMENU__>> menus;
  return menus;
}
std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// Looks the handle up instead of dereferencing it, so an unknown one gives null. The caller holds
// TreeLock, and must keep it while using the result, since DestroyMenu frees the object.
HMENU__* Find(HMENU menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : it->second.get();
}

// The handle is the address of the menu object. Moving the unique_ptr into the map does not move
// the object, so the handle stays good until the entry is erased.
HMENU MakeMenu() {
  auto menu = std::make_unique<HMENU__>();
  HMENU handle = menu.get();
  menu->Wrapper.m_hMenu = handle;
  Menus()[handle] = std::move(menu);
  return handle;
}

// Replaces the whole list, so items appended earlier are gone after a refill. The texts take the
// calling thread's language at this moment; a later change of language shows only after a revert.
void FillSystemMenu(HMENU__* menu) {
  bool chinese = GetThreadUILanguage() == 2052;
  menu->Items = {{MF_STRING, SC_MOVE, chinese ? L"移动(&M)" : L"&Move"},
                 {MF_SEPARATOR, 0, L""},
                 {MF_STRING, SC_CLOSE, chinese ? L"关闭(&C)\tAlt+F4" : L"&Close\tAlt+F4"}};
}

// Positions count separators, ids pass over them, since a separator's id of 0 would otherwise
// answer a search for item 0. In a fresh system menu, position 1 is the separator and position 2
// is SC_CLOSE. The pointer is good only until Items changes, so it is used under the lock.
const HMENU__::Item* ItemOf(const HMENU__* menu, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < menu->Items.size() ? &menu->Items[item] : nullptr;
  for (const auto& i : menu->Items)
    if (!(i.Flags & MF_SEPARATOR) && i.Id == item) return &i;
  return nullptr;
}

}  // namespace

namespace platform {
void SetMenuTracker(MenuTracker t) {
  Tracker.store(t);
}
}  // namespace platform

namespace platform::detail {

void DropSystemMenu(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  auto it = SystemMenus().find(hwnd);
  if (it == SystemMenus().end()) return;
  // The menu goes first, while the iterator that holds its handle is still valid.
  Menus().erase(it->second);
  SystemMenus().erase(it);
}

void TrackSystemMenu(HWND hwnd, POINT screen) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  platform::MenuTracker t = Tracker.load();
  if (!menu || !t) return;
  UINT id = t(menu, screen, hwnd);
  // The tracker returns the chosen id, or 0 for none. The window may have been destroyed while the
  // menu was open, so it is checked again before the command is posted.
  if (id && IsWindow(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, id, MAKELPARAM(screen.x, screen.y));
}

}  // namespace platform::detail

using namespace platform::detail;

HMENU CreatePopupMenu() {
  std::lock_guard lock(TreeLock());
  return MakeMenu();
}

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard lock(TreeLock());
  for (const auto& [hwnd, system] : SystemMenus())
    if (system == menu) return FALSE;  // a window's own menu goes with the window
  return Menus().erase(menu) ? TRUE : FALSE;
}

// Makes the menu at the first request; later calls return the same handle, with the items added to
// it meanwhile. With revert, the standard items are restored and the result is null even on
// success.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !(w->Style & WS_SYSMENU)) return nullptr;
  HMENU& menu = SystemMenus()[hwnd];
  if (!menu) {
    menu = MakeMenu();
    FillSystemMenu(Find(menu));
  } else if (revert) {
    FillSystemMenu(Find(menu));
  }
  return revert ? nullptr : menu;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  if (!m) return FALSE;
  // A separator is stored with id 0 and no text whatever the caller passed, and a null text
  // becomes an empty one.
  m->Items.push_back({flags, (flags & MF_SEPARATOR) ? 0 : id, (flags & MF_SEPARATOR) || !text ? L"" : text});
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  // An unknown menu gives -1, which keeps it apart from an empty one with 0 items.
  return m ? static_cast<int>(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  // An unknown menu, a position out of range and a separator all give the same value. The negative
  // test must come before the cast to size_t, which would turn -1 into a huge index.
  if (!m || position < 0 || position >= static_cast<int>(m->Items.size())) return 0xFFFFFFFF;
  const auto& item = m->Items[static_cast<size_t>(position)];
  return (item.Flags & MF_SEPARATOR) ? 0xFFFFFFFF : static_cast<UINT>(item.Id);
}

// Without a buffer, or with maxCount of 0 or less, the result is the full length without the
// terminator, so a caller can allocate one more than that. With a buffer the text is cut to fit:
// five characters with maxCount 4 copy three, add the terminator and return 3.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  const HMENU__::Item* i = m ? ItemOf(m, item, flags) : nullptr;
  if (!i) return 0;
  int n = static_cast<int>(i->Text.size());
  if (buffer && maxCount > 0) {
    n = std::min(n, maxCount - 1);
    std::copy(i->Text.begin(), i->Text.begin() + n, buffer);
    buffer[n] = 0;
  }
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  const HMENU__::Item* i = m ? ItemOf(m, item, flags) : nullptr;
  // An enabled ordinary item gives 0, so a missing item needs the separate value with every bit
  // set.
  return i ? (i->Flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) : 0xFFFFFFFF;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  platform::MenuTracker t = Tracker.load();
  {
    std::lock_guard lock(TreeLock());
    // The lock covers just this check and is released before the tracker runs, so it is not held
    // while the menu is open.
    if (!Find(menu)) return FALSE;
  }
  UINT id = t ? t(menu, POINT{x, y}, owner) : 0;
  // With TPM_RETURNCMD the id is the result and nothing is posted; 0 then means no choice or no
  // tracker. Otherwise the result is TRUE even when nothing was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id && owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return TRUE;
}

CMenu* CMenu::FromHandle(HMENU menu) {
  std::lock_guard lock(TreeLock());
  HMENU__* m = Find(menu);
  return m ? &m->Wrapper : nullptr;
}
