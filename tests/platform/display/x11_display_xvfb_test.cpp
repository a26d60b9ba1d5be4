// The X11 backend under a private Xvfb server: windows show their backing image, and
// input made through the X server (XTest) arrives as the layer's events.
#include "platform/x11_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/winuser.h"

// Xlib's macros after everything else; its Expose would hide the layer's event name.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "xvfb_server.h"
#undef Expose

namespace {

using platform::InputEvent;

class X11DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XvfbServer::Available()) return;
    Server = new XvfbServer;
    if (!Server->Start()) {
      delete Server;
      Server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    if (!Server) GTEST_SKIP() << "Xvfb is not available";
    Backend = platform::OpenX11Display(Server->Name().c_str());
    ASSERT_NE(Backend, nullptr);
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
  }
  void TearDown() override {
    if (Probe) XCloseDisplay(Probe);
  }

  // Waits (generously) for an event that matches; other events are dropped.
  bool WaitFor(const std::function<bool(const InputEvent&)>& match, InputEvent* found = nullptr) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      Backend->WaitForEvents(100);
      InputEvent ev;
      while (Backend->NextEvent(&ev)) {
        if (match(ev)) {
          if (found) *found = ev;
          return true;
        }
      }
    }
    return false;
  }

  // A shown 40 x 30 window at (50, 60), left half red and right half blue.
  platform::NativeWindowId OpenWindow() {
    Pixels.assign(40 * 30, 0);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) Pixels[y * 40 + x] = x < 20 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    platform::NativeWindowId id = Backend->CreateWindow(RECT{50, 60, 90, 90}, L"测试 window", 0, false);
    Backend->ShowWindow(id, true);
    EXPECT_TRUE(
        WaitFor([&](const InputEvent& e) { return e.Type == InputEvent::Kind::kExpose && e.Window == id; }));
    Backend->Present(id, platform::ImageView{Pixels.data(), 40, 30, 40 * 4}, {RECT{0, 0, 40, 30}});
    return id;
  }

  void FakeMove(int x, int y) {
    XTestFakeMotionEvent(Probe, 0, x, y, CurrentTime);
    XSync(Probe, False);
  }
  void FakeButton(unsigned button, bool down) {
    XTestFakeButtonEvent(Probe, button, down ? True : False, CurrentTime);
    XSync(Probe, False);
  }

  static XvfbServer* Server;
  std::unique_ptr<platform::DisplayBackend> Backend;
  Display* Probe = nullptr;
  std::vector<std::uint32_t> Pixels;
};

XvfbServer* X11DisplayTest::Server = nullptr;

TEST_F(X11DisplayTest, WindowShowsItsBackingImage) {
  platform::NativeWindowId id = OpenWindow();
  XImage* shot = XGetImage(Probe, static_cast<Window>(id), 0, 0, 40, 30, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int mismatches = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x)
      mismatches += (XGetPixel(shot, x, y) & 0xFFFFFF) != (Pixels[y * 40 + x] & 0xFFFFFF);
  }
  XDestroyImage(shot);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(X11DisplayTest, ClickThroughTheServerArrivesAtItsScreenPoint) {
  platform::NativeWindowId id = OpenWindow();
  FakeMove(80, 70);
  FakeButton(1, true);
  FakeButton(1, false);
  InputEvent down, up;
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kButtonDown; }, &down));
  EXPECT_EQ(down.Window, id);
  EXPECT_EQ(down.Button, 1);
  EXPECT_EQ(down.Screen.x, 80);
  EXPECT_EQ(down.Screen.y, 70);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kButtonUp; }, &up));
  EXPECT_EQ(up.Screen.x, 80);
}

TEST_F(X11DisplayTest, OneWheelNotchIsExactly120) {
  OpenWindow();
  FakeMove(60, 70);
  for (unsigned button : {4u, 5u}) {
    FakeButton(button, true);
    FakeButton(button, false);
    InputEvent wheel;
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kWheel; }, &wheel));
    EXPECT_EQ(wheel.WheelDelta, button == 4 ? 120 : -120);
  }
}

