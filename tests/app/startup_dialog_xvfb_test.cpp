// The program's start in a real window under Xvfb at the DPI of VELTRA_XVFB_DPI (96 or 192: classes
// 0 and 4) and in the language of VELTRA_UI_LANGUAGE (1033 or 2052). Without a device the start-up
// dialog waits, its searching dot lit on the X server's screen, until xdotool clicks its Enter
// button: the window is laid out for six outputs; there the About box opens from the system menu's
// item, and the delay calculator takes distances typed by xdotool and puts the delays into the
// window's boxes after its "Delay Cale" click. Against the simulated device over TCP the dialog ends
// by itself. The start-up dialog, the About box and the delay calculator are saved as screenshots
// under VELTRA_SHOT_DIR (default: the build's snapshots folder).
#include "app/dialoglogo.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "start_against_device.h"
#include "xvfb_test_settings.h"

#include <cstdlib>
#include <memory>
#include <string>

// Xlib and cairo last: their macros would clash with the layer's names.
#include "../platform/display/screen_png.h"
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

std::string ShotPath(const std::string& name) {
  return ShotFolder() + "/" + name + "-" + (XvfbTestLanguage() == 2052 ? "zh" : "en") + "-" +
         std::to_string(XvfbTestDpi()) + ".png";
}

// How many pixels of rect r on the X server's screen have the colour.
int ScreenPixelsOf(Display* probe, const RECT& r, COLORREF colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  XImage* shot = XGetImage(probe, DefaultRootWindow(probe), r.left, r.top, static_cast<unsigned>(w),
                           static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!shot) return -1;
  const unsigned long want = (static_cast<unsigned long>(GetRValue(colour)) << 16) |
                             (static_cast<unsigned long>(GetGValue(colour)) << 8) | GetBValue(colour);
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) count += (XGetPixel(shot, x, y) & 0xFFFFFF) == want;
  XDestroyImage(shot);
  return count;
}

bool SaveWindowShot(Display* probe, HWND window, const std::string& path) {
  platform::FlushDisplay();
  XSync(probe, False);
  const RECT r = platform::test::WindowRect(window);
  return SaveScreenPng(probe, r, path);
}

class StartupDialogXvfb : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!XvfbServer::Available() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb or xdotool is not available";
    ASSERT_TRUE(UseXvfbDisplay({2560, 1600, XvfbTestDpi()}, Server));
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    UiLanguageId = XvfbTestLanguage();
    SetThreadUILanguage(UiLanguageId);
  }
  void TearDown() override {
    if (Probe) XCloseDisplay(Probe);
    platform::SetDisplay(nullptr);
    MainWindowTest::TearDown();
  }

  // Runs xdotool's commands once, on the tick after the last run ended; true once they are done.
  bool Xdo(const std::string& commands) {
    if (!Tool) {
      Tool = std::make_unique<XdoTool>(Server->Name(), commands);
      return false;
    }
    if (!Tool->Done()) return false;
    EXPECT_EQ(Tool->ExitCode(), 0) << commands;
    Tool.reset();
    return true;
  }

  XvfbServer* Server = nullptr;
  Display* Probe = nullptr;
  std::unique_ptr<XdoTool> Tool;
};

constexpr COLORREF kLitDot = RGB(0, 150, 230);
constexpr int kEnterButton = 1540;

