// The low-level mouse hook chain: newest FirstHook, passed on by CallNextHookEx, removable,
// and able to swallow an event.
#include "platform/mouse_hook.h"

#include "platform/modal.h"
#include "platform/wnd.h"
#include "test_support/test_seams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hook procedures get no context argument, so the log, the handles they pass on and the switch
// below are globals. Trace collects the calls in order, and the tests clear it between steps.
std::string Trace;
HHOOK FirstHook = nullptr;
HHOOK SecondHook = nullptr;
// While true, Second returns 1 and does not call the next hook, which ends the chain there.
bool Swallow = false;

// For a low-level mouse hook the l argument points to an MSLLHOOKSTRUCT whose pt is in screen
// coordinates, so negative values are possible.
LRESULT CALLBACK First(int code, WPARAM w, LPARAM l) {
  auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(l);
  Trace += "first(" + std::to_string(info->pt.x) + "," + std::to_string(info->pt.y) + ")";
  return CallNextHookEx(FirstHook, code, w, l);
}

LRESULT CALLBACK Second(int code, WPARAM w, LPARAM l) {
  // Anything but a left-button release with HC_ACTION leaves "second(?)", which makes the
  // comparison in the test fail.
  Trace += code == HC_ACTION && w == WM_LBUTTONUP ? "second(up)" : "second(?)";
  if (Swallow) return 1;
  return CallNextHookEx(SecondHook, code, w, l);
}

TEST(MouseHook, NewestRunsFirstAndPassesOn) {
  Trace.clear();
  FirstHook = SetWindowsHookExW(WH_MOUSE_LL, First, nullptr, 0);
  SecondHook = SetWindowsHookExW(WH_MOUSE_LL, Second, nullptr, 0);
  ASSERT_NE(FirstHook, nullptr);
  ASSERT_NE(SecondHook, nullptr);
  // The result tells whether a hook swallowed the event. Here both pass it on, so it is false.
  // Second was installed last and is therefore called first.
  EXPECT_FALSE(platform::RunMouseHooks(WM_LBUTTONUP, POINT{-5, 2000}, 0, 0));
  EXPECT_EQ(Trace, "second(up)first(-5,2000)") << "screen points outside every window pass unchanged";

  Trace.clear();
  Swallow = true;
  EXPECT_TRUE(platform::RunMouseHooks(WM_LBUTTONUP, POINT{1, 1}, 0, 0));
  EXPECT_EQ(Trace, "second(up)");
  Swallow = false;

  EXPECT_TRUE(UnhookWindowsHookEx(SecondHook));
  // A handle can be removed once; the second try reports failure and leaves First in the chain, as
  // the next event shows.
  EXPECT_FALSE(UnhookWindowsHookEx(SecondHook));
  Trace.clear();
  platform::RunMouseHooks(WM_MOUSEMOVE, POINT{3, 4}, 0, 0);
  EXPECT_EQ(Trace, "first(3,4)");
  EXPECT_TRUE(UnhookWindowsHookEx(FirstHook));
  Trace.clear();
  // With no hook left, the event counts as not swallowed.
  EXPECT_FALSE(platform::RunMouseHooks(WM_MOUSEMOVE, POINT{3, 4}, 0, 0));
  EXPECT_EQ(Trace, "");
}

TEST(MouseHook, OnlyLowLevelMouseHooksAreTaken) {
  // A hook type other than WH_MOUSE_LL and a null procedure are both refused with a null handle.
  EXPECT_EQ(SetWindowsHookExW(13, First, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookExW(WH_MOUSE_LL, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
}

// A window that notes the presses it gets.
class PressWnd : public CWnd {
 public:
  int Presses = 0;

 protected:
  // Counts the press and still hands it to CWnd, so the window's normal handling is unchanged.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) ++Presses;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::vector<UINT> Hooked;
HHOOK Recorder = nullptr;

// Records before it decides, so a swallowed press still appears in Hooked. Only the press is
// stopped; moves and releases go on.
LRESULT CALLBACK RecordAndSwallowPresses(int code, WPARAM w, LPARAM l) {
  Hooked.push_back(static_cast<UINT>(w));
  if (w == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(Recorder, code, w, l);
}

TEST(MouseHook, SeesInputInjectedByTestsAndCanSwallowIt) {
  platform::test::SetUiThread();
  PressWnd window;
  ASSERT_TRUE(window.CreateEx(0, L"VeltraHookTestWindow", L"", WS_POPUP | WS_VISIBLE, RECT{10, 10, 110, 110},
                              nullptr, 0));
  // Works off what creating the window has queued before the hook is installed.
  platform::PumpPending();

  Hooked.clear();
  Recorder = SetWindowsHookExW(WH_MOUSE_LL, RecordAndSwallowPresses, nullptr, 0);
  // The point (50,50) lies inside the window, which covers 10 to 110 both ways, so only the hook
  // can keep the press from it.
  platform::test::MouseMoveTo(POINT{50, 50});
  platform::test::MouseDown(POINT{50, 50});
  platform::test::MouseUp(POINT{50, 50});
  platform::PumpPending();
  EXPECT_EQ(Hooked, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(window.Presses, 0) << "a press the hook swallowed reaches no window";

  EXPECT_TRUE(UnhookWindowsHookEx(Recorder));
  Hooked.clear();
  // The same press without the hook raises Presses to 1, which shows that the earlier 0 was the
  // hook's doing.
  platform::test::MouseDown(POINT{50, 50});
  platform::test::MouseUp(POINT{50, 50});
  platform::PumpPending();
  EXPECT_TRUE(Hooked.empty());
  EXPECT_EQ(window.Presses, 1);
  window.DestroyWindow();
}

}  // namespace