TEST_F(X11DisplayTest, KeysBecomeVirtualKeysAndCharacters) {
  OpenWindow();
  FakeMove(60, 70);
  struct Key {
    KeySym Sym;
    UINT Vk;
    wchar_t Ch;
  };
  for (Key k :
       {Key{XK_a, 'A', L'a'}, Key{XK_Return, VK_RETURN, L'\r'}, Key{XK_Up, VK_UP, 0}, Key{XK_5, '5', L'5'}}) {
    KeyCode code = XKeysymToKeycode(Probe, k.Sym);
    ASSERT_NE(code, 0);
    XTestFakeKeyEvent(Probe, code, True, CurrentTime);
    XTestFakeKeyEvent(Probe, code, False, CurrentTime);
    XSync(Probe, False);
    InputEvent down;
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kKeyDown; }, &down));
    EXPECT_EQ(down.Vk, k.Vk);
    EXPECT_EQ(down.Ch, k.Ch);
    EXPECT_FALSE(down.Repeat);
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kKeyUp; }));
  }
}

TEST_F(X11DisplayTest, AHeldKeyRepeatsAsKeyDownsAndEndsWithOneKeyUp) {
  OpenWindow();
  FakeMove(60, 70);
  // Repeat soon and often, so that a short hold gives several repeats.
  ASSERT_TRUE(XkbSetAutoRepeatRate(Probe, XkbUseCoreKbd, 100, 20));
  KeyCode up = XKeysymToKeycode(Probe, XK_Up);
  XTestFakeKeyEvent(Probe, up, True, CurrentTime);
  XSync(Probe, False);
  std::vector<InputEvent> seen;
  auto collect = [&](const InputEvent& e) {
    if (e.Type == InputEvent::Kind::kKeyDown || e.Type == InputEvent::Kind::kKeyUp) seen.push_back(e);
    return false;
  };
  const auto holdUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < holdUntil) {
    Backend->WaitForEvents(20);
    InputEvent ev;
    while (Backend->NextEvent(&ev)) collect(ev);
  }
  XTestFakeKeyEvent(Probe, up, False, CurrentTime);
  XSync(Probe, False);
  ASSERT_TRUE(WaitFor([&](const InputEvent& e) {
    collect(e);
    return e.Type == InputEvent::Kind::kKeyUp;
  }));
  ASSERT_GE(seen.size(), 4u) << "a press, at least two repeats and the release";
  EXPECT_EQ(seen.front().Type, InputEvent::Kind::kKeyDown);
  EXPECT_FALSE(seen.front().Repeat);
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Type, InputEvent::Kind::kKeyDown) << "no release between the repeats";
    EXPECT_TRUE(seen[i].Repeat);
    EXPECT_EQ(seen[i].Vk, VK_UP);
  }
  EXPECT_EQ(seen.back().Type, InputEvent::Kind::kKeyUp);
  EXPECT_EQ(seen.back().Vk, VK_UP);
  XkbSetAutoRepeatRate(Probe, XkbUseCoreKbd, 660, 40);
}

TEST_F(X11DisplayTest, AModifierWithALetterTypesItsCharacterAndIsHeld) {
  struct Case {
    KeySym Modifier;
    KeySym Letter;
    UINT Vk;
    wchar_t Ch;
    UINT Held;
  };
  const Case cases[] = {{XK_Shift_L, XK_a, 'A', L'A', MK_SHIFT}, {XK_Control_L, XK_c, 'C', 3, MK_CONTROL}};
  OpenWindow();
  FakeMove(60, 70);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Vk);
    KeyCode modifier = XKeysymToKeycode(Probe, c.Modifier);
    KeyCode letter = XKeysymToKeycode(Probe, c.Letter);
    XTestFakeKeyEvent(Probe, modifier, True, CurrentTime);
    XTestFakeKeyEvent(Probe, letter, True, CurrentTime);
    XTestFakeKeyEvent(Probe, letter, False, CurrentTime);
    XTestFakeKeyEvent(Probe, modifier, False, CurrentTime);
    XSync(Probe, False);
    InputEvent down;
    const UINT vk = c.Vk;
    ASSERT_TRUE(WaitFor(
        [vk](const InputEvent& e) { return e.Type == InputEvent::Kind::kKeyDown && e.Vk == vk; }, &down));
    EXPECT_EQ(down.Ch, c.Ch);
    EXPECT_TRUE(down.KeyState & c.Held);
  }
}

