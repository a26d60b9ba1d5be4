// The X11 backend under a private Xvfb server: windows show their backing image, and
// input made through the X server (XTest) arrives as the layer's events.
#include "platform/x11_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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

// Shares one X server among its tests and gives each test a fresh backend and a second connection,
// the probe. The probe acts as the user and the eye: it makes input through XTest and reads the
// pixels, so the backend is tested only through the server.
class X11DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Leaves server_ null, which SetUp turns into a skip of each test. A server that fails to
    // start ends the same way.
    if (!XvfbServer::Available()) return;
    server_ = new XvfbServer;
    if (!server_->Start()) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "Xvfb is not available";
    display_ = platform::OpenX11Display(server_->name().c_str());
    ASSERT_NE(display_, nullptr);
    probe_ = XOpenDisplay(server_->name().c_str());
    ASSERT_NE(probe_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when there may be no probe to close.
    if (probe_) XCloseDisplay(probe_);
  }

  // Waits (generously) for an event that matches; other events are dropped.
  bool WaitFor(const std::function<bool(const InputEvent&)>& match, InputEvent* found = nullptr) {
    // Takes events in order up to the first match and leaves the later ones queued. So a test has
    // to ask for a press before its release; asking for the release first would drop the press.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      display_->WaitForEvents(100);
      InputEvent ev;
      // Empties the queue before waiting again, since one wait can bring in several events.
      while (display_->NextEvent(&ev)) {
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
    pixels_.assign(40 * 30, 0);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) pixels_[y * 40 + x] = x < 20 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    platform::NativeWindowId id = display_->CreateWindow(RECT{50, 60, 90, 90}, L"测试 window", 0, false);
    display_->ShowWindow(id, true);
    // An X server keeps nothing that is drawn into a window not yet shown, so the image is
    // presented only after the Expose event.
    EXPECT_TRUE(
        WaitFor([&](const InputEvent& e) { return e.type == InputEvent::Type::Expose && e.window == id; }));
    // The row length is given in bytes, four for each of the 40 pixels.
    display_->Present(id, platform::ImageView{pixels_.data(), 40, 30, 40 * 4}, RECT{0, 0, 40, 30});
    return id;
  }

  void FakeMove(int x, int y) {
    XTestFakeMotionEvent(probe_, 0, x, y, CurrentTime);
    // XSync sends the request and waits until the server has handled it. Without it the event
    // could stay in the probe's output buffer while the test waits for it.
    XSync(probe_, False);
  }
  void FakeButton(unsigned button, bool down) {
    XTestFakeButtonEvent(probe_, button, down ? True : False, CurrentTime);
    XSync(probe_, False);
  }

  static XvfbServer* server_;
  // Destroyed with the fixture object, so after TearDown has closed the probe.
  std::unique_ptr<platform::DisplayBackend> display_;
  Display* probe_ = nullptr;
  std::vector<std::uint32_t> pixels_;
};

XvfbServer* X11DisplayTest::server_ = nullptr;

TEST_F(X11DisplayTest, WindowShowsItsBackingImage) {
  platform::NativeWindowId id = OpenWindow();
  XImage* shot = XGetImage(probe_, static_cast<Window>(id), 0, 0, 40, 30, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int mismatches = 0;
  for (int y = 0; y < 30; ++y) {
    // The mask drops the top byte, which holds alpha in pixels_ but no colour on the screen. Each
    // comparison adds 0 or 1, so the sum is the number of wrong pixels.
    for (int x = 0; x < 40; ++x)
      mismatches += (XGetPixel(shot, x, y) & 0xFFFFFF) != (pixels_[y * 40 + x] & 0xFFFFFF);
  }
  XDestroyImage(shot);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(X11DisplayTest, ClickThroughTheServerArrivesAtItsScreenPoint) {
  platform::NativeWindowId id = OpenWindow();
  // Inside the window, whose own coordinates for it would be 30,10. The checks for 80,70 therefore
  // show that the events carry screen positions.
  FakeMove(80, 70);
  FakeButton(1, true);
  FakeButton(1, false);
  InputEvent down, up;
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::ButtonDown; }, &down));
  EXPECT_EQ(down.window, id);
  EXPECT_EQ(down.button, 1);
  EXPECT_EQ(down.screen.x, 80);
  EXPECT_EQ(down.screen.y, 70);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::ButtonUp; }, &up));
  EXPECT_EQ(up.screen.x, 80);
}

