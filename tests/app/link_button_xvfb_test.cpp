// The main window in a real window under Xvfb at 192 DPI, against the simulated device over TCP:
// it sets itself up in DPI class 4, and a click of CH3's link button by xdotool, with CH1
// selected, links CH3 to CH1, so that CH1's level reaches CH3 on the device.
#include "dspsim/device_state.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/dpi.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "xvfb_main_window_test.h"

namespace main_window_test {
namespace {

constexpr int kClass4Dpi = 192;
constexpr int kCh1Level = 20;

using LinkButtonXvfb = XvfbMainWindowAt<kClass4Dpi, 2560, 1600>;

TEST_F(LinkButtonXvfb, AClickOnALinkButtonCopiesTheSelectedOutputsLevelToTheDevice) {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  state.Image[OutputFieldsOf(0).Level] = kCh1Level;
  SimulatedDevice device(SimulatedDevice::Link::kTcp, state);

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  std::unique_ptr<XdoTool> click;
  int dpiAtSetUp = 0;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0) return false;
    if (!click) {
      dpiAtSetUp = ScreenDpiX;
      RECT button;
      ::GetWindowRect(platform::test::FindChild(dlg, LinkButtonIds[2]), &button);
      const std::string at = std::to_string((button.left + button.right) / 2) + " " +
                             std::to_string((button.top + button.bottom) / 2);
      click = std::make_unique<XdoTool>(Server->Name(), "mousemove " + at + " sleep 0.2 click 1");
      return false;
    }
    return click->Done() && (device.State().Image[OutputFieldsOf(2).Level] & 0x7F) == kCh1Level;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->ExitCode(), 0);
  click.reset();
  EXPECT_EQ(dpiAtSetUp, kClass4Dpi) << "the X server's DPI, read from the window's context";
  EXPECT_EQ(Model.LinkMasks[0], 0x005);
  EXPECT_EQ(Model.OutputVolumes[2], kCh1Level);
  EXPECT_EQ(device.State().Image[OutputFieldsOf(2).Level] & 0x7F, kCh1Level);
}

}  // namespace
}  // namespace main_window_test