TEST_F(X11DisplayTest, GrabbedPointerIsSeenOutsideTheWindow) {
  platform::NativeWindowId id = OpenWindow();
  FakeMove(60, 70);
  FakeButton(1, true);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kButtonDown; }));
  Backend->SetPointerGrab(id, true);
  FakeMove(300, 400);
  InputEvent move;
  ASSERT_TRUE(
      WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kMouseMove && e.Screen.x == 300; },
              &move));
  EXPECT_EQ(move.Screen.y, 400);
  FakeButton(1, false);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.Type == InputEvent::Kind::kButtonUp; }));
  Backend->SetPointerGrab(id, false);
}

TEST_F(X11DisplayTest, ScreenAndDpiComeFromTheServer) {
  RECT screen = Backend->ScreenRect();
  EXPECT_EQ(screen.right, 800);
  EXPECT_EQ(screen.bottom, 600);
  EXPECT_NEAR(Backend->Dpi(), 96, 1);
}

TEST_F(X11DisplayTest, ALoopTooBusyToWaitStillTakesItsInput) {
  OpenWindow();
  FakeMove(80, 70);
  FakeButton(1, true);
  FakeButton(1, false);
  bool seen = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!seen && std::chrono::steady_clock::now() < until) {
    InputEvent ev;
    while (Backend->NextEvent(&ev)) seen = seen || ev.Type == InputEvent::Kind::kButtonDown;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(seen);
}

