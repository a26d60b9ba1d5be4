// The bitmap sliders in a real window under Xvfb, dragged by xdotool: a level fader
// (vertical) and a mixing-dialog slider (horizontal), each moved by a drag of its thumb
// picture, report their new positions to the window that holds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "controls/newsliderctrl.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "platform/x11_display.h"

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/pump_until.h"
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "../platform/display/xvfb_display.h"

namespace {

// Records the last position each slider reported and whether its drag ended.
class SliderHost : public CWnd {
 public:
  int VerticalPos = -1, HorizontalPos = -1;
  bool VerticalEnded = false, HorizontalEnded = false;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
      const UINT code = LOWORD(wParam);
      auto* slider = reinterpret_cast<CSliderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
      const int pos = slider->GetPos();
      const bool vertical = message == WM_VSCROLL;
      (vertical ? VerticalPos : HorizontalPos) = pos;
      if (code == TB_ENDTRACK) (vertical ? VerticalEnded : HorizontalEnded) = true;
      std::printf("%s slider: %s position %d\n", vertical ? "vertical" : "horizontal",
                  code == TB_THUMBTRACK ? "dragged to"
                  : code == TB_ENDTRACK ? "released at"
                                        : "at",
                  pos);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// "mousemove" steps from (x, y) by (dx, dy) with the button held.
std::string Drag(POINT from, int dx, int dy) {
  std::string s = "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                  " sleep 0.2 mousedown 1 sleep 0.1";
  for (int step = 1; step <= 8; ++step)
    s += " mousemove " + std::to_string(from.x + dx * step / 8) + " " +
         std::to_string(from.y + dy * step / 8) + " sleep 0.05";
  return s + " sleep 0.1 mouseup 1";
}

POINT ScreenCentre(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(SliderXvfb, XdotoolDragsBothSlidersByTheirThumbPictures) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({}, server));
  platform::RegisterStandardControls();
  platform::WindowClassInfo info;
  info.Name = L"SliderXvfbHost";
  info.Background = RGB(45, 45, 48);
  platform::RegisterWindowClass(info);

  SliderHost host;
  ASSERT_TRUE(host.CreateEx(0, L"SliderXvfbHost", L"sliders", WS_POPUP | WS_VISIBLE, RECT{100, 80, 400, 320},
                            nullptr, 0));
  // A level fader of DPI class 0 and a mixing-dialog slider, skinned as the program does.
  CNewSliderCtrl fader, mix;
  ASSERT_TRUE(fader.Create(WS_CHILD | WS_VISIBLE | TBS_VERT | TBS_BOTH | TBS_NOTICKS, RECT{40, 40, 80, 136},
                           &host, 1017));
  fader.SetThumbOffset(2);
  fader.SetSplitAtThumbCentre();
  fader.SetThumbBitmap(169, 36, 14);
  fader.SetChannelBitmaps(197, 196);
  fader.SetRange(0, 60);
  ASSERT_TRUE(mix.Create(WS_CHILD | WS_VISIBLE | TBS_NOTICKS, RECT{140, 60, 200, 80}, &host, 1049));
  mix.SetThumbOffset(2);
  mix.SetSplitAtThumbCentre();
  mix.SetThumbBitmap(312, 8, 16);
  mix.SetChannelBitmaps(313, 311);
  mix.SetRange(0, 60);
  ASSERT_TRUE(PumpUntil([] { return true; }));

  {
    XdoTool drag(server->Name(), Drag(ScreenCentre(fader.GetThumbWnd()->m_hWnd), 0, 40));
    ASSERT_TRUE(PumpUntil([&] { return drag.Done() && host.VerticalEnded; }));
    EXPECT_EQ(drag.ExitCode(), 0);
  }
  EXPECT_GT(host.VerticalPos, 20) << "dragged 40 px down a 96 px fader of 0..60";
  EXPECT_EQ(fader.GetPos(), host.VerticalPos);

  {
    // Grab the horizontal thumb by the right part of its picture.
    RECT thumb;
    GetWindowRect(mix.GetThumbWnd()->m_hWnd, &thumb);
    XdoTool drag(server->Name(), Drag(POINT{thumb.right - 2, (thumb.top + thumb.bottom) / 2}, 24, 0));
    ASSERT_TRUE(PumpUntil([&] { return drag.Done() && host.HorizontalEnded; }));
    EXPECT_EQ(drag.ExitCode(), 0);
  }
  EXPECT_GT(host.HorizontalPos, 20) << "dragged 24 px right along a 60 px slider of 0..60";
  EXPECT_EQ(mix.GetPos(), host.HorizontalPos);

  const std::string shot = std::string(SNAPSHOT_DIR) + "/slider_xvfb.png";
  std::system(("mkdir -p " + std::string(SNAPSHOT_DIR)).c_str());
  platform::SaveWindowPng(host.m_hWnd, shot.c_str());
  host.DestroyWindow();
  platform::SetDisplay(nullptr);
}

}  // namespace
