// The program itself (app/veltra) on a private X server against the simulated device: its main
// window names itself to the desktop, and when the X server dies the program ends as an X client
// does, through its own closing path, which closes the device's connection between frames.
#include "command_output.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "program_process.h"
#include "test_patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Xlib last: its macros would clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x_errors_ignored.h"
#include "xvfb_server.h"

namespace {

// A 32-bit property of one item (0 when the window has none).
unsigned long Cardinal(Display* probe, Window w, const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long items, rest;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  if (XGetWindowProperty(probe, w, XInternAtom(probe, name, False), 0, 1, False, type, &actual, &format,
                         &items, &rest, &data) == Success &&
      data && items == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

// The shown top-level window of the process that says it is a main window (0: none yet).
Window ShownMainWindowOf(Display* probe, pid_t pid) {
  const Atom normal = XInternAtom(probe, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (Cardinal(probe, children[i], "_NET_WM_PID", XA_CARDINAL) == static_cast<unsigned long>(pid) &&
        Cardinal(probe, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM) == normal &&
        XGetWindowAttributes(probe, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// Waits, for as long as the shared patience allows, until done() holds.
template <typename Done>
bool WaitUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class ProgramXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available() || std::system("command -v xprop >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb or xprop is not available";
    ASSERT_TRUE(Server.Start(1920, 1200, 96));
    std::string error;
    ASSERT_TRUE(Device.Start(error)) << error;
  }

  // The program started on the server against the device, once its main window is shown (the
  // device has identified itself and the start-up dialog has closed).
  Window StartProgram(Program& program) {
    Display* probe = XOpenDisplay(Server.Name().c_str());
    EXPECT_NE(probe, nullptr);
    if (!probe) return 0;
    Window main = 0;
    // The start-up dialog's window may go between the probe's listing and its questions.
    const XErrorsIgnored goneWindows;
    EXPECT_TRUE(WaitUntil([&] {
      return !program.Running() || (main = ShownMainWindowOf(probe, program.Id()));
    })) << "the main window is shown";
    // The probe goes before the server may: a client whose server dies is ended by Xlib.
    XCloseDisplay(probe);
    EXPECT_TRUE(program.Running()) << program.Errors();
    return main;
  }

  std::vector<std::string> Arguments() const {
    return {"--device-address", "127.0.0.1:" + std::to_string(Device.Port())};
  }

  XvfbServer Server;
  dspsim::Simulator Simulator{dspsim::FactoryState("VD2-DSP12", "V1.00")};
  dspsim::TcpServer Device{Simulator, {.Port = 0}};
};

TEST_F(ProgramXvfb, TheMainWindowNamesItselfToTheDesktop) {
  Program program(Arguments(), Server.Name());
  const Window main = StartProgram(program);
  ASSERT_NE(main, 0u);
  const std::string properties =
      CommandOutput("DISPLAY=" + Server.Name() + " xprop -id " + std::to_string(main) +
                    " WM_NAME _NET_WM_NAME WM_CLASS _NET_WM_WINDOW_TYPE WM_CLIENT_MACHINE");
  EXPECT_NE(properties.find("WM_NAME(STRING) = \"Veltra DSP tuner\""), std::string::npos) << properties;
  EXPECT_NE(properties.find("_NET_WM_NAME(UTF8_STRING) = \"Veltra DSP tuner\""), std::string::npos)
      << properties;
  EXPECT_NE(properties.find("WM_CLASS(STRING) = \"veltra\", \"Veltra\""), std::string::npos) << properties;
  EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos)
      << properties;
  EXPECT_NE(properties.find("WM_CLIENT_MACHINE(STRING) = \""), std::string::npos) << properties;
}

TEST_F(ProgramXvfb, WhenTheXServerDiesTheProgramClosesItsDeviceLinkInOrderAndEnds) {
  Program program(Arguments(), Server.Name());
  ASSERT_NE(StartProgram(program), 0u);
  ASSERT_TRUE(Device.Connected());
  // The link is busy with the device meanwhile: the main window polls it.
  const auto framesBefore = Simulator.Counters().FramesIn;
  ASSERT_TRUE(WaitUntil([&] { return Simulator.Counters().FramesIn > framesBefore; }));
  Server.Kill();
  EXPECT_EQ(program.Wait(TestPatience()), 0) << "the program's own end, not Xlib's exit or a signal\n"
                                             << program.Errors();
  EXPECT_TRUE(WaitUntil([&] { return !Device.Connected(); })) << "the device sees the connection close";
  EXPECT_EQ(Simulator.Counters().ProtocolErrors, 0u) << "no frame was left half sent";
}

}  // namespace
