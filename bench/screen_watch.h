// An X client of the benchmark's own on the program's X server: it makes input through the
// XTest extension, as a person at the screen would, and sees through the DAMAGE extension (on
// the root window) when and where the program's pixels reach the screen. Every time is taken
// on this side, when the client sends a request or reads an event.
#pragma once

#include "platform/windef.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScreenWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects; false (with the reason) when the server lacks XTest or DAMAGE.
  bool Open(const std::string& display, std::string& error);
  ScreenWatch();
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Input through the server; each returns the time the request left.
  Clock::time_point MoveTo(POINT screen);
  Clock::time_point Button(bool down);
  Clock::time_point Key(const char* keysymName);

  // A window of the watcher's own over `area` that draws nothing; uncovering it exposes what lay
  // under it, as a window moved off the program's does.
  void Cover(const RECT& area);
  Clock::time_point Uncover();

  // Waits up to `limit` until the changes since `since` cover `area` (screen pixels): the time of
  // the change that completed it, or nothing.
  std::optional<Clock::time_point> WaitCovered(const RECT& area, Clock::time_point since,
                                               Clock::duration limit);
  // Waits up to `limit` for the first change after `since`.
  std::optional<Clock::time_point> WaitChange(Clock::time_point since, Clock::duration limit);
  // Waits until nothing changed for `quiet` (changes inside the ignored areas do not count), up
  // to `limit`: the time of the last change after `since`, or nothing when there was none.
  std::optional<Clock::time_point> WaitQuiet(Clock::time_point since, Clock::duration quiet,
                                             Clock::duration limit);
  // Waits up to `limit` for a window of the program to be mapped after `since`: its screen
  // rectangle; or unmapped.
  std::optional<RECT> WaitMapped(Clock::time_point since, Clock::duration limit);
  bool WaitUnmapped(Clock::time_point since, Clock::duration limit);

  struct Change {
    RECT Area;
    Clock::time_point At;
  };
  // The changes seen in the next `span`, with nothing done meanwhile.
  std::vector<Change> Record(Clock::duration span);
  // Changes inside these areas count for no wait but WaitCovered: the screen's own idle repaints.
  void Ignore(std::vector<RECT> areas);

 private:
  struct Connection;
  // Reads the events that arrive until `until` (or at once, when `until` has passed).
  void ReadUntil(Clock::time_point until);
  bool Ignored(const RECT& area) const;

  std::unique_ptr<Connection> X;
  std::vector<Change> Changes;
  // The screen rectangles of the top-level windows, by window id.
  std::map<unsigned long, RECT> Places;
  std::vector<Change> Mapped;
  std::vector<Clock::time_point> Unmapped;
  std::vector<RECT> IgnoredAreas;
};