TEST_F(X11DisplayTest, OneWheelNotchIsExactly120) {
  OpenWindow();
  FakeMove(60, 70);
  // X reports the wheel as buttons, 4 for up and 5 for down. Were the release of button 4 to count
  // as a notch as well, the second round would find its 120 instead of -120.
  for (unsigned button : {4u, 5u}) {
    FakeButton(button, true);
    FakeButton(button, false);
    InputEvent wheel;
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::Wheel; }, &wheel));
    EXPECT_EQ(wheel.wheelDelta, button == 4 ? 120 : -120);
  }
}

TEST_F(X11DisplayTest, KeysBecomeVirtualKeysAndCharacters) {
  OpenWindow();
  FakeMove(60, 70);
  struct Key {
    KeySym sym;
    UINT vk;
    wchar_t ch;
  };
  for (Key k :
       {Key{XK_a, 'A', L'a'}, Key{XK_Return, VK_RETURN, L'\r'}, Key{XK_Up, VK_UP, 0}, Key{XK_5, '5', L'5'}}) {
    // XTest takes the keycodes of the server's keyboard map, so the symbol is looked up first;
    // zero means that no key carries it.
    KeyCode code = XKeysymToKeycode(probe_, k.sym);
    ASSERT_NE(code, 0);
    XTestFakeKeyEvent(probe_, code, True, CurrentTime);
    XTestFakeKeyEvent(probe_, code, False, CurrentTime);
    XSync(probe_, False);
    InputEvent down;
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown; }, &down));
    // The virtual key of a letter is its capital even when the character typed is small, and an
    // arrow key has no character at all.
    EXPECT_EQ(down.vk, k.vk);
    EXPECT_EQ(down.ch, k.ch);
    EXPECT_FALSE(down.repeat);
    // Waiting for the release leaves none of this key's events in front of the next key's press.
    ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::KeyUp; }));
  }
}

TEST_F(X11DisplayTest, AHeldKeyRepeatsAsKeyDownsAndEndsWithOneKeyUp) {
  OpenWindow();
  FakeMove(60, 70);
  // Repeat soon and often, so that a short hold gives several repeats.
  ASSERT_TRUE(XkbSetAutoRepeatRate(probe_, XkbUseCoreKbd, 100, 20));
  KeyCode up = XKeysymToKeycode(probe_, XK_Up);
  XTestFakeKeyEvent(probe_, up, True, CurrentTime);
  XSync(probe_, False);
  std::vector<InputEvent> seen;
  auto collect = [&](const InputEvent& e) {
    if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) seen.push_back(e);
    return false;
  };
  // With a delay of 100 ms and a repeat each 20 ms, half a second gives about 20 repeats. The test
  // asks for two, which leaves room for a slow machine.
  const auto holdUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < holdUntil) {
    display_->WaitForEvents(20);
    InputEvent ev;
    while (display_->NextEvent(&ev)) collect(ev);
  }
  XTestFakeKeyEvent(probe_, up, False, CurrentTime);
  XSync(probe_, False);
  // The matcher collects as well, because repeats still on their way when the hold ended arrive
  // here, before the release that ends the wait.
  ASSERT_TRUE(WaitFor([&](const InputEvent& e) {
    collect(e);
    return e.type == InputEvent::Type::KeyUp;
  }));
  ASSERT_GE(seen.size(), 4u) << "a press, at least two repeats and the release";
  EXPECT_EQ(seen.front().type, InputEvent::Type::KeyDown);
  EXPECT_FALSE(seen.front().repeat);
  // Leaves out the first and the last entry, the real press and release. By default X sends a
  // release and a press for each repeat, and such a release would show up in between.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].type, InputEvent::Type::KeyDown) << "no release between the repeats";
    EXPECT_TRUE(seen[i].repeat);
    EXPECT_EQ(seen[i].vk, VK_UP);
  }
  EXPECT_EQ(seen.back().type, InputEvent::Type::KeyUp);
  EXPECT_EQ(seen.back().vk, VK_UP);
  // The server outlives this test, so the fast repeat set above must not stay for the tests after
  // it.
  XkbSetAutoRepeatRate(probe_, XkbUseCoreKbd, 660, 40);
}

