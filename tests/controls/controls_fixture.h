// A host window for the custom controls: a top-level CWnd that reflects owner drawing to
// its controls and records what they send, pictures of known colours as the resources,
// a virtual clock; what a control shows is read through one WindowSnapshot per look.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/wnd.h"
#include "test_support/window_snapshot.h"

namespace controls_test {

using platform::test::WindowSnapshot;

// Test pictures: solid colours, so a pixel tells which picture it came from.
constexpr COLORREF kStartColour = RGB(200, 40, 40);
constexpr COLORREF kEndColour = RGB(40, 40, 200);
constexpr COLORREF kThumbColour = RGB(40, 200, 40);
constexpr COLORREF kArrowColour = RGB(250, 160, 20);
constexpr COLORREF kFrameColours[3] = {RGB(10, 10, 10), RGB(120, 120, 120), RGB(240, 240, 240)};

enum PictureId : UINT {
  kVerticalStart = 9101,    // 40 x 96
  kVerticalEnd = 9102,      // 40 x 96
  kVerticalThumb = 9103,    // 36 x 14
  kThreeFrames = 9104,      // 10 x 30: three 10 x 10 frames stacked, kFrameColours
  kThreeFramesWide = 9105,  // 30 x 10: three 10 x 10 frames side by side
  kHorizontalStart = 9111,  // 60 x 20
  kHorizontalEnd = 9112,    // 60 x 20
  kHorizontalThumb = 9113,  // 8 x 16
  kArrowPng = 9201,         // 22 x 16 "PNG" resource
};

struct Message {
  UINT MessageId;  // WM_VSCROLL, WM_COMMAND ...
  UINT Code;       // low word of wParam
  int Pos;         // high word of wParam
  HWND From;       // lParam
  bool operator==(const Message&) const = default;
};

class HostWnd : public CWnd {
 public:
  std::vector<Message> Log;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void Pump();
  // The messages of one kind recorded since the last call (all are then forgotten).
  std::vector<Message> Take(UINT message);
  // A window's rectangle in its parent's client coordinates.
  static RECT RectInParent(HWND hwnd);

  platform::VirtualClock Clock{1000};
  HostWnd Host;
};

}  // namespace controls_test
