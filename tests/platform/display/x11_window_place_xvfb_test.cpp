// A top-level window's place on a real X server with no window manager, under one that frames
// every window (twm) and under one that places windows by its own rule (openbox): the layer's
// rectangle follows where the window really is, a click lands at the point of the window under
// the pointer, a move asked of the manager moves the rectangle, and a drag by the body moves the
// window by the pointer's travel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "test_support/test_seams.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "pump_until.h"
#include "x_window_places.h"
#include "xvfb_display.h"
#undef Expose

namespace {

POINT Clicked{-1, -1};

// A window whose top band takes clicks and whose body below it moves the window when dragged, as
// the main window's body does.
class BandAndBody : public platform::ClassProc {
 public:
  static constexpr int kBandHeight = 60;

  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcW(hwnd, message, wParam, lParam);
        POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ScreenToClient(hwnd, &p);
        return hit == HTCLIENT && p.y >= kBandHeight ? HTCAPTION : hit;
      }
      case WM_LBUTTONDOWN:
        Clicked = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

class X11WindowPlace : public testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available() || !XvfbServer::Available(GetParam()))
      GTEST_SKIP() << "Xvfb or " << WindowManagerName(GetParam()) << " is not available";
    ASSERT_TRUE(UseXvfbDisplay({800, 600, 96, GetParam()}, Server));
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    Clicked = POINT{-1, -1};
    platform::WindowClassInfo info;
    info.Name = L"X11TestPlace";
    info.MakeProc = [](HWND) { return std::make_unique<BandAndBody>(); };
    platform::RegisterWindowClass(std::move(info));
    Window = CreateWindowExW(0, L"X11TestPlace", L"placed", WS_POPUP | WS_VISIBLE, 120, 80, 240, 160, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(Window, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
      XId = XWindowNamed(Probe, DefaultRootWindow(Probe), "placed");
      return XPlaceOf(Probe, XId).Viewable && Agrees();
    })) << "the window's rectangle never came to where the window is";
  }
  void TearDown() override {
    if (Window) DestroyWindow(Window);
    if (Probe) XCloseDisplay(Probe);
    platform::SetDisplay(nullptr);
  }

  // The layer's rectangle stands where the server shows the window.
  bool Agrees() {
    const XPlace real = XPlaceOf(Probe, XId);
    const RECT r = platform::test::WindowRect(Window);
    return r.left == real.Left && r.top == real.Top;
  }
  POINT Corner() {
    const XPlace real = XPlaceOf(Probe, XId);
    return POINT{real.Left, real.Top};
  }

  void MoveTo(POINT screen) {
    XTestFakeMotionEvent(Probe, 0, screen.x, screen.y, CurrentTime);
    XSync(Probe, False);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(Probe, 1, down ? True : False, CurrentTime);
    XSync(Probe, False);
  }
  // A click at `client` of the window where the server shows it; the point the window was told.
  POINT ClickAt(POINT client) {
    Clicked = POINT{-1, -1};
    const POINT corner = Corner();
    MoveTo(POINT{corner.x + client.x, corner.y + client.y});
    Button(true);
    Button(false);
    EXPECT_TRUE(PumpUntil([] { return Clicked.x >= 0; })) << "no click arrived";
    return Clicked;
  }

  XvfbServer* Server = nullptr;
  Display* Probe = nullptr;
  HWND Window = nullptr;
  ::Window XId = 0;
};

bool operator==(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

TEST_P(X11WindowPlace, AClickLandsAtThePointOfTheWindowUnderThePointer) {
  EXPECT_TRUE(ClickAt(POINT{30, 20}) == (POINT{30, 20}));
  EXPECT_TRUE(ClickAt(POINT{200, 50}) == (POINT{200, 50}));
}

// A move asked of the window manager (or of the server, with none), as a task bar or xdotool asks
// it: the rectangle follows to where the window went, and clicks land there.
TEST_P(X11WindowPlace, AMoveAskedOfTheManagerMovesTheRectangle) {
  const POINT before = Corner();
  XMoveWindow(Probe, XId, 300, 200);
  XSync(Probe, False);
  ASSERT_TRUE(PumpUntil([&] { return !(Corner() == before) && Agrees(); }))
      << "the rectangle did not follow the window";
  EXPECT_EQ(Corner().x, 300);
  EXPECT_EQ(Corner().y, 200);
  EXPECT_TRUE(ClickAt(POINT{40, 25}) == (POINT{40, 25}));
}

// A press on the body and a drag: the window goes as far as the pointer did, on the screen and in
// the layer's rectangle; a click after it lands where it should.
TEST_P(X11WindowPlace, ADragByTheBodyMovesTheWindowByThePointersTravel) {
  const POINT start = Corner();
  const POINT grip{start.x + 100, start.y + BandAndBody::kBandHeight + 40};
  MoveTo(grip);
  Button(true);
  for (int step = 1; step <= 6; ++step) {
    MoveTo(POINT{grip.x + 10 * step, grip.y + 5 * step});
    ASSERT_TRUE(PumpUntil([&] { return Corner().x == start.x + 10 * step && Agrees(); }))
        << "step " << step << ": the window is at " << Corner().x << "," << Corner().y;
  }
  Button(false);
  EXPECT_TRUE(Corner() == (POINT{start.x + 60, start.y + 30}));
  EXPECT_TRUE(PumpUntil([&] { return Agrees(); }));
  EXPECT_TRUE(ClickAt(POINT{30, 20}) == (POINT{30, 20}));
}

INSTANTIATE_TEST_SUITE_P(EachManager, X11WindowPlace,
                         testing::Values(WindowManager::kNone, WindowManager::kTwm, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return std::string(WindowManagerName(info.param));
                         });

}  // namespace
