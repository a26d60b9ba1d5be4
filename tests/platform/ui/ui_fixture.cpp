/*
 * Gives control tests a live host window and a record of what its controls send it. SetUp installs
 * the virtual clock and creates the host; Make puts controls on it, and the input helpers drive
 * them and pump. HostProc turns notifications into Event entries in the static log, which
 * TakeEvents drains, unless the hook answers a message first. The WindowPixels methods scan a
 * captured window for colours. TearDown undoes the shared state, so one test's hook and clock
 * don't reach the next.
 */
#include "ui_fixture.h"

#include <algorithm>
#include <filesystem>

#include "platform/paint.h"

namespace ui_test {

int WindowPixels::Count(const RECT& r, COLORREF colour) const {
  int count = 0;
  // Right and bottom are exclusive, and r is clipped to the window: left -5 and right 3 scan
  // columns 0, 1 and 2.
  for (int y = std::max<int>(0, r.top); y < std::min<int>(Height(), r.bottom); ++y)
    for (int x = std::max<int>(0, r.left); x < std::min<int>(Width(), r.right); ++x)
      count += At(x, y) == colour;
  return count;
}

namespace {
int Sum(COLORREF c) {
  return GetRValue(c) + GetGValue(c) + GetBValue(c);
}
}  // namespace

// Ties keep the first pixel met, row by row: pure red and pure blue both sum to 255. An area with
// no pixels gives black.
COLORREF WindowPixels::Lightest(const RECT& r) const {
  COLORREF best = RGB(0, 0, 0);
  for (int y = std::max<int>(0, r.top); y < std::min<int>(Height(), r.bottom); ++y)
    for (int x = std::max<int>(0, r.left); x < std::min<int>(Width(), r.right); ++x)
      if (Sum(At(x, y)) > Sum(best)) best = At(x, y);
  return best;
}

// Starts from white, so an area with no pixels gives white.
COLORREF WindowPixels::Darkest(const RECT& r) const {
  COLORREF best = RGB(255, 255, 255);
  for (int y = std::max<int>(0, r.top); y < std::min<int>(Height(), r.bottom); ++y)
    for (int x = std::max<int>(0, r.left); x < std::min<int>(Width(), r.right); ++x)
      if (Sum(At(x, y)) < Sum(best)) best = At(x, y);
  return best;
}

RECT WindowPixels::InkBounds(const RECT& r, COLORREF ground) const {
  RECT box{0, 0, 0, 0};
  for (int y = std::max<int>(0, r.top); y < std::min<int>(Height(), r.bottom); ++y) {
    for (int x = std::max<int>(0, r.left); x < std::min<int>(Width(), r.right); ++x) {
      if (At(x, y) == ground) continue;
      RECT pixel{x, y, x + 1, y + 1};
      // UnionRect ignores an empty rectangle, so the zero box doesn't pull the result to the
      // origin: pixels (3,4) and (7,5) give {3,4,8,6}.
      UnionRect(&box, &box, &pixel);
    }
  }
  return box;
}

RECT WindowPixels::Bounds(const RECT& r, COLORREF colour) const {
  RECT box{0, 0, 0, 0};
  for (int y = std::max<int>(0, r.top); y < std::min<int>(Height(), r.bottom); ++y) {
    for (int x = std::max<int>(0, r.left); x < std::min<int>(Width(), r.right); ++x) {
      if (At(x, y) != colour) continue;
      RECT pixel{x, y, x + 1, y + 1};
      UnionRect(&box, &box, &pixel);
    }
  }
  return box;
}

std::vector<Event>& UiTest::Log() {
  static std::vector<Event> log;
  return log;
}

std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& UiTest::HostHook() {
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
  return hook;
}

LRESULT HostProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A hook returning true ends the handling here, so the message isn't logged. On false, whatever
  // it wrote to result is dropped.
  if (UiTest::HostHook() && UiTest::HostHook()(hwnd, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_COMMAND:
      UiTest::Log().push_back(
          Event{message, HIWORD(wParam), LOWORD(wParam), 0, reinterpret_cast<HWND>(lParam)});
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The scroll message carries no control ID, so it is read from the window in lParam. The
      // SHORT cast keeps the sign: 0xFFFF becomes -1.
      UiTest::Log().push_back(Event{message, LOWORD(wParam), GetDlgCtrlID(reinterpret_cast<HWND>(lParam)),
                                    static_cast<SHORT>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)});
      return 0;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      UiTest::Log().push_back(Event{message, dis->itemState, static_cast<int>(dis->CtlID),
                                    static_cast<int>(dis->itemID), dis->hwndItem});
      return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      // Logged, but the default procedure still supplies the brush.
      UiTest::Log().push_back(
          Event{message, 0, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), 0, reinterpret_cast<HWND>(lParam)});
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void UiTest::SetUp() {
  platform::SetClock(&Clock);
  Clock.SetAutoAdvance(true);
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  platform::WindowClassInfo info;
  info.Name = L"UiTestHost";
  info.Background = RGB(240, 240, 240);
  info.MakeProc = [](HWND) { return std::make_unique<HostProc>(); };
  platform::RegisterWindowClass(info);
  Host = CreateWindowExW(0, L"UiTestHost", L"host", WS_POPUP | WS_VISIBLE, 100, 100, 420, 300, nullptr,
                         nullptr, nullptr, nullptr);
  ASSERT_NE(Host, nullptr);
  SetActiveWindow(Host);
  Pump();
  // Drops what creating and activating the host logged, so a test starts with an empty log.
  Log().clear();
}

void UiTest::TearDown() {
  if (Observer) platform::RemoveModalObserver(Observer);
  // Cleared before the host is destroyed: the hook may capture locals of the test body, which are
  // gone by now.
  HostHook() = nullptr;
  // The host may be null if SetUp failed, or already destroyed by the test.
  if (IsWindow(Host)) DestroyWindow(Host);
  Pump();
  Log().clear();
  // Comes last because window teardown may still use the clock, and Clock dies with the fixture.
  platform::SetClock(nullptr);
}

HWND UiTest::Make(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y, int w,
                  int h) {
  // For a child window the menu argument carries the control ID.
  HWND hwnd = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, Host,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr) << "class " << platform::ToUtf8(className);
  Pump();
  return hwnd;
}

