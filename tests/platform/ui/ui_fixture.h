// A host window for control tests: a top-level window whose class procedure records what
// its controls send it, on a virtual clock, with the test thread as the UI thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "message_log.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/modal.h"
#include "platform/paint.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"

namespace ui_test {

using platform_test::MessagesAre;

// One message the host received from a control.
struct Event {
  UINT Message = 0;
  UINT Code = 0;  // WM_COMMAND: notification; WM_xSCROLL: scroll code; WM_DRAWITEM: item state
  int Id = 0;
  int Pos = 0;  // WM_xSCROLL: the position in wParam; WM_DRAWITEM: itemID
  HWND From = nullptr;
};

// A window's pixels (window rectangle), read once, with what the control tests look for in them.
struct WindowPixels : platform::test::WindowSnapshot {
  using WindowSnapshot::WindowSnapshot;
  // The pixels of r (window coordinates, clipped to the window) that have the colour.
  int Count(const RECT& r, COLORREF colour) const;
  // The lightest and the darkest colour in r (by the sum of the channels): the ink of
  // anti-aliased text on a dark or a light ground.
  COLORREF Lightest(const RECT& r) const;
  COLORREF Darkest(const RECT& r) const;
  // The bounding box of the pixels of r that differ from `ground` (empty: none).
  RECT InkBounds(const RECT& r, COLORREF ground) const;
  // The bounding box of the pixels of r that have the colour (empty: none).
  RECT Bounds(const RECT& r, COLORREF colour) const;
};

class HostProc : public platform::ClassProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A control made on the host at (x, y, w, h).
  HWND Make(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y, int w, int h);
  // Runs everything that is ready.
  static void Pump();
  static void ClickAt(HWND hwnd, int x, int y);
  static void Press(UINT vk, wchar_t ch = 0);
  // The events recorded since the last call (and forgets them).
  static std::vector<Event> TakeEvents();
  // The events of one message.
  static std::vector<Event> Only(const std::vector<Event>& events, UINT message);
  // Runs act on the UI thread inside the loop of the next modal window that opens (each
  // one that opens until the test ends).
  void WhenBoxOpens(std::function<void(HWND)> act);
  static void ClickButton(HWND box, int id);
  // Writes a PNG of the window under the build's snapshots folder; the path.
  static std::string Snapshot(HWND hwnd, const std::string& name);

 public:
  static std::vector<Event>& Log();
  // Called by the host for every message before it is logged (may answer it).
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& HostHook();

 protected:
  platform::VirtualClock Clock{1000};
  HWND Host = nullptr;
  int Observer = 0;
};

}  // namespace ui_test