// The grab is a round trip: the click that waits in the socket is read with its reply, where
// poll no longer sees it.
TEST_F(X11DisplayTest, InputReadDuringARoundTripEndsTheWaitAtOnce) {
  const platform::NativeWindowId id = OpenWindow();
  FakeMove(80, 70);
  FakeButton(1, true);
  FakeButton(1, false);
  Backend->SetPointerGrab(id, true);
  const auto start = std::chrono::steady_clock::now();
  Backend->WaitForEvents(30000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  bool seen = false;
  InputEvent ev;
  while (Backend->NextEvent(&ev)) seen = seen || ev.Type == InputEvent::Kind::kButtonDown;
  EXPECT_TRUE(seen);
  Backend->SetPointerGrab(id, false);
}

// Presents with the pixels through shared memory and, forced, in the requests: a window larger
// than the shared segment, and rectangles apart with a change between them that is not presented.
class X11PresentTest : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kWidth = 1500, kHeight = 1100;

  static void SetUpTestSuite() {
    if (!XvfbServer::Available()) return;
    Server = new XvfbServer;
    if (!Server->Start(1600, 1200)) {
      delete Server;
      Server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    if (!Server) GTEST_SKIP() << "Xvfb is not available";
    Backend = platform::OpenX11Display(Server->Name().c_str(), GetParam());
    ASSERT_NE(Backend, nullptr);
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    Pixels.assign(kWidth * kHeight, 0);
    Id = Backend->CreateWindow(RECT{0, 0, kWidth, kHeight}, L"present", 0, false);
    Backend->ShowWindow(Id, true);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool exposed = false;
    while (!exposed && std::chrono::steady_clock::now() < until) {
      Backend->WaitForEvents(100);
      InputEvent ev;
      while (Backend->NextEvent(&ev)) exposed = exposed || ev.Type == InputEvent::Kind::kExpose;
    }
    ASSERT_TRUE(exposed);
  }
  void TearDown() override {
    if (Probe) XCloseDisplay(Probe);
  }

  // Fills `r` of the backing image with a pattern of `seed`, different at every pixel.
  void Paint(const RECT& r, std::uint32_t seed) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        Pixels[y * kWidth + x] = 0xFF000000u | ((seed * 2654435761u + x * 40503u + y * 9973u) & 0xFFFFFFu);
  }

  void Present(const std::vector<RECT>& rects) {
    Backend->Present(Id, platform::ImageView{Pixels.data(), kWidth, kHeight, kWidth * 4}, rects);
  }

  // The pixels of `r` on the server that differ from `expected` (the image as it was).
  int Mismatches(const RECT& r, const std::vector<std::uint32_t>& expected) {
    XSync(Probe, False);
    XImage* shot = XGetImage(Probe, static_cast<Window>(Id), r.left, r.top, r.right - r.left,
                             r.bottom - r.top, AllPlanes, ZPixmap);
    if (!shot) return -1;
    int mismatches = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        mismatches +=
            (XGetPixel(shot, x - r.left, y - r.top) & 0xFFFFFF) != (expected[y * kWidth + x] & 0xFFFFFF);
    XDestroyImage(shot);
    return mismatches;
  }

  // The mismatches of `r` once the server has drawn what was presented there (the backend's
  // requests reach it on a connection of their own, so a look may come first): 0 as soon as all
  // match, else the last count after a generous wait.
  int MismatchesOnceDrawn(const RECT& r, const std::vector<std::uint32_t>& expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int mismatches = Mismatches(r, expected);
    while (mismatches != 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      mismatches = Mismatches(r, expected);
    }
    return mismatches;
  }

  static XvfbServer* Server;
  std::unique_ptr<platform::DisplayBackend> Backend;
  Display* Probe = nullptr;
  platform::NativeWindowId Id = 0;
  std::vector<std::uint32_t> Pixels;
};

XvfbServer* X11PresentTest::Server = nullptr;

TEST_P(X11PresentTest, PixelsGoThroughSharedMemoryOnlyWhereAsked) {
  EXPECT_EQ(platform::PresentsThroughSharedMemory(*Backend), GetParam());
}

TEST_P(X11PresentTest, TheWholeWindowArrivesAgainAndAgain) {
  const RECT whole{0, 0, kWidth, kHeight};
  // Each present is larger than the shared segment: it goes in bands, and reuses the segment
  // once the server has read the last.
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    Paint(whole, seed);
    Present({whole});
    EXPECT_EQ(MismatchesOnceDrawn(whole, Pixels), 0);
  }
}

TEST_P(X11PresentTest, SeparateRectanglesAllArriveAndNothingBetween) {
  const RECT whole{0, 0, kWidth, kHeight};
  Paint(whole, 1);
  Present({whole});
  ASSERT_EQ(MismatchesOnceDrawn(whole, Pixels), 0);
  const std::vector<std::uint32_t> before = Pixels;
  const std::vector<RECT> presented{
      {10, 10, 60, 40}, {700, 20, 900, 500}, {1400, 1000, 1500, 1100}, {5, 900, 6, 901}};
  for (const RECT& r : presented) Paint(r, 2);
  // Changed but not presented: the screen keeps its old pixels there.
  const RECT between{300, 300, 500, 600};
  Paint(between, 3);
  Present(presented);
  for (const RECT& r : presented) EXPECT_EQ(MismatchesOnceDrawn(r, Pixels), 0) << r.left << "," << r.top;
  // The server has drawn the whole present by now: what lies between kept its pixels.
  EXPECT_EQ(Mismatches(between, before), 0);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndRequests, X11PresentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SharedMemory" : "Requests";
                         });

TEST_F(X11DisplayTest, WakeEndsAWait) {
  Backend->Wake();
  auto start = std::chrono::steady_clock::now();
  Backend->WaitForEvents(30000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
