// The main window in a real window under Xvfb at 240 DPI, above the 192 for which class 4's places
// are made, against a six-output device over TCP: the window reads the device and shows every
// control as the model holds it, every select button's picture whole; a click on CH3's select
// button by xdotool selects CH3, and the window shows it selected.
#include "dspsim/device_state.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/column_places.h"
#include "ui/dpi.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "xvfb_main_window_test.h"

namespace main_window_test {
namespace {

constexpr int kHighDpi = 240;
constexpr int kClickedOutput = 2;

using HighDpiXvfb = XvfbMainWindowAt<kHighDpi, 2560, 1600>;

TEST_F(HighDpiXvfb, TheWindowReadsTheDeviceShowsEverySelectButtonAndTakesAClick) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD6-DSP6", "V1.00"));

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  // The script waits for the window to agree with the model itself, after the read and after the
  // click.
  dlg.AgreesAtTheEnd = false;
  WindowsAbove above(dlg);
  // Half the window's patience: a window that never agrees is named before the window gives up.
  const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(dlg.Patience) / 2;
  AgreementWait agreesAfterRead(dlg, "after the read", patience);
  std::optional<AgreementWait> agreesAfterClick;
  std::unique_ptr<XdoTool> click;
  int dpiAtSetUp = 0;
  int frameTop = 0;
  int lowestSelectBottom = 0;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
    if (!click) {
      if (!agreesAfterRead()) return false;
      if (!agreesAfterRead.Agreed()) return true;
      dpiAtSetUp = ScreenDpiX;
      frameTop = ChannelFramesOf(ColumnLayout::kSix).Top;
      for (const int id : ChannelSelectIds) {
        HWND button = platform::test::FindChild(dlg, id);
        if (!::IsWindowVisible(button)) continue;
        RECT r;
        ::GetWindowRect(button, &r);
        dlg.ScreenToClient(&r);
        lowestSelectBottom = std::max(lowestSelectBottom, static_cast<int>(r.bottom));
      }
      RECT button;
      ::GetWindowRect(platform::test::FindChild(dlg, ChannelSelectIds[kClickedOutput]), &button);
      const std::string at = std::to_string((button.left + button.right) / 2) + " " +
                             std::to_string((button.top + button.bottom) / 2);
      click = std::make_unique<XdoTool>(Server->Name(), "mousemove " + at + " sleep 0.2 click 1");
      return false;
    }
    if (!click->Done() || Model.CurrentChannel != kClickedOutput) return false;
    if (!agreesAfterClick) agreesAfterClick.emplace(dlg, "after the click on CH3", patience);
    return (*agreesAfterClick)();
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_TRUE(agreesAfterRead.Agreed());
  ASSERT_NE(click, nullptr) << "the window did not agree with the model after the read";
  EXPECT_EQ(click->ExitCode(), 0);
  click.reset();
  EXPECT_EQ(dpiAtSetUp, kHighDpi) << "the X server's DPI, read from the window's context";
  EXPECT_LE(lowestSelectBottom, frameTop) << "the select buttons stop at their columns' frames";
  EXPECT_EQ(Model.CurrentChannel, kClickedOutput) << "CH3 is selected by the click";
  ASSERT_TRUE(agreesAfterClick.has_value());
  EXPECT_TRUE(agreesAfterClick->Agreed());
}

}  // namespace
}  // namespace main_window_test
