// The private X server of the tests and benchmarks.
#include "xvfb_server.h"

#include "test_patience.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

bool AcceptsConnections(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

// A program that dies without stopping its server takes the server with it: a crashed test's
// server would otherwise hold the test runner's output open, and the runner would wait for it.
TEST(XvfbServer, EndsWithAProgramThatDiesWithoutStoppingIt) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(names[0]);
    // Never stopped: the program ends as a crashed one does, without its destructors.
    auto* server = new XvfbServer;
    if (!server->Start()) _exit(1);
    const std::string line = server->Name() + "\n";
    _exit(write(names[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
  }
  close(names[1]);
  std::string name;
  char c;
  while (read(names[0], &c, 1) == 1 && c != '\n') name += c;
  close(names[0]);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  ASSERT_FALSE(name.empty()) << "the server did not start";

  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (AcceptsConnections(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(AcceptsConnections(name)) << "the server on " << name << " outlived its program";
}

namespace {

int RedirectError = Success;

int NoteError(Display*, XErrorEvent* error) {
  RedirectError = error->error_code;
  return 0;
}

// True when another client holds the root's SubstructureRedirect: the one thing a window manager
// must hold, and only one client can.
bool ScreenHasAManager(Display* display) {
  RedirectError = Success;
  XErrorHandler previous = XSetErrorHandler(NoteError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  XSelectInput(display, DefaultRootWindow(display), NoEventMask);
  XSync(display, False);
  XSetErrorHandler(previous);
  return RedirectError == BadAccess;
}

class XvfbWindowManager : public testing::TestWithParam<WindowManager> {};

}  // namespace

// When Start returns, the manager has taken the screen: no other client can, and a window mapped
// at once is framed by it (reparented away from the root) under a manager, left on the root with
// none.
TEST_P(XvfbWindowManager, HasTakenTheScreenWhenStartReturns) {
  if (!XvfbServer::Available() || !XvfbServer::Available(GetParam()))
    GTEST_SKIP() << "Xvfb or " << WindowManagerName(GetParam()) << " is not available";
  XvfbServer server;
  ASSERT_TRUE(server.Start(XvfbSettings{640, 480, 96, GetParam(), {}}));
  Display* display = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(display, nullptr);
  const bool managed = GetParam() != WindowManager::kNone;
  EXPECT_EQ(ScreenHasAManager(display), managed);

  const ::Window root = DefaultRootWindow(display);
  const ::Window window = XCreateSimpleWindow(display, root, 10, 20, 100, 80, 0, 0, 0);
  // A place of its own, as the layer's windows say: twm would otherwise wait for a click to
  // place it.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  XSetWMNormalHints(display, window, &hints);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XFlush(display);
  // Mapped either way; framed first under a manager.
  bool reparented = false, mapped = false;
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (!mapped && std::chrono::steady_clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == ReparentNotify && e.xreparent.parent != root) reparented = true;
      if (e.type == MapNotify) mapped = true;
    }
    if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(mapped);
  EXPECT_EQ(reparented, managed);
  XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(EachManager, XvfbWindowManager,
                         testing::Values(WindowManager::kNone, WindowManager::kTwm, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return std::string(WindowManagerName(info.param));
                         });
