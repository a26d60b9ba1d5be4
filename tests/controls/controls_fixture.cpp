/*
 * Surrounds a control under test with a recording parent window, a virtual clock and pictures held
 * in memory. SetUp puts the clock and the picture source in place before it creates the host, and
 * TearDown destroys the host before it takes them away, so the host does not outlive them.
 * Notifications reach HostWnd::WindowProc, which stores them in Log until Take hands over one kind
 * and clears the rest.
 */
#include "controls_fixture.h"

#include <map>

#include "platform/dc.h"
#include "platform/modal.h"
#include "platform/resource_images.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "test_support/solid_png.h"
#include "test_support/test_seams.h"

namespace controls_test {
namespace {

// COLORREF keeps red in its low byte, while the pictures want alpha on top and blue lowest, so red
// and blue change places: RGB(250, 160, 20) becomes 0xFFFAA014.
std::uint32_t Argb(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

platform::ImageData Solid(int w, int h, COLORREF c) {
  return platform::ImageData{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, Argb(c))};
}

// Three 10 x 10 frames, stacked or side by side.
platform::ImageData Frames(bool vertical) {
  platform::ImageData image = vertical ? Solid(10, 30, 0) : Solid(30, 10, 0);
  // Dividing the coordinate by 10 picks the frame: rows 0 to 9 give index 0, row 29 gives index 2.
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.Pixels[static_cast<size_t>(y) * image.Width + x] = Argb(kFrameColours[(vertical ? y : x) / 10]);
  return image;
}

const std::map<int, platform::ImageData>& Bitmaps() {
  // Static, so the pointers the image source hands out stay valid from one test to the next.
  static const std::map<int, platform::ImageData> pictures{
      {kVerticalStart, Solid(40, 96, kStartColour)},
      {kVerticalEnd, Solid(40, 96, kEndColour)},
      {kVerticalThumb, Solid(36, 14, kThumbColour)},
      {kThreeFrames, Frames(true)},
      {kThreeFramesWide, Frames(false)},
      {kHorizontalStart, Solid(60, 20, kStartColour)},
      {kHorizontalEnd, Solid(60, 20, kEndColour)},
      {kHorizontalThumb, Solid(8, 16, kThumbColour)},
  };
  return pictures;
}

}  // namespace

LRESULT HostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the base class acts, so the log keeps the order of arrival even if handling one
  // message sends another.
  if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_COMMAND)
    Log.push_back(
        Message{message, LOWORD(wParam), static_cast<int>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)});
  return CWnd::WindowProc(message, wParam, lParam);
}

void ControlsTest::SetUp() {
  platform::SetClock(&Clock);
  Clock.SetAutoAdvance(true);
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  platform::SetResourceImageSource(platform::ResourceImageSource{
      [](int id) -> const platform::ImageData* {
        auto it = Bitmaps().find(id);
        return it == Bitmaps().end() ? nullptr : &it->second;
      },
      [](int id) -> const std::vector<std::uint8_t>* {
        static const std::vector<std::uint8_t> arrow = platform::test::SolidPng(22, 16, Argb(kArrowColour));
        return id == kArrowPng ? &arrow : nullptr;
      },
      [](int) -> const platform::ImageData* { return nullptr; }});
  platform::WindowClassInfo info;
  info.Name = L"ControlsTestHost";
  info.Background = RGB(45, 45, 48);
  platform::RegisterWindowClass(info);
  ASSERT_TRUE(Host.CreateEx(0, L"ControlsTestHost", L"host", WS_POPUP | WS_VISIBLE, RECT{100, 100, 600, 400},
                            nullptr, 0));
  SetActiveWindow(Host.m_hWnd);
  Pump();
}

void ControlsTest::TearDown() {
  Host.DestroyWindow();
  Pump();
  platform::SetResourceImageSource(platform::ResourceImageSource{});
  platform::SetClock(nullptr);
}

void ControlsTest::Pump() {
  platform::PumpPending();
}

std::vector<Message> ControlsTest::Take(UINT message) {
  std::vector<Message> out;
  for (const Message& m : Host.Log)
    if (m.MessageId == message) out.push_back(m);
  Host.Log.clear();
  return out;
}

RECT ControlsTest::RectInParent(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // The RECT is passed as its two corner points; nullptr as the source window means screen
  // coordinates.
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace controls_test
