// The X11 backend under a private Xvfb server: windows show their backing image, and
// input made through the X server (XTest) arrives as the layer's events.
#include "platform/x11_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/winuser.h"

// Xlib's macros after everything else; its Expose would hide the layer's event name.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "shared_xvfb.h"
#include "test_patience.h"
#undef Expose

namespace {

using platform::InputEvent;

class X11DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
    XvfbServer* server = SharedXvfb::Get({});
    ASSERT_NE(server, nullptr) << "Xvfb did not start";
    Backend = platform::OpenX11Display(server->Name().c_str());
    ASSERT_NE(Backend, nullptr);
    Probe = XOpenDisplay(server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
  }
  void TearDown() override {
    if (Probe) XCloseDisplay(Probe);
  }

  // Waits (generously) for an event that matches; other events are dropped.
  bool WaitFor(const std::function<bool(const InputEvent&)>& match, InputEvent* found = nullptr) {
    auto until = std::chrono::steady_clock::now() + TestPatience();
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
    platform::NativeWindowId id = Backend->CreateWindow(RECT{50, 60, 90, 90}, L"测试 window", 0, false,
                                                        platform::NativeWindowKind::kNormal);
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

  std::unique_ptr<platform::DisplayBackend> Backend;
  Display* Probe = nullptr;
  std::vector<std::uint32_t> Pixels;
};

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
  const auto until = std::chrono::steady_clock::now() + TestPatience();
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

// The ways a present's pixels reach the X server.
enum class PresentPath {
  kSharedMemory,  // a segment of shared memory, the server on this machine offering MIT-SHM
  kRequests,      // in the connection's requests, shared memory turned off by the caller
  kNoExtension,   // in the requests, since the server offers no MIT-SHM
  kOverTcp,       // in the requests, since the server is reached over TCP (a remote display)
};

std::string PathName(PresentPath path) {
  switch (path) {
    case PresentPath::kSharedMemory:
      return "SharedMemory";
    case PresentPath::kRequests:
      return "Requests";
    case PresentPath::kNoExtension:
      return "NoExtension";
    case PresentPath::kOverTcp:
      return "OverTcp";
  }
  return "";
}

// Pixels presented to an X window of a backend and read back from the server.
class PresentedWindow {
 public:
  static constexpr int kWidth = 1500, kHeight = 1100;

  // Fills `r` of `pixels` (kWidth wide) with a pattern of `seed`, different at every pixel.
  static void Paint(std::vector<std::uint32_t>& pixels, const RECT& r, std::uint32_t seed) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        pixels[y * kWidth + x] = 0xFF000000u | ((seed * 2654435761u + x * 40503u + y * 9973u) & 0xFFFFFFu);
  }

  // A shown window at `left` of the screen, once the server has exposed it; false if it was not.
  bool Open(platform::DisplayBackend& backend, Display* probe, int left) {
    Backend = &backend;
    Probe = probe;
    Id = backend.CreateWindow(RECT{left, 0, left + kWidth, kHeight}, L"present", 0, false,
                              platform::NativeWindowKind::kNormal);
    backend.ShowWindow(Id, true);
    const auto until = std::chrono::steady_clock::now() + TestPatience();
    while (std::chrono::steady_clock::now() < until) {
      backend.WaitForEvents(100);
      InputEvent ev;
      bool exposed = false;
      while (backend.NextEvent(&ev)) exposed = exposed || ev.Type == InputEvent::Kind::kExpose;
      if (exposed) return true;
    }
    return false;
  }

  void Present(const std::vector<std::uint32_t>& pixels, const std::vector<RECT>& rects) {
    Backend->Present(Id, platform::ImageView{pixels.data(), kWidth, kHeight, kWidth * 4}, rects);
  }

  // The window's pixels as the server holds them, 0xRRGGBB each; empty if they cannot be read.
  std::vector<std::uint32_t> Screen() const {
    XSync(Probe, False);
    XImage* shot = XGetImage(Probe, static_cast<Window>(Id), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!shot) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = XGetPixel(shot, x, y) & 0xFFFFFF;
    XDestroyImage(shot);
    return pixels;
  }

  // The pixels of the screen that differ from `expected` once the server has drawn what was
  // presented (the backend's requests reach it on a connection of its own, so a look may come
  // first): 0 as soon as all match, else the last count after a generous wait. With `where`,
  // the first mismatching place.
  int MismatchesOnceDrawn(const std::vector<std::uint32_t>& expected, POINT* where = nullptr) const {
    const auto until = std::chrono::steady_clock::now() + TestPatience();
    for (;;) {
      const std::vector<std::uint32_t> seen = Screen();
      int mismatches = seen.empty() ? -1 : 0;
      for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == (expected[i] & 0xFFFFFF)) continue;
        if (mismatches == 0 && where)
          *where = POINT{static_cast<LONG>(i % kWidth), static_cast<LONG>(i / kWidth)};
        ++mismatches;
      }
      if (mismatches == 0 || std::chrono::steady_clock::now() >= until) return mismatches;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  platform::DisplayBackend* Backend = nullptr;
  Display* Probe = nullptr;
  platform::NativeWindowId Id = 0;
};