TEST_F(X11DisplayTest, AModifierWithALetterTypesItsCharacterAndIsHeld) {
  struct Case {
    KeySym modifier;
    KeySym letter;
    UINT vk;
    wchar_t ch;
    UINT held;
  };
  // Shift changes the character but not the virtual key. Control turns the letter into its control
  // character: C is 67, and 67 - 64 = 3.
  const Case cases[] = {{XK_Shift_L, XK_a, 'A', L'A', MK_SHIFT}, {XK_Control_L, XK_c, 'C', 3, MK_CONTROL}};
  OpenWindow();
  FakeMove(60, 70);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    KeyCode modifier = XKeysymToKeycode(probe_, c.modifier);
    KeyCode letter = XKeysymToKeycode(probe_, c.letter);
    XTestFakeKeyEvent(probe_, modifier, True, CurrentTime);
    XTestFakeKeyEvent(probe_, letter, True, CurrentTime);
    XTestFakeKeyEvent(probe_, letter, False, CurrentTime);
    XTestFakeKeyEvent(probe_, modifier, False, CurrentTime);
    XSync(probe_, False);
    InputEvent down;
    const UINT vk = c.vk;
    // The modifier's own press arrives first, so the match asks for the letter's virtual key and
    // not for just any key press.
    ASSERT_TRUE(WaitFor(
        [vk](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown && e.vk == vk; }, &down));
    EXPECT_EQ(down.ch, c.ch);
    // The modifier was already released before the wait began, so this holds only if keyState is
    // the state at the event and not at the time it is read.
    EXPECT_TRUE(down.keyState & c.held);
  }
}

TEST_F(X11DisplayTest, GrabbedPointerIsSeenOutsideTheWindow) {
  platform::NativeWindowId id = OpenWindow();
  FakeMove(60, 70);
  FakeButton(1, true);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::ButtonDown; }));
  display_->SetPointerGrab(id, true);
  // Far outside the window, which covers 50 to 90 across and 60 to 90 down. The match below asks
  // for x 300, so a late event of the first move is passed over.
  FakeMove(300, 400);
  InputEvent move;
  ASSERT_TRUE(WaitFor(
      [](const InputEvent& e) { return e.type == InputEvent::Type::MouseMove && e.screen.x == 300; }, &move));
  EXPECT_EQ(move.screen.y, 400);
  FakeButton(1, false);
  ASSERT_TRUE(WaitFor([](const InputEvent& e) { return e.type == InputEvent::Type::ButtonUp; }));
  display_->SetPointerGrab(id, false);
}

TEST_F(X11DisplayTest, ScreenAndDpiComeFromTheServer) {
  RECT screen = display_->ScreenRect();
  EXPECT_EQ(screen.right, 800);
  EXPECT_EQ(screen.bottom, 600);
  // X gives the screen's size in whole millimetres, so a DPI worked out from it can be slightly
  // off: 800 pixels on 212 mm make about 95.85.
  EXPECT_NEAR(display_->Dpi(), 96, 1);
}

TEST_F(X11DisplayTest, WakeEndsAWait) {
  // Called before the wait starts, so the wake has to be remembered until then; one that reached
  // only a wait already running would be lost.
  display_->Wake();
  auto start = std::chrono::steady_clock::now();
  display_->WaitForEvents(30000);
  // The limit is below the 30 seconds of the wait, so a wait that ran its full time fails, yet it
  // is long enough for a very slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
