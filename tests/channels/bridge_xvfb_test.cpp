// A bridge switched in the real window: the main window on a private Xvfb server against the
// simulated device over TCP, after a read of a state whose CH1 and CH2 differ in every setting.
// The template keeps the bridge buttons hidden and disabled; the test shows and enables the
// CH1-CH2 button in the window's title strip, as a build that used it would, and xdotool clicks
// it. The device then holds CH1's settings for CH2. The window with the bridge on is saved at DPI
// classes 0 and 4, in English and Chinese (shot_folder.h), and checked for what it shows.
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/link_reset.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "non_default_state.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "shown_controls.h"
#include "ui/dpi.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

// Xlib last: its macros would clash with the layer's names.
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

constexpr int kBridge12ButtonId = 1309;
// The bridge pictures' sizes by DPI class.
constexpr int kBridgeSizes[5] = {14, 16, 20, 24, 26};

// CH2's settings on the device are CH1's: EQ and crossover bytes, level byte with its phase bit,
// delay and routing mask.
bool SecondHoldsFirst(const dspsim::DeviceState& s) {
  const OutputFields first = OutputFieldsOf(0);
  const OutputFields second = OutputFieldsOf(1);
  const auto body = s.Image.begin() + first.Freqs;
  const int bodySize = first.LowPassSlope + 1 - first.Freqs;
  return std::equal(body, body + bodySize, s.Image.begin() + second.Freqs) &&
         s.Image[first.Level] == s.Image[second.Level] && s.Image[first.Delay] == s.Image[second.Delay] &&
         s.Image[first.Delay + 1] == s.Image[second.Delay + 1] &&
         std::equal(s.Block.begin() + RouteMaskOffset(0), s.Block.begin() + RouteMaskOffset(0) + 3,
                    s.Block.begin() + RouteMaskOffset(1));
}

// The hidden CH1-CH2 bridge button shown and enabled in the title strip, above the middle of the
// CH2 select button, clear of the logo.
void RevealBridgeButton(CWnd& dlg) {
  RECT ch2 = platform::test::WindowRect(platform::test::FindChild(dlg, ChannelSelectIds[1]));
  RECT strip = platform::test::WindowRect(platform::test::FindChild(dlg, kMinimizeButtonId));
  dlg.ScreenToClient(&ch2);
  dlg.ScreenToClient(&strip);
  const int size = kBridgeSizes[DPI_CLASS()];
  const int x = (ch2.left + ch2.right) / 2 - size / 2;
  const int y = (strip.top + strip.bottom) / 2 - size / 2;
  HWND button = platform::test::FindChild(dlg, kBridge12ButtonId);
  ::EnableWindow(button, TRUE);
  ::SetWindowPos(button, HWND_TOP, x, y, size, size, SWP_SHOWWINDOW);
}

struct SwitchResult {
  bool DeviceHoldsFirst = false;
  int Flag = -1;
  int ClickExit = -1;
  int ShotExit = 0;
  // What the saved window shows of CH1 and CH2: level box, phase button and delay box texts; the
  // texts that do not fit their controls.
  std::vector<std::wstring> Ch1, Ch2;
  std::vector<std::string> Cut;
};

std::vector<std::wstring> ColumnTexts(CWnd& dlg, int output) {
  std::vector<std::wstring> texts;
  for (int id : {GainEditIds[output], PhaseButtonIds[output], DelayEditIds[output]})
    texts.emplace_back(platform::test::WindowText(platform::test::FindChild(dlg, id)));
  return texts;
}

