// The main window in a real window under Xvfb against the simulated device: a level fader
// dragged by xdotool moves its level box and the device receives the level, and the arrow key
// in that box steps it on. The window after a read of a state off its defaults is saved as the X
// server shows it at 96 and 192 DPI, in English and Chinese (shot_folder.h), and checked for
// what it shows.
#include "controls/newsliderctrl.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "non_default_state.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "shown_controls.h"
#include "ui/dpi.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/screen_png.h"
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

// Drags from (x, y) by dy in steps, with the button held.
std::string Drag(POINT from, int dy) {
  std::string s = "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                  " sleep 0.2 mousedown 1 sleep 0.1";
  for (int step = 1; step <= 8; ++step)
    s +=
        " mousemove " + std::to_string(from.x) + " " + std::to_string(from.y + dy * step / 8) + " sleep 0.05";
  return s + " sleep 0.1 mouseup 1";
}

using LevelFaderXvfb = MainWindowTest;

TEST_F(LevelFaderXvfb, AFaderDraggedByItsThumbMovesItsLevelBoxAndTheDeviceGetsTheLevel) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({1400, 800, 96}, server));

  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServerOptions options;
  options.Port = 0;
  dspsim::TcpServer tcp(simulator, options);
  std::string error;
  ASSERT_TRUE(tcp.Start(error)) << error;

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(tcp.Port()));
  std::unique_ptr<XdoTool> drag;
  std::unique_ptr<XdoTool> key;
  std::wstring box, steppedBox;
  int dragged = -1;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0) return false;
    if (!drag) {
      auto* fader = static_cast<CNewSliderCtrl*>(
          CWnd::FromHandlePermanent(platform::test::FindChild(dlg, LevelSliderIds[2])));
      RECT thumb;
      ::GetWindowRect(fader->GetThumbWnd()->m_hWnd, &thumb);
      drag = std::make_unique<XdoTool>(
          server->Name(), Drag(POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2}, 40));
      return false;
    }
    if (!drag->Done()) return false;
    const bool sent = (simulator.State().Image[OutputFieldsOf(2).Level] & 0x7F) == Model.OutputVolumes[2];
    if (!key) {
      if (Model.OutputVolumes[2] == 0 || !sent) return false;
      box = std::wstring(platform::test::WindowText(platform::test::FindChild(dlg, GainEditIds[2])));
      dragged = Model.OutputVolumes[2];
      // The drag left the focus in the level box: one dB more with the arrow key.
      key = std::make_unique<XdoTool>(server->Name(), "key Down");
      return false;
    }
    if (!key->Done() || Model.OutputVolumes[2] != dragged + 1 || !sent) return false;
    steppedBox = std::wstring(platform::test::WindowText(platform::test::FindChild(dlg, GainEditIds[2])));
    return true;
  };
  // The level box reports to the application's main window, as in the program.
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->ExitCode(), 0);
  drag.reset();
  key.reset();
  platform::SetDisplay(nullptr);
  EXPECT_GT(dragged, 0) << "the fader moved down";
  EXPECT_EQ(box, L"-" + std::to_wstring(dragged) + L"dB");
  EXPECT_EQ(Model.OutputVolumes[2], dragged + 1) << "the arrow key in the level box";
  EXPECT_EQ(steppedBox, L"-" + std::to_wstring(dragged + 1) + L"dB");
  EXPECT_EQ(simulator.State().Image[OutputFieldsOf(2).Level] & 0x7F, dragged + 1);
  EXPECT_EQ(Model.OutputVolumes[3], 0) << "CH4 is coupled with nothing";
}

// The window after a read of a state off its defaults, saved as the X server shows it: its level
// boxes show the device's levels, and every text fits its control inside the window.
void SaveWindowAfterARead(int dpi, LANGID language, const std::string& path) {
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({2600, 1600, dpi}, server));
  UiLanguageId = language;
  SetThreadUILanguage(language);
  dspsim::Simulator simulator(NonDefaultDeviceState());
  dspsim::TcpServerOptions options;
  options.Port = 0;
  dspsim::TcpServer tcp(simulator, options);
  std::string error;
  ASSERT_TRUE(tcp.Start(error)) << error;
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(tcp.Port()));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);
  bool shot = false;
  int settled = 0;
  std::vector<std::wstring> levels;
  std::wstring master;
  std::vector<std::string> cut;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || Model.ShownInputSource != 5) return false;
    // A few ticks for the curve sync and the repaints, each shown on the screen.
    platform::FlushDisplay();
    XSync(probe, False);
    if (++settled < 15) return false;
    for (int k = 0; k < kOutputCount; ++k)
      levels.emplace_back(platform::test::WindowText(platform::test::FindChild(dlg, GainEditIds[k])));
    master = std::wstring(platform::test::WindowText(platform::test::FindChild(dlg, kMasterEditId)));
    cut = ControlsCutOrOutside(dlg);
    RECT r;
    ::GetWindowRect(dlg, &r);
    shot = SaveScreenPng(probe, r, path);
    return true;
  };
  dlg.DoModal();
  XCloseDisplay(probe);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_TRUE(shot) << path;
  platform::SetDisplay(nullptr);
  // What the picture shows: the device's levels, 3 + 4k dB with CH4 at OFF, and the master's.
  std::vector<std::wstring> expected;
  for (int k = 0; k < kOutputCount; ++k)
    expected.push_back(k == 3 ? L"OFF" : L"-" + std::to_wstring(3 + 4 * k) + L"dB");
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(master, L"-7dB");
  for (const std::string& fault : cut) ADD_FAILURE() << fault;
}

TEST_F(LevelFaderXvfb, ScreenshotsAfterAReadInEnglishAndChineseAtClassesZeroAndFour) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(dpi);
      const std::string path =
          ShotFolder() + "/main-" + (language == 1033 ? "en" : "zh") + "-" + std::to_string(dpi) + ".png";
      SaveWindowAfterARead(dpi, language, path);
      ResetProgramToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