// The rectangles of one present and the screen they should leave: the image painted in several
// places, only some of them presented.
struct PresentStep {
  const char* What;
  std::vector<RECT> Painted;
  std::vector<RECT> Presented;
};

// Whole windows larger than the shared segment (they go in bands, reusing it once the server
// has read the last), rectangles apart with changes between them that are not presented, a single
// pixel, the edges and corners, rectangles that overlap, and ones reaching past the window.
const std::vector<PresentStep>& PresentSteps() {
  constexpr int kW = PresentedWindow::kWidth, kH = PresentedWindow::kHeight;
  static const std::vector<PresentStep> steps{
      {"the whole window", {{0, 0, kW, kH}}, {{0, 0, kW, kH}}},
      {"the whole window again", {{0, 0, kW, kH}}, {{0, 0, kW, kH}}},
      {"rectangles apart",
       {{10, 10, 60, 40},
        {700, 20, 900, 500},
        {1400, 1000, 1500, 1100},
        {5, 900, 6, 901},
        {300, 300, 500, 600}},
       {{10, 10, 60, 40}, {700, 20, 900, 500}, {1400, 1000, 1500, 1100}, {5, 900, 6, 901}}},
      {"the four corners and a column of the whole height",
       {{0, 0, 3, 3}, {kW - 3, 0, kW, 3}, {0, kH - 3, 3, kH}, {kW - 3, kH - 3, kW, kH}, {750, 0, 751, kH}},
       {{0, 0, 3, 3}, {kW - 3, 0, kW, 3}, {0, kH - 3, 3, kH}, {kW - 3, kH - 3, kW, kH}, {750, 0, 751, kH}}},
      {"overlapping rectangles",
       {{100, 100, 400, 400}, {300, 300, 600, 600}},
       {{100, 100, 400, 400}, {300, 300, 600, 600}}},
      {"a row of the whole width, painted beyond what is presented",
       {{0, 500, kW, 540}},
       {{0, 510, kW, 520}}},
      {"rectangles reaching past the window",
       {{kW - 20, 40, kW, 80}, {0, kH - 10, 30, kH}},
       {{kW - 20, 40, kW + 50, 80}, {-40, kH - 10, 30, kH + 40}}},
  };
  return steps;
}

// What the screen shows after the steps up to and including `last`, given what each step paints
// into the image and presents.
class PresentScript {
 public:
  PresentScript()
      : Image(static_cast<std::size_t>(PresentedWindow::kWidth) * PresentedWindow::kHeight, 0),
        Expected(Image.size(), 0) {}

  // Paints the step into the image and returns the rectangles to present; the expected screen
  // takes the image's pixels where they are presented.
  const std::vector<RECT>& Next(const PresentStep& step) {
    ++Seed;
    for (const RECT& r : step.Painted) PresentedWindow::Paint(Image, r, Seed);
    const RECT whole{0, 0, PresentedWindow::kWidth, PresentedWindow::kHeight};
    for (const RECT& presented : step.Presented) {
      RECT r;
      if (!IntersectRect(&r, &presented, &whole)) continue;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          Expected[y * PresentedWindow::kWidth + x] = Image[y * PresentedWindow::kWidth + x];
    }
    return step.Presented;
  }

  std::vector<std::uint32_t> Image;
  std::vector<std::uint32_t> Expected;

 private:
  std::uint32_t Seed = 0;
};

// The present tests' servers: the usual one (on this machine, offering MIT-SHM) taking TCP
// connections too, and one that offers no MIT-SHM.
const XvfbSettings kUsualServer{2 * PresentedWindow::kWidth + 100,
                                PresentedWindow::kHeight + 100,
                                96,
                                WindowManager::kNone,
                                {"-listen", "tcp"}};
const XvfbSettings kServerWithoutSharedMemory{2 * PresentedWindow::kWidth + 100,
                                              PresentedWindow::kHeight + 100,
                                              96,
                                              WindowManager::kNone,
                                              {"-extension", "MIT-SHM"}};

// The backend's presents along each path: every presented rectangle reaches the screen, and
// nothing else of the image does.
class X11PresentTest : public ::testing::TestWithParam<PresentPath> {
 protected:
  static void TearDownTestSuite() {
    SharedXvfb::End(kUsualServer);
    SharedXvfb::End(kServerWithoutSharedMemory);
  }

  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
    XvfbServer* server =
        SharedXvfb::Get(GetParam() == PresentPath::kNoExtension ? kServerWithoutSharedMemory : kUsualServer);
    ASSERT_NE(server, nullptr) << "Xvfb did not start";
    // The server's display number over TCP on this machine's loopback.
    const std::string name =
        GetParam() == PresentPath::kOverTcp ? "127.0.0.1" + server->Name() : server->Name();
    Backend = platform::OpenX11Display(name.c_str(), GetParam() != PresentPath::kRequests);
    ASSERT_NE(Backend, nullptr) << "cannot open " << name;
    Probe = XOpenDisplay(server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    ASSERT_TRUE(Window.Open(*Backend, Probe, 0));
  }
  void TearDown() override {
    Backend.reset();
    if (Probe) XCloseDisplay(Probe);
  }

