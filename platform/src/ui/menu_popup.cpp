// The menu window ("#32768"): a popup that lists a menu's items at a screen point, follows
// the pointer and the arrow keys, and ends with the picked id or with none.
#include "menu_popup.h"

#include "control_base.h"

#include "platform/menu.h"
#include "platform/modal.h"
#include "platform/sys_colors.h"

#include <mutex>

namespace platform::ui {
namespace {

constexpr const wchar_t* kMenuClass = L"#32768";

// One row of the menu. Top and Height are client coordinates that stay 0 until Layout fills them
// in, and both hit testing and painting use them.
struct Entry {
  UINT Id = 0;
  std::wstring Label;     // without '&'
  std::wstring Shortcut;  // after a tab
  bool Separator = false;
  bool Enabled = true;
  int Top = 0;
  int Height = 0;
};

// The state shared by ShowMenu and the menu window. It lives on ShowMenu's stack and the window
// only points to it, so the window must be gone before ShowMenu returns. Hot is the highlighted
// row, or -1; Picked stays 0 unless an item is chosen.
struct Track {
  std::vector<Entry> Entries;
  int Hot = -1;
  bool Done = false;
  UINT Picked = 0;
  int Width = 0;
};

std::vector<Entry> ReadMenu(HMENU menu) {
  std::vector<Entry> entries;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    Entry e;
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    e.Separator = (state & MF_SEPARATOR) != 0;
    // Separators count as disabled, which lets EntryAt and Step pass over them with a single test.
    e.Enabled = !e.Separator && !(state & (MF_GRAYED | MF_DISABLED));
    e.Id = GetMenuItemID(menu, i);
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    std::wstring all = text;
    size_t tab = all.find(L'\t');
    // "&Open\tCtrl+O" becomes the label "Open" and the shortcut "Ctrl+O". Without a tab, the whole
    // text is the label.
    std::wstring label = all.substr(0, tab);
    if (tab != std::wstring::npos) e.Shortcut = all.substr(tab + 1);
    for (wchar_t c : label)
      if (c != L'&') e.Label += c;
    entries.push_back(std::move(e));
  }
  return entries;
}

int EntryAt(const Track& t, POINT client) {
  if (client.x < 0 || client.x >= t.Width) return -1;
  for (size_t i = 0; i < t.Entries.size(); ++i) {
    const Entry& e = t.Entries[i];
    // Disabled rows and separators give -1, so they are neither highlighted nor picked.
    if (client.y >= e.Top && client.y < e.Top + e.Height) return e.Enabled ? static_cast<int>(i) : -1;
  }
  return -1;
}

void Step(Track& t, int direction) {
  int n = static_cast<int>(t.Entries.size());
  int i = t.Hot;
  // At most n steps are tried, so a menu with no enabled entry ends the loop and leaves Hot as it
  // was.
  for (int k = 0; k < n; ++k) {
    // With no hot row, down starts at the first entry and up at the last. Adding n before the
    // second remainder keeps the index from going negative: going up from 0 of 4 gives (-1 + 4) %
    // 4 = 3.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : ((i + direction) % n + n) % n;
    if (t.Entries[static_cast<size_t>(i)].Enabled) {
      t.Hot = i;
      return;
    }
  }
}

class MenuProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
        // This is the Track that ShowMenu passes as the last argument of CreateWindowExW.
        Tracked = static_cast<Track*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        return 0;
      case WM_PAINT:
        Paint(hwnd);
        return 0;
      case WM_MOUSEMOVE: {
        int hot = EntryAt(*Tracked, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (hot != Tracked->Hot) {
          Tracked->Hot = hot;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Presses outside the window arrive here because ShowMenu captures the mouse.
        if (!PtInRect(&client, p)) End(hwnd, 0);  // a press outside closes the menu
        return 0;
      }
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        int hit = EntryAt(*Tracked, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Items are picked on release, not on press. A release over a disabled row, a separator or
        // empty space leaves the menu open.
        if (hit >= 0) End(hwnd, Tracked->Entries[static_cast<size_t>(hit)].Id);
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) End(hwnd, 0);
        if (wParam == VK_UP || wParam == VK_DOWN) {
          Step(*Tracked, wParam == VK_DOWN ? 1 : -1);
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        if (wParam == VK_RETURN && Tracked->Hot >= 0)
          End(hwnd, Tracked->Entries[static_cast<size_t>(Tracked->Hot)].Id);
        return 0;
      case WM_CAPTURECHANGED:
      case WM_CANCELMODE:
        End(hwnd, 0);
        return 0;
      case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE
    }
    return Default(hwnd, message, wParam, lParam);
  }

 private:
  // Ends the menu's loop: the message wakes it to see that it is done.
  void End(HWND hwnd, UINT id) {
    // The first result stands. When ShowMenu releases the mouse after a pick, WM_CAPTURECHANGED
    // calls this again with 0, which would otherwise wipe out the picked id.
    if (Tracked->Done) return;
    Tracked->Done = true;
    Tracked->Picked = id;
    PostMessageW(hwnd, WM_NULL, 0, 0);
  }

  void Paint(HWND hwnd) override {
    PaintPass pass(hwnd);
    HDC dc = pass.Dc();
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    DrawFrame(dc, client, GetSysColor(COLOR_BTNSHADOW));
    SelectObject(dc, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < Tracked->Entries.size(); ++i) {
      const Entry& e = Tracked->Entries[i];
      RECT row{2, e.Top, client.right - 2, e.Top + e.Height};
      if (e.Separator) {
        RECT line{Scale(8), e.Top + e.Height / 2, client.right - Scale(8), e.Top + e.Height / 2 + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        continue;
      }
      bool hot = static_cast<int>(i) == Tracked->Hot;
      if (hot) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(!e.Enabled ? COLOR_GRAYTEXT
                                   : hot      ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_WINDOWTEXT));
      RECT text = row;
      // Label and shortcut are drawn in the same rectangle, one aligned left and one right; the
      // gap that Layout adds to the width keeps them apart.
      text.left += Scale(24);
      text.right -= Scale(12);
      DrawTextW(dc, e.Label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      DrawTextW(dc, e.Shortcut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

  Track* Tracked = nullptr;
};

// Lays the entries out; the window's size.
SIZE Layout(Track& t) {
  MeasureDC measure(nullptr);
  int line = measure.LineHeight();
  int widest = 0;
  // Two pixels at the top, and two more in the returned height, leave room for the frame.
  int y = 2;
  for (Entry& e : t.Entries) {
    e.Top = y;
    e.Height = e.Separator ? Scale(7) : line + Scale(8);
    y += e.Height;
    int w = measure.Width(e.Label, e.Label.size()) +
            (e.Shortcut.empty() ? 0 : Scale(24) + measure.Width(e.Shortcut, e.Shortcut.size()));
    widest = std::max(widest, w);
  }
  // This must cover the insets that Paint uses. If Scale leaves numbers unchanged, a widest row of
  // 100 gives 144; Paint takes 26 on the left and 14 on the right, leaving 104 for the text.
  t.Width = widest + Scale(24) + Scale(16) + 4;
  return SIZE{t.Width, y + 2};
}

UINT ShowMenu(HMENU menu, POINT screen, HWND owner) {
  static std::once_flag once;
  // The window class is registered at the first menu only, even if several threads open one at
  // once.
  std::call_once(once, [] {
    WindowClassInfo info;
    info.Name = kMenuClass;
    info.Style = CS_SAVEBITS;
    info.MakeProc = [](HWND) -> std::unique_ptr<ClassProc> { return std::make_unique<MenuProc>(); };
    RegisterWindowClass(std::move(info));
  });
  Track track;
  track.Entries = ReadMenu(menu);
  // An empty menu opens no window and gives 0, the same answer as a menu closed without a pick.
  if (track.Entries.empty()) return 0;
  SIZE size = Layout(track);
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, L"", WS_POPUP, screen.x,
                               screen.y, size.cx, size.cy, top, nullptr, nullptr, &track);
  if (!popup) return 0;
  // Remembered before the popup takes the focus, so that it can be given back at the end.
  HWND focus = GetFocus();
  ShowWindow(popup, SW_SHOW);
  SetFocus(popup);  // the keys come to the menu while it is open
  SetCapture(popup);
  NotifyModal(popup, true);
  // Blocks here until End sets Done. The window test ends the loop as well if something else
  // destroys the popup, in which case Picked is still 0.
  RunModalLoop([&] { return !track.Done && IsWindow(popup); });
  NotifyModal(popup, false);
  // The mouse is released only if the popup still holds it, so another window's capture is left
  // alone.
  if (GetCapture() == popup) ReleaseCapture();
  DestroyWindow(popup);
  if (top && IsWindow(top)) SetActiveWindow(top);
  // Comes after SetActiveWindow, because activating a window can move the focus. Both windows are
  // tested first, since they may have been destroyed while the menu was open.
  if (focus && IsWindow(focus)) SetFocus(focus);
  return track.Picked;
}

}  // namespace

void InstallMenuWindow() {
  SetMenuTracker(ShowMenu);
}

}  // namespace platform::ui