// Reads the state, clicks the bridge button and waits for the device; saves the window to
// shotPath when one is given.
SwitchResult SwitchBridgeInTheWindow(int dpi, LANGID language, const std::string& shotPath) {
  SwitchResult result;
  XvfbServer* server = nullptr;
  if (testing::AssertionResult started = UseXvfbDisplay({2600, 1600, dpi}, server); !started) {
    ADD_FAILURE() << started.message();
    return result;
  }
  UiLanguageId = language;
  SetThreadUILanguage(language);
  dspsim::Simulator simulator(NonDefaultDeviceState());
  dspsim::TcpServerOptions options;
  options.Port = 0;
  options.FrameGapMs = 0;
  dspsim::TcpServer tcp(simulator, options);
  std::string error;
  if (!tcp.Start(error)) {
    ADD_FAILURE() << error;
    platform::SetDisplay(nullptr);
    return result;
  }
  {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(tcp.Port()));
    std::unique_ptr<XdoTool> click;
    std::unique_ptr<XdoTool> shot;
    int settled = 0;
    dlg.Script = [&] {
      if (dlg.BlocksDecoded == 0 || Model.ShownInputSource != 5) return false;
      if (!click) {
        if (SecondHoldsFirst(simulator.State())) ADD_FAILURE() << "CH2 held CH1's settings before the click";
        RevealBridgeButton(dlg);
        click = std::make_unique<XdoTool>(
            server->Name(), "mousemove " + ScreenMiddle(platform::test::FindChild(dlg, kBridge12ButtonId)) +
                                " sleep 0.3 click 1 sleep 0.2 mousemove 0 0");
        return false;
      }
      if (!click->Done() || !SecondHoldsFirst(simulator.State())) return false;
      if (shotPath.empty()) return true;
      // A few ticks for the curve sync and the repaints.
      if (++settled < 15) return false;
      if (!shot) {
        result.Ch1 = ColumnTexts(dlg, 0);
        result.Ch2 = ColumnTexts(dlg, 1);
        result.Cut = ControlsCutOrOutside(dlg);
        RECT r;
        ::GetWindowRect(dlg, &r);
        const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
                                 "+" + std::to_string(r.left) + "+" + std::to_string(r.top);
        shot = std::make_unique<XdoTool>(
            server->Name(),
            "sleep 0 && DISPLAY=" + server->Name() + " import -window root -crop " + crop + " " + shotPath);
        return false;
      }
      return shot->Done();
    };
    platform::SetMainWnd(&dlg);
    dlg.DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(dlg.TimedOut);
    if (click) result.ClickExit = click->ExitCode();
    if (shot) result.ShotExit = shot->ExitCode();
  }
  result.Flag = Model.Bridge12;
  result.DeviceHoldsFirst = SecondHoldsFirst(simulator.State());
  platform::SetDisplay(nullptr);
  return result;
}

using BridgeXvfb = MainWindowTest;

TEST_F(BridgeXvfb, AClickOnTheBridgeButtonGivesTheDeviceCh1sSettingsForCh2) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  const SwitchResult result = SwitchBridgeInTheWindow(96, 1033, "");
  EXPECT_EQ(result.ClickExit, 0);
  EXPECT_EQ(result.Flag, 1);
  EXPECT_TRUE(result.DeviceHoldsFirst);
  EXPECT_EQ(Model.OutputVolumes[1], Model.OutputVolumes[0]);
  EXPECT_EQ(Model.PhaseBits & 0x3, 0x3) << "CH1 at 180 degrees, and CH2 with it";
  EXPECT_EQ(Model.CurrentChannel, 0);
}

TEST_F(BridgeXvfb, ScreenshotsWithTheBridgeOnInEnglishAndChineseAtClassesZeroAndFour) {
  if (!XvfbAndXdotool() || std::system("command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb, xdotool or import is not there";
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(dpi);
      SCOPED_TRACE(language);
      const std::string path =
          ShotFolder() + "/bridge-" + (language == 1033 ? "en" : "zh") + "-" + std::to_string(dpi) + ".png";
      const SwitchResult result = SwitchBridgeInTheWindow(dpi, language, path);
      EXPECT_EQ(result.ClickExit, 0);
      EXPECT_EQ(result.ShotExit, 0);
      EXPECT_TRUE(result.DeviceHoldsFirst);
      // The picture shows CH2 with CH1's level, phase and delay.
      const std::wstring inverted = language == 1033 ? L" 180°" : L"反相";
      EXPECT_EQ(result.Ch1, (std::vector<std::wstring>{L"-3dB", inverted, L"0.500"}));
      EXPECT_EQ(result.Ch2, result.Ch1);
      for (const std::string& fault : result.Cut) ADD_FAILURE() << fault;
      ResetLinkToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