  std::unique_ptr<platform::DisplayBackend> Backend;
  Display* Probe = nullptr;
  PresentedWindow Window;
};

TEST_P(X11PresentTest, PixelsGoThroughSharedMemoryOnlyWhereAskedAndOffered) {
  EXPECT_EQ(platform::PresentsThroughSharedMemory(*Backend), GetParam() == PresentPath::kSharedMemory);
}

TEST_P(X11PresentTest, EachPresentedRectangleReachesTheScreenAndNothingElse) {
  PresentScript script;
  for (const PresentStep& step : PresentSteps()) {
    SCOPED_TRACE(step.What);
    Window.Present(script.Image, script.Next(step));
    POINT where{};
    EXPECT_EQ(Window.MismatchesOnceDrawn(script.Expected, &where), 0)
        << "first at " << where.x << "," << where.y;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, X11PresentTest,
                         ::testing::Values(PresentPath::kSharedMemory, PresentPath::kRequests,
                                           PresentPath::kNoExtension, PresentPath::kOverTcp),
                         [](const ::testing::TestParamInfo<PresentPath>& info) {
                           return PathName(info.param);
                         });

// One backend through shared memory and one through the requests, side by side on one server:
// after every present both windows show the same pixels.
TEST(X11PresentPaths, SharedMemoryAndRequestsShowTheSamePixels) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer* server = SharedXvfb::Get(kUsualServer);
  ASSERT_NE(server, nullptr) << "Xvfb did not start";
  std::unique_ptr<platform::DisplayBackend> shared = platform::OpenX11Display(server->Name().c_str(), true);
  std::unique_ptr<platform::DisplayBackend> requests =
      platform::OpenX11Display(server->Name().c_str(), false);
  ASSERT_TRUE(shared && requests);
  ASSERT_TRUE(platform::PresentsThroughSharedMemory(*shared));
  ASSERT_FALSE(platform::PresentsThroughSharedMemory(*requests));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);
  PresentedWindow sharedWindow, requestsWindow;
  ASSERT_TRUE(sharedWindow.Open(*shared, probe, 0));
  ASSERT_TRUE(requestsWindow.Open(*requests, probe, PresentedWindow::kWidth + 50));
  PresentScript script;
  for (const PresentStep& step : PresentSteps()) {
    SCOPED_TRACE(step.What);
    const std::vector<RECT>& rects = script.Next(step);
    sharedWindow.Present(script.Image, rects);
    requestsWindow.Present(script.Image, rects);
    ASSERT_EQ(sharedWindow.MismatchesOnceDrawn(script.Expected), 0);
    ASSERT_EQ(requestsWindow.MismatchesOnceDrawn(script.Expected), 0);
    EXPECT_TRUE(sharedWindow.Screen() == requestsWindow.Screen());
  }
  shared.reset();
  requests.reset();
  XCloseDisplay(probe);
  SharedXvfb::End(kUsualServer);
}

TEST_F(X11DisplayTest, WakeEndsAWait) {
  Backend->Wake();
  auto start = std::chrono::steady_clock::now();
  Backend->WaitForEvents(30000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A server that dies: the backend reports the loss once, as an event, and from then on answers
// every call without a request to the server, so that Xlib does not end the process.
TEST(X11DisplayLoss, AServerThatDiesIsReportedOnceAndEveryLaterCallReturnsQuietly) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer server;
  ASSERT_TRUE(server.Start());
  std::unique_ptr<platform::DisplayBackend> backend = platform::OpenX11Display(server.Name().c_str());
  ASSERT_NE(backend, nullptr);
  const platform::NativeWindowId id =
      backend->CreateWindow(RECT{10, 10, 50, 50}, L"lost", 0, false, platform::NativeWindowKind::kNormal);
  backend->ShowWindow(id, true);
  server.Kill();
  int losses = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (losses == 0 && std::chrono::steady_clock::now() < until) {
    backend->WaitForEvents(100);
    InputEvent ev;
    while (backend->NextEvent(&ev)) losses += ev.Type == InputEvent::Kind::kDisplayLost;
  }
  ASSERT_EQ(losses, 1);
  std::vector<std::uint32_t> pixels(40 * 40, 0xFF00FF00u);
  backend->Present(id, platform::ImageView{pixels.data(), 40, 40, 160}, {RECT{0, 0, 40, 40}});
  backend->SetTitle(id, L"still here");
  backend->SetWindowRect(id, RECT{20, 20, 60, 60});
  backend->SetPointerGrab(id, true);
  backend->ShowWindow(id, false);
  EXPECT_EQ(
      backend->CreateWindow(RECT{0, 0, 10, 10}, L"after", 0, false, platform::NativeWindowKind::kNormal), 0u)
      << "no window on a server that is gone";
  // A wait still ends by a wake-up, and the loss is not reported again.
  backend->Wake();
  backend->WaitForEvents(-1);
  InputEvent ev;
  EXPECT_FALSE(backend->NextEvent(&ev));
  backend->DestroyWindow(id);
  backend.reset();
}

}  // namespace