void UiTest::Pump() {
  // Repeats because handled work can queue more work.
  while (platform::PumpPending() > 0) {
  }
}

void UiTest::ClickAt(HWND hwnd, int x, int y) {
  platform::test::ClickWindow(hwnd, POINT{x, y});
  Pump();
}

void UiTest::Press(UINT vk, wchar_t ch) {
  platform::test::PressKey(vk, ch);
  Pump();
}

void UiTest::WhenBoxOpens(std::function<void(HWND)> act) {
  if (Observer) platform::RemoveModalObserver(Observer);
  Observer = platform::AddModalObserver([act](HWND window, bool entering) {
    // Posted rather than called, so act runs from the modal window's own loop once it is entered.
    if (entering) platform::test::PostToUiThread([act, window] { act(window); });
  });
}

void UiTest::ClickButton(HWND box, int id) {
  HWND button = platform::test::FindChild(box, id);
  ASSERT_NE(button, nullptr) << id;
  platform::test::ClickWindow(button, POINT{5, 5});
}

std::vector<Event> UiTest::TakeEvents() {
  Pump();
  std::vector<Event> events;
  // Swapping with an empty vector hands over the events and clears the log in one step.
  events.swap(Log());
  return events;
}

std::vector<Event> UiTest::Only(const std::vector<Event>& events, UINT message) {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.Message == message) out.push_back(e);
  return out;
}

std::string UiTest::Snapshot(HWND hwnd, const std::string& name) {
  Pump();
  platform::FlushDisplay();
  std::filesystem::path dir = std::filesystem::path(SNAPSHOT_DIR);
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".png")).string();
  EXPECT_TRUE(platform::SaveWindowPng(hwnd, path.c_str())) << path;
  return path;
}

}  // namespace ui_test
