// Runs one xdotool command line against a test's X server on a thread of its own, so the UI
// thread can go on with its loop while xdotool clicks, types and drags in its windows.
#pragma once

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

class XdoTool {
 public:
  XdoTool(const std::string& display, const std::string& commands) {
    Thread = std::thread([display, commands, this] {
      ExitStatus = std::system(("DISPLAY=" + display + " xdotool " + commands).c_str());
      Finished = true;
    });
  }
  ~XdoTool() { Thread.join(); }
  XdoTool(const XdoTool&) = delete;
  XdoTool& operator=(const XdoTool&) = delete;

  bool Done() const { return Finished; }
  // std::system's result: 0 when xdotool did everything it was asked. (X11 headers define
  // Status as a macro, hence the name.)
  int ExitCode() const { return ExitStatus; }

 private:
  std::atomic<bool> Finished{false};
  std::atomic<int> ExitStatus{-1};
  std::thread Thread;
};
