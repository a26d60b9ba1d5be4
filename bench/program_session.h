// The program's main window on a UI thread of the benchmark, against a simulated twelve-output
// device over TCP, started as the program starts: start-up dialog, first connection, the read of
// the device's parameters. The display (SetDisplay) is the caller's.
#pragma once

#include "platform/windef.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class ProgramSession {
 public:
  using Clock = std::chrono::steady_clock;

  ProgramSession();
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Opens the window and waits until the first read is complete and the window is the top one;
  // false with the reason when it is not within a minute.
  bool Start(std::string& error);
  // Closes the window and waits until its loop has ended.
  void Stop();
  bool Running() const;

  HWND Window() const;
  // The screen rectangle of one of the main window's controls.
  RECT ControlOnScreen(int id) const;
  // Runs fn on the UI thread, inside the window's loop.
  void OnUiThread(const std::function<void()>& fn) const;
  // The CPU time the UI thread has taken so far.
  std::chrono::nanoseconds UiCpu() const;

  // When the device answered the program's first poll, and when the program then asked for the
  // parameters, as the device saw them.
  Clock::time_point Identified() const;
  Clock::time_point ReadRequested() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> P;
};

// The resident memory of this process in bytes.
long ResidentBytes();
