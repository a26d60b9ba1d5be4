// A top-level window on a real X server with no window manager, under one that frames every
// window (twm) and under one that places windows by its own rule (openbox). Its place: the layer's
// rectangle follows where the window really is, a click lands at the point of the window under
// the pointer, a move asked of the manager moves the rectangle, and a drag by the body moves the
// window by the pointer's travel. Its minimised state: it follows what the manager did, and a
// window shown again, or never minimised where nothing minimises windows, takes clicks and shows
// its repaints. A popup (a drop list, a menu) is left unframed where the layer puts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "test_support/test_seams.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "pump_until.h"
#include "x_errors_ignored.h"
#include "x_window_places.h"
#include "xvfb_display.h"
#undef Expose

namespace {

POINT Clicked{-1, -1};
HWND ClickedWindow = nullptr;
int Paints = 0;
COLORREF Ground = RGB(45, 45, 48);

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
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH ground = CreateSolidBrush(Ground);
        FillRect(dc, &r, ground);
        DeleteObject(ground);
        EndPaint(hwnd, &ps);
        ++Paints;
        return 0;
      }
      case WM_LBUTTONDOWN:
        Clicked = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ClickedWindow = hwnd;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

class X11WindowUnderManager : public testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available() || !XvfbServer::Available(GetParam()))
      GTEST_SKIP() << "Xvfb or " << WindowManagerName(GetParam()) << " is not available";
    ASSERT_TRUE(UseXvfbDisplay({800, 600, 96, GetParam()}, Server));
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    Clicked = POINT{-1, -1};
    Paints = 0;
    Ground = RGB(45, 45, 48);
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

TEST_P(X11WindowUnderManager, AClickLandsAtThePointOfTheWindowUnderThePointer) {
  EXPECT_TRUE(ClickAt(POINT{30, 20}) == (POINT{30, 20}));
  EXPECT_TRUE(ClickAt(POINT{200, 50}) == (POINT{200, 50}));
}

// A move asked of the window manager (or of the server, with none), as a task bar or xdotool asks
// it: the rectangle follows to where the window went, and clicks land there.
TEST_P(X11WindowUnderManager, AMoveAskedOfTheManagerMovesTheRectangle) {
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
TEST_P(X11WindowUnderManager, ADragByTheBodyMovesTheWindowByThePointersTravel) {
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

// The screen's pixel at `client` of the window where the server shows it.
COLORREF ScreenPixel(Display* probe, POINT corner, POINT client) {
  XImage* shot = XGetImage(probe, DefaultRootWindow(probe), corner.x + client.x, corner.y + client.y, 1, 1,
                           AllPlanes, ZPixmap);
  if (!shot) return CLR_INVALID;
  const unsigned long pixel = XGetPixel(shot, 0, 0);
  XDestroyImage(shot);
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The window's own minimise, as the main window's minimise button asks it (its placement's show
// command set to minimised): a manager iconifies the window and the layer marks it so; shown again
// as a task bar or xdotool does (a map request), the window takes a click and its repaint reaches
// the screen. With no manager nothing iconifies it, and it never stops taking clicks and showing
// repaints.
TEST_P(X11WindowUnderManager, MinimiseFollowsTheManagerAndLeavesAWindowThatTakesClicksAndRepaints) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  ASSERT_TRUE(GetWindowPlacement(Window, &placement));
  placement.showCmd = SW_SHOWMINIMIZED;
  SetWindowPlacement(Window, &placement);
  if (GetParam() == WindowManager::kNone) {
    // Whatever the server does with the request has happened once a click after it arrives.
    EXPECT_TRUE(ClickAt(POINT{30, 20}) == (POINT{30, 20})) << "the window ignores clicks";
    EXPECT_FALSE(IsIconic(Window)) << "marked minimised though nothing minimised it";
    EXPECT_TRUE(XPlaceOf(Probe, XId).Viewable);
  } else {
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(Window) && !XPlaceOf(Probe, XId).Viewable; }))
        << "iconified: " << IsIconic(Window) << ", viewable: " << XPlaceOf(Probe, XId).Viewable;
    XMapWindow(Probe, XId);
    XSync(Probe, False);
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(Window) && XPlaceOf(Probe, XId).Viewable && Agrees(); }))
        << "shown again: " << !IsIconic(Window) << ", viewable: " << XPlaceOf(Probe, XId).Viewable;
    EXPECT_TRUE(ClickAt(POINT{30, 20}) == (POINT{30, 20})) << "the window shown again ignores clicks";
  }
  Ground = RGB(0, 200, 0);
  const int before = Paints;
  InvalidateRect(Window, nullptr, FALSE);
  EXPECT_TRUE(PumpUntil([&] {
    return Paints > before && ScreenPixel(Probe, Corner(), POINT{100, 100}) == RGB(0, 200, 0);
  })) << "the repaint did not reach the screen";
}

// A drop list or a menu (a tool window popped up over its owner) is the program's own: no manager
// frames it, places it or takes it away. It stands on the root where the layer put it, over its
// owner with nothing of a frame around it, and takes the clicks at its points.
TEST_P(X11WindowUnderManager, APopupIsNotFramedAndStandsWhereTheLayerPutsIt) {
  const POINT corner = Corner();
  const POINT asked{corner.x + 40, corner.y + 70};
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"X11TestPlace", L"popup", WS_POPUP, asked.x,
                               asked.y, 100, 60, Window, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  ::Window popupX = 0;
  ASSERT_TRUE(PumpUntil([&] {
    {
      // A manager's window may go between the listing and the look.
      XErrorsIgnored ignored;
      popupX = XWindowNamed(Probe, DefaultRootWindow(Probe), "popup");
      XSync(Probe, False);
    }
    return XPlaceOf(Probe, popupX).Viewable && ScreenPixel(Probe, asked, POINT{50, 30}) == Ground;
  })) << "the popup did not show";
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(Probe, popupX, &attributes));
  EXPECT_TRUE(attributes.override_redirect) << "left to the window manager";
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(Probe, popupX, &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, DefaultRootWindow(Probe)) << "put in a frame";
  const XPlace place = XPlaceOf(Probe, popupX);
  EXPECT_EQ(place.Left, asked.x);
  EXPECT_EQ(place.Top, asked.y);
  const RECT r = platform::test::WindowRect(popup);
  EXPECT_EQ(r.left, asked.x);
  EXPECT_EQ(r.top, asked.y);
  // Just above and left of it the owner shows: no title bar or border of a frame.
  EXPECT_EQ(ScreenPixel(Probe, asked, POINT{50, -3}), Ground) << "a frame above the popup";
  EXPECT_EQ(ScreenPixel(Probe, asked, POINT{-3, 30}), Ground) << "a frame beside the popup";
  Clicked = POINT{-1, -1};
  MoveTo(POINT{asked.x + 30, asked.y + 20});
  Button(true);
  Button(false);
  EXPECT_TRUE(PumpUntil([] { return Clicked.x >= 0; })) << "no click arrived";
  EXPECT_EQ(ClickedWindow, popup);
  EXPECT_TRUE(Clicked == (POINT{30, 20}));
  DestroyWindow(popup);
}

INSTANTIATE_TEST_SUITE_P(EachManager, X11WindowUnderManager,
                         testing::Values(WindowManager::kNone, WindowManager::kTwm, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return std::string(WindowManagerName(info.param));
                         });

}  // namespace
