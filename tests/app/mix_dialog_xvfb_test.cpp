// The input mixing dialog in the real window: the main window on a private Xvfb server at the DPI
// of VELTRA_XVFB_DPI (96 or 192: classes 0 and 4) and in the language of VELTRA_UI_LANGUAGE,
// against the simulated device over TCP playing each device model by its ID text. xdotool opens
// the dialog from the main window's button, types a level into one cell and drags the slider of
// another; the device receives both while the dialog is open, and Esc closes it. The open dialog
// is saved as the X server shows it (into VELTRA_SHOT_DIR, else the build's snapshots folder).
#include "dspsim/device_state.h"
#include "link/link_reset.h"
#include "main_window_fixture.h"
#include "model/inputs.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "simulated_device.h"
#include "ui/program_globals.h"
#include "xvfb_test_settings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Xlib last: its macros would clash with the layer's names.
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

std::string At(POINT p) {
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

POINT Middle(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The mixing dialog above the main window, or nullptr.
HWND MixingDialog(const CWnd& mainWindow) {
  HWND top = platform::test::TopModalWindow();
  if (top == nullptr || top == mainWindow.GetSafeHwnd()) return nullptr;
  return platform::test::FindChild(top, ChInputVolEditIds[0][0]) != nullptr ? top : nullptr;
}

struct ModelCase {
  const char* DeviceId;
  const char* Name;
  SIZE Class0;
  SIZE Class4;
};
const ModelCase kModels[] = {
    {"VD6-DSP6", "six", {658, 463}, {1332, 809}},
    {"VDA-DSP10", "ten", {1045, 595}, {2101, 1033}},
    {"VD2-DSP12", "twelve", {1236, 595}, {2489, 1033}},
};

// The cells driven, shown in every model: CH3 x AUX1 typed, CH2 x Opt-L dragged.
constexpr int kTypedOutput = 2;
constexpr int kTypedInput = 6;
constexpr int kTypedLevel = 12;
constexpr int kDraggedOutput = 1;
constexpr int kDraggedInput = 8;

using MixDialogXvfb = MainWindowTest;

TEST_F(MixDialogXvfb, ALevelTypedAndASliderDraggedInTheRealDialogReachTheDeviceInEveryModel) {
  if (!XvfbAndXdotool() || std::system("command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb, xdotool or import is not available";
  const int dpi = XvfbTestDpi();
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({2600, 1800, dpi}, server));
  const int typedSlot = InputBitToMixSlot(1 << kTypedInput);
  const int draggedSlot = InputBitToMixSlot(1 << kDraggedInput);

  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.Name);
    ResetProgramToLoadState();
    UiLanguageId = XvfbTestLanguage();
    SetThreadUILanguage(UiLanguageId);
    // Levels off their defaults for the picture: OFF and -30dB on two diagonals.
    dspsim::DeviceState state = dspsim::FactoryState(m.DeviceId, "V1.00");
    for (int o = 0; o < 12; ++o) {
      state.Block[static_cast<std::size_t>(MixLevelOffset(o, o))] = kLevelOff;
      state.Block[static_cast<std::size_t>(MixLevelOffset(o, o + 2))] = 30;
    }
    SimulatedDevice device(SimulatedDevice::Link::kTcp, state);
    const auto onDevice = [&](int output, int slot) {
      return static_cast<int>(device.State().Block[static_cast<std::size_t>(MixLevelOffset(output, slot))]);
    };
    const int draggedBefore = onDevice(kDraggedOutput, draggedSlot);

    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(device.Settings());
    // As after the user continued offline: the identified device lays the window out.
    RelayoutRequest = 1;
    std::unique_ptr<XdoTool> input;
    const auto idle = [&] { return !input || input->Done(); };
    const auto drive = [&](const std::string& commands) {
      if (input) {
        EXPECT_EQ(input->ExitCode(), 0);
      }
      input = std::make_unique<XdoTool>(server->Name(), commands);
    };
    const std::string shot = ShotFolder() + "/mixing-" + m.Name + "-" + (UiLanguageId == 2052 ? "zh" : "en") +
                             "-" + std::to_string(dpi) + ".png";
    std::filesystem::remove(shot);
    RECT window{};
    bool openSeen = false;
    int typedInModel = -1, draggedInModel = -1;
    int stage = 0;
    dlg.Script = [&] {
      if (dlg.BlocksDecoded == 0 || !idle()) return false;
      HWND mixing = MixingDialog(dlg);
      switch (stage) {
        case 0:
          drive("mousemove " + At(Middle(platform::test::FindChild(dlg, kInputVolButtonId))) +
                " sleep 0.3 click 1 sleep 0.5");
          ++stage;
          return false;
        case 1:
          if (mixing == nullptr) return false;
          openSeen = true;
          window = platform::test::WindowRect(mixing);
          drive("mousemove " +
                At(Middle(platform::test::FindChild(mixing, ChInputVolEditIds[kTypedOutput][kTypedInput]))) +
                " sleep 0.2 click 1 sleep 0.2 key minus 1 2 sleep 0.1 key Return sleep 0.3");
          ++stage;
          return false;
        case 2: {
          if (mixing == nullptr || onDevice(kTypedOutput, typedSlot) != kTypedLevel) return false;
          typedInModel = Model.MixLevels[kTypedOutput][typedSlot];
          HWND slider = platform::test::FindChild(mixing, ChInputVolSliderIds[kDraggedOutput][kDraggedInput]);
          const POINT thumb = Middle(GetWindow(slider, GW_CHILD));
          const int step =
              (platform::test::WindowRect(slider).right - platform::test::WindowRect(slider).left) / 6;
          drive("mousemove " + At(thumb) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
                At(POINT{thumb.x + step, thumb.y}) + " sleep 0.2 mousemove " +
                At(POINT{thumb.x + 2 * step, thumb.y}) + " sleep 0.2 mouseup 1 sleep 0.3");
          ++stage;
          return false;
        }
        case 3: {
          const int level = Model.MixLevels[kDraggedOutput][draggedSlot];
          if (mixing == nullptr || level == draggedBefore || onDevice(kDraggedOutput, draggedSlot) != level)
            return false;
          draggedInModel = level;
          // The dialog as the X server shows it, with the typed level and the dragged slider.
          const std::string crop = std::to_string(window.right - window.left) + "x" +
                                   std::to_string(window.bottom - window.top) + "+" +
                                   std::to_string(window.left) + "+" + std::to_string(window.top);
          drive("sleep 0.3 && DISPLAY=" + server->Name() + " import -window root -crop " + crop + " " + shot);
          ++stage;
          return false;
        }
        case 4:
          drive("key Escape sleep 0.3");
          ++stage;
          return false;
        default:
          return mixing == nullptr;
      }
    };
    // As the application's main window: it owns the dialog.
    platform::SetMainWnd(&dlg);
    dlg.DoModal();
    platform::SetMainWnd(nullptr);
    if (input) {
      EXPECT_EQ(input->ExitCode(), 0);
    }
    input.reset();
    EXPECT_FALSE(dlg.TimedOut) << "stopped at stage " << stage;
    EXPECT_TRUE(openSeen) << "the button opened the dialog";
    const SIZE want = dpi >= 188 ? m.Class4 : m.Class0;
    EXPECT_EQ(window.right - window.left, want.cx);
    EXPECT_EQ(window.bottom - window.top, want.cy);
    EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    EXPECT_EQ(typedInModel, kTypedLevel);
    EXPECT_EQ(onDevice(kTypedOutput, typedSlot), kTypedLevel) << "the typed level on the device";
    EXPECT_GT(draggedInModel, draggedBefore) << "the drag to the right attenuates";
    EXPECT_EQ(onDevice(kDraggedOutput, draggedSlot), draggedInModel) << "the dragged level on the device";
  }
  platform::SetDisplay(nullptr);
}

}  // namespace
}  // namespace main_window_test
