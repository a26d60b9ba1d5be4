// A private Xvfb server for one test program: started on a display number it picks
// itself, stopped with the fixture.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

class XvfbServer {
 public:
  // True when an Xvfb program is on the PATH.
  static bool Available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

  // Starts Xvfb and waits (up to 20 s) until it accepts connections steadily; the screen is
  // 800 x 600 at 96 DPI unless a size and DPI are given. `options` go to the server after its
  // own (such as "-listen", "tcp" to take connections over TCP too, or "-extension", "MIT-SHM"
  // to offer no shared memory).
  bool Start(int width = 800, int height = 600, int dpi = 96, const std::vector<std::string>& options = {}) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args{
        "Xvfb",     "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
        "-noreset", "-dpi",       std::to_string(dpi)};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    Pid = fork();
    if (Pid == 0) {
      // The server ends with the program that started it, even one that dies without stopping it
      // (a crash, an abort): left running, it would hold the test runner's output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      close(fds[0]);
      execvp("Xvfb", argv.data());
      _exit(127);
    }
    close(fds[1]);
    if (Pid < 0) return false;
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
    return inARow >= 3;
  }

  ~XvfbServer() {
    if (Pid > 0) {
      kill(Pid, SIGTERM);
      waitpid(Pid, nullptr, 0);
    }
  }

  const std::string& Name() const { return DisplayName; }

 private:
  pid_t Pid = -1;
  std::string DisplayName;
};
