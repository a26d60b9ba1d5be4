// A private Xvfb server for one test program: started on a display number it picks
// itself, with a window manager of its own when asked, stopped with the fixture.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// The window manager a test's server runs: none (a bare server, where nothing frames, moves or
// iconifies a window), twm (frames every window with a title bar, whatever the window asks) or
// openbox (honours the no-decoration hint and places windows by its own rule).
enum class WindowManager { kNone, kTwm, kOpenbox };

// The manager's program name, which also names the tests run under it ("none" for none).
inline const char* WindowManagerName(WindowManager manager) {
  switch (manager) {
    case WindowManager::kTwm:
      return "twm";
    case WindowManager::kOpenbox:
      return "openbox";
    case WindowManager::kNone:
      break;
  }
  return "none";
}

// What a test's server is: its screen, DPI, window manager and further server options (such as
// "-listen", "tcp" to take connections over TCP too, or "-extension", "MIT-SHM" to offer no shared
// memory).
struct XvfbSettings {
  XvfbSettings(int width = 800, int height = 600, int dpi = 96, WindowManager manager = WindowManager::kNone,
               std::vector<std::string> options = {})
      : Width(width), Height(height), Dpi(dpi), Manager(manager), Options(std::move(options)) {}

  int Width;
  int Height;
  int Dpi;
  WindowManager Manager;
  std::vector<std::string> Options;

  bool operator<(const XvfbSettings& other) const {
    return std::tie(Width, Height, Dpi, Manager, Options) <
           std::tie(other.Width, other.Height, other.Dpi, other.Manager, other.Options);
  }
};

class XvfbServer {
 public:
  // True when an Xvfb program is on the PATH.
  static bool Available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }
  // True when the window manager's program is on the PATH (always for none).
  static bool Available(WindowManager manager) {
    if (manager == WindowManager::kNone) return true;
    return std::system(
               ("command -v " + std::string(WindowManagerName(manager)) + " >/dev/null 2>&1").c_str()) == 0;
  }

  // Starts Xvfb and waits until it accepts connections steadily, then starts the window manager
  // and waits until it has taken the screen; false when either did not happen within the wait.
  bool Start(const XvfbSettings& settings) {
    const std::string screen = std::to_string(settings.Width) + "x" + std::to_string(settings.Height) + "x24";
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args{
        "Xvfb",     "-displayfd", std::to_string(fds[1]),      "-screen", "0", screen, "-nolisten", "tcp",
        "-noreset", "-dpi",       std::to_string(settings.Dpi)};
    args.insert(args.end(), settings.Options.begin(), settings.Options.end());
    Pid = Spawn(args, {}, fds[0]);
    close(fds[1]);
    if (Pid < 0) {
      close(fds[0]);
      return false;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    DisplayName = ":" + number;
    // Ready once a few connections in a row succeed. -noreset keeps the server from
    // resetting (and refusing connections meanwhile) each time its last client leaves.
    int inARow = 0;
    for (int i = 0; i < 200 && inARow < 3; ++i) {
      if (Display* d = XOpenDisplay(DisplayName.c_str())) {
        XCloseDisplay(d);
        ++inARow;
      } else {
        inARow = 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (inARow < 3) return false;
    return settings.Manager == WindowManager::kNone || StartWindowManager(settings.Manager);
  }

  // The same with a screen of width x height at dpi, no window manager and the server options.
  bool Start(int width = 800, int height = 600, int dpi = 96, const std::vector<std::string>& options = {}) {
    return Start(XvfbSettings{width, height, dpi, WindowManager::kNone, options});
  }

  ~XvfbServer() {
    // The manager first: it would otherwise see its server go and complain.
    for (pid_t pid : {ManagerPid, Pid}) {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }

  // Ends the server at once, as a server that dies does: its clients' connections end.
  void Kill() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }

  const std::string& Name() const { return DisplayName; }

 private:
  // Runs args[0] with args, the environment plus `display` as DISPLAY when given, its output
  // thrown away; `closeInChild` is a descriptor of the parent's that the child must not hold.
  static pid_t Spawn(std::vector<std::string> args, const std::string& display, int closeInChild) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      // The program ends with the one that started it, even one that dies without stopping it
      // (a crash, an abort): left running, it would hold the test runner's output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      if (closeInChild >= 0) close(closeInChild);
      if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
          dup2(quiet, STDOUT_FILENO);
          dup2(quiet, STDERR_FILENO);
          close(quiet);
        }
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  // Starts the window manager and waits until it manages windows: first until some client
  // selects SubstructureRedirect on the root (what makes a window manager, seen in the root's masks
  // of all clients without taking it from the manager), then until a window of ours that asks to be
  // mapped is mapped. Openbox drops the map requests that come while it sets itself up, so the
  // request is made again each time a while passes without the map.
  bool StartWindowManager(WindowManager manager) {
    std::vector<std::string> args{WindowManagerName(manager)};
    if (manager == WindowManager::kOpenbox) args.push_back("--sm-disable");
    ManagerPid = Spawn(args, DisplayName, -1);
    if (ManagerPid < 0) return false;
    Display* probe = XOpenDisplay(DisplayName.c_str());
    if (probe == nullptr) return false;
    const ::Window root = DefaultRootWindow(probe);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto running = [&] {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (waitpid(ManagerPid, nullptr, WNOHANG) != ManagerPid) return true;
      ManagerPid = -1;  // it ended: not installed, or it found the screen taken
      return false;
    };
    bool redirected = false;
    while (!redirected && running()) {
      XWindowAttributes attributes;
      redirected = XGetWindowAttributes(probe, root, &attributes) &&
                   (attributes.all_event_masks & SubstructureRedirectMask) != 0;
      if (!redirected) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool mapped = false;
    if (redirected) {
      const ::Window window = XCreateSimpleWindow(probe, root, 0, 0, 10, 10, 0, 0, 0);
      // A place of its own: twm would otherwise wait for a click to place it.
      XSizeHints hints{};
      hints.flags = USPosition | USSize;
      hints.width = hints.height = 10;
      XSetWMNormalHints(probe, window, &hints);
      XSelectInput(probe, window, StructureNotifyMask);
      auto asked = std::chrono::steady_clock::time_point{};
      while (!mapped && running()) {
        if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(250)) {
          XMapWindow(probe, window);
          XFlush(probe);
          asked = std::chrono::steady_clock::now();
        }
        XEvent e;
        while (!mapped && XCheckTypedWindowEvent(probe, window, MapNotify, &e)) mapped = true;
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      XDestroyWindow(probe, window);
    }
    XCloseDisplay(probe);
    return mapped;
  }

  pid_t Pid = -1;
  pid_t ManagerPid = -1;
  std::string DisplayName;
};