TEST_F(StartupDialogXvfb, WithoutADeviceItWaitsAndAnOfflineModelPickedWithXdotoolLaysTheWindowOut) {
  ScriptedMainWindow dlg;
  dlg.ScriptsTheStart = true;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  int step = 0;
  int settle = 0;
  bool startupShot = false, aboutShot = false, calculatorShot = false;
  int litDotPixels = -1;
  CRect startupWindow, window;
  int modelAfterPick = -1;
  CString ch1Delay, ch2Delay, ch3Delay;
  const auto settled = [&] { return ++settle % 15 == 0; };
  dlg.Script = [&] {
    HWND top = platform::test::TopModalWindow();
    switch (step) {
      case 0: {
        // The start-up dialog, painted and waiting.
        CDialogLogo* logo = OpenStartupDialog();
        if (logo == nullptr || !settled()) return false;
        startupWindow = platform::test::WindowRect(*logo);
        startupShot = SaveWindowShot(Probe, *logo, ShotPath("startup"));
        litDotPixels = ScreenPixelsOf(Probe, startupWindow, kLitDot);
        ++step;
        return false;
      }
      case 1:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, kEnterButton)) +
                 " sleep 0.2 click 1"))
          return false;
        ++step;
        return false;
      case 2:
        if (OpenStartupDialog() != nullptr || !platform::test::Visible(dlg) || !settled()) return false;
        modelAfterPick = static_cast<int>(Model.ModelCode.load());
        dlg.GetWindowRect(&window);
        // The About box of the system menu's item.
        dlg.PostMessage(WM_SYSCOMMAND, kAboutSystemCommand);
        ++step;
        return false;
      case 3:
        if (top == nullptr || top == dlg.GetSafeHwnd() || !settled()) return false;
        aboutShot = SaveWindowShot(Probe, top, ShotPath("about"));
        ++step;
        return false;
      case 4:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, IDOK)) + " sleep 0.2 click 1"))
          return false;
        ++step;
        return false;
      case 5:
        if (top != dlg.GetSafeHwnd()) return false;
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kDelayCaleButtonId, BN_CLICKED));
        ++step;
        return false;
      case 6:
        if (top == nullptr || top == dlg.GetSafeHwnd() || !settled()) return false;
        ++step;
        return false;
      case 7:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, kDelayCaleBoxIds[0])) +
                 " sleep 0.2 click 1 sleep 0.2 type 68"))
          return false;
        ++step;
        return false;
      case 8:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, kDelayCaleBoxIds[1])) +
                 " sleep 0.2 click 1 sleep 0.2 type 34"))
          return false;
        ++step;
        return false;
      case 9:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, kDelayCaleCalculateButtonId)) +
                 " sleep 0.2 click 1"))
          return false;
        ++step;
        return false;
      case 10:
        if (!settled()) return false;
        calculatorShot = SaveWindowShot(Probe, top, ShotPath("delay-cale"));
        ch1Delay = platform::test::WindowText(platform::test::FindChild(dlg, DelayEditIds[0]));
        ch2Delay = platform::test::WindowText(platform::test::FindChild(dlg, DelayEditIds[1]));
        ch3Delay = platform::test::WindowText(platform::test::FindChild(dlg, DelayEditIds[2]));
        ++step;
        return false;
      case 11:
        if (!Xdo("mousemove " + ScreenMiddle(platform::test::FindChild(top, IDCANCEL)) +
                 " sleep 0.2 click 1"))
          return false;
        ++step;
        return false;
      default:
        return top == dlg.GetSafeHwnd();
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stopped at step " << step;
  const bool class4 = XvfbTestDpi() >= 188;
  EXPECT_TRUE(startupShot);
  EXPECT_EQ(startupWindow.Width(), class4 ? 900 : 450);
  EXPECT_EQ(startupWindow.Height(), class4 ? 450 : 234);
  EXPECT_GT(litDotPixels, 0) << "a searching dot lit on the screen";
  EXPECT_EQ(modelAfterPick, 0);
  EXPECT_EQ(window.Width(), class4 ? 2347 : 1264) << "the six-output window";
  EXPECT_EQ(window.Height(), class4 ? 1396 : 674);
  EXPECT_TRUE(aboutShot);
  EXPECT_TRUE(calculatorShot);
  EXPECT_EQ(ch1Delay, L"0.000") << "CH1 is the farthest";
  EXPECT_EQ(ch2Delay, L"1.000") << "34 cm nearer: 1 ms";
  EXPECT_EQ(ch3Delay, L"2.000");
}

TEST_F(StartupDialogXvfb, WithTheSimulatedDeviceTheDialogEndsByItself) {
  const DeviceStart start = StartAgainstDevice("VD2-DSP12");
  EXPECT_FALSE(start.TimedOut);
  EXPECT_TRUE(start.StartupDialogSeen);
  EXPECT_EQ(Model.ModelCode.load(), DeviceModel::kTwelve);
  EXPECT_EQ(RelayoutRequest, 0);
  const bool class4 = XvfbTestDpi() >= 188;
  EXPECT_EQ(start.Window.Width(), class4 ? 2347 : 1264) << "the twelve-output window";
  EXPECT_EQ(start.Window.Height(), class4 ? 1450 : 702);
}

}  // namespace
}  // namespace main_window_test
