// The response curve view in the real main window under a private Xvfb server at the DPI of
// VELTRA_XVFB_DPI (96 or 192: classes 0 and 4): it shows a non-flat EQ with both filters over
// an overlaid output, saved as a screenshot taken from the X server, and a band dragged through
// the X server with the button released outside the window ends within range, with the drag
// hook gone.
#include "controls/drag_hook.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "screen_png.h"
#include "xvfb_display.h"
#include "xvfb_test_settings.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace main_window_test {
namespace {

constexpr int kBand1k = 17;

// The selected output CH1 and the overlaid CH2 with EQs of their own and both filters.
void FillModel() {
  auto band = [](int output, int b, int code, double q) {
    Model.BandGains[output][b] = code;
    Model.BandQs[output][b] = q;
  };
  band(0, 4, 90, 1.41);   // 50 Hz +6 dB
  band(0, 12, 195, 2.0);  // 315 Hz -4.5 dB
  band(0, 17, 60, 2.0);   // 1 kHz +9 dB
  band(0, 24, 220, 1.0);  // 5 kHz -7 dB
  band(1, 10, 200, 0.7);  // CH2: 200 Hz -5 dB
  band(1, 22, 100, 3.0);  // CH2: 3.15 kHz +5 dB
  for (int k = 0; k < 2; ++k) {
    Model.HighPassFreqs[k] = 40;
    Model.HighPassSlopes[k] = 2;  // 24 dB/Oct
    Model.HighPassTypes[k] = 0;
    Model.LowPassFreqs[k] = 12000 + 2000 * k;
    Model.LowPassSlopes[k] = 4;  // 36 dB/Oct
    Model.LowPassTypes[k] = 1;
  }
}

// The main window's fixture, named after the kind of test.
class CurveViewXvfb : public MainWindowTest {};

TEST_F(CurveViewXvfb, ShowsTheEqAndFiltersAndABandDragsOutsideTheWindow) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  const int dpi = XvfbTestDpi();
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({2560, 1600, dpi}, server));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int step = 0;
  int waits = 0;
  RECT window{}, view{};
  POINT centre{};
  unsigned freqBefore = 0;
  std::string shotPath;
  bool shown = false;
  dlg.Script = [&] {
    CSpectrum& v = dlg.CurveView;
    switch (step) {
      case 0:
        FillModel();
        dlg.ShowChannelEq();
        dlg.RefreshCurveView(TRUE);
        v.ToggleOverlayChannel(1);
        v.Invalidate(FALSE);
        // CH2's overlay button shows the overlay, as it does when it is clicked.
        ::InvalidateRect(platform::test::FindChild(dlg, ChannelHeaderIds[1]), nullptr, TRUE);
        ++step;
        return false;
      case 1: {  // let the repaint reach the screen, then take the picture
        platform::FlushDisplay();
        XSync(probe, False);
        if (++waits < 10) return false;
        dlg.GetWindowRect(&window);
        view = platform::test::ClientRectOnScreen(v.m_hWnd);
        std::filesystem::create_directories("snapshots");
        shotPath = (std::filesystem::current_path() / "snapshots" /
                    ("main_window_curve_view_" + std::to_string(dpi) + "dpi.png"))
                       .string();
        shown = SaveScreenPng(probe, window, shotPath);
        const POINT c = v.Builder().m_BandPoints[7 * kBand1k + 3];
        centre = POINT{view.left + c.x, view.top + c.y};
        freqBefore = v.GetCurrentFrequencies()[kBand1k];
        XTestFakeMotionEvent(probe, 0, centre.x, centre.y, CurrentTime);
        XSync(probe, False);
        ++step;
        return false;
      }
      case 2:
        XTestFakeButtonEvent(probe, 1, True, CurrentTime);
        XSync(probe, False);
        ++step;
        return false;
      case 3:  // beside the window, at the -5 dB row
        XTestFakeMotionEvent(probe, 0, window.right + 60, view.top + v.Plot().ZeroDbY + v.Plot().RowHeight,
                             CurrentTime);
        XSync(probe, False);
        ++step;
        return false;
      case 4:
        XTestFakeButtonEvent(probe, 1, False, CurrentTime);
        XSync(probe, False);
        ++step;
        return false;
      default:
        return ++waits > 16;
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_TRUE(shown);
  std::cout << "main window with the curve view at " << dpi << " DPI: " << shotPath << "\n";

  const CSpectrum& v = dlg.CurveView;
  EXPECT_EQ(CSpectrum::PixelsPerDecade(), dpi < 110 ? 318 : 590);
  EXPECT_DOUBLE_EQ(v.GetCurrentGains()[kBand1k], -5.0) << "the move beside the window reached the view";
  EXPECT_EQ(v.GetCurrentFrequencies()[kBand1k], freqBefore) << "outside the plot the frequency stays";
  EXPECT_EQ(DragHook, nullptr) << "the release outside the window removed the hook";
  EXPECT_EQ(v.Drag().Band, -1);

  // The picture: the selected output's red curve at its +9 dB peak, over the grid.
  cairo_surface_t* png = cairo_image_surface_create_from_png(shotPath.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const auto* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
  };
  // Beside the peak, clear of the band number written on it.
  const int peakX = centre.x - window.left + 3 * v.Plot().RowHeight / 4;
  int red = 0;
  for (int y = view.top - window.top; y < view.bottom - window.top; ++y) red += pixel(peakX, y) == 0xFF0000;
  EXPECT_GT(red, 0) << "the selected output's curve crosses its band's column";
  cairo_surface_destroy(png);
  XCloseDisplay(probe);
}

}  // namespace
}  // namespace main_window_test
