// The main window in a real window under Xvfb at the DPI of VELTRA_XVFB_DPI (96 or 192: classes 0
// and 4), against the simulated device over TCP playing each device model by its ID text: once
// the device has identified itself the window is laid out for it, and the X window, with the
// size hints a window manager reads, has the background's size. Each layout is saved as a
// screenshot; in the twelve-output layout a routing cell clicked by xdotool reaches the device's
// routing mask. A twelve-output device that follows a six-output one at its address lays the
// window out for twelve. The input source picked in its combo by xdotool reaches the device, and
// the matrix names and lights the inputs that carry it. Every delay of a twelve-output device, shown
// in centimetres, stands whole in its box.
#include "dspsim/device_state.h"
#include "link/link_reset.h"
#include "main_window_fixture.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/program_globals.h"
#include "xvfb_test_settings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

// Xlib and cairo last: their macros would clash with the layer's names.
#include <X11/Xutil.h>

#include "../platform/display/screen_png.h"
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xdotool_runner.h"
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

// The viewable top-level X window at (x, y): its size and the size its normal hints ask for.
struct XGeometry {
  bool Found = false;
  int Width = 0, Height = 0;
  int HintWidth = 0, HintHeight = 0;
};

XGeometry TopLevelAt(Display* probe, int x, int y) {
  XGeometry g;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count)) return g;
  for (unsigned i = 0; i < count && !g.Found; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(probe, children[i], &a) || a.map_state != IsViewable) continue;
    if (a.x != x || a.y != y) continue;
    g.Found = true;
    g.Width = a.width;
    g.Height = a.height;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(probe, children[i], &hints, &supplied)) {
      g.HintWidth = hints.max_width;
      g.HintHeight = hints.max_height;
    }
  }
  if (children) XFree(children);
  return g;
}

struct ModelCase {
  const char* DeviceId;
  const char* Name;
  int Model;
  SIZE Class0;
  SIZE Class4;
};

const ModelCase kModels[] = {
    {"VD6-DSP6", "six", 0, {1264, 674}, {2347, 1396}},
    {"VDA-DSP10", "ten", 3, {1264, 732}, {2347, 1523}},
    {"VD2-DSP12", "twelve", 2, {1264, 702}, {2347, 1450}},
};

// The connection label's text while a link is up ("Connected").
constexpr UINT kConnectedText = 184;

// CH3 x AUX1 in the twelve-output layout.
constexpr int kClickedOutput = 2;
constexpr int kClickedInput = 6;

// The real-window tests of this file: the program's display is a private server of the run's DPI,
// tall enough for the Ten window at class 4, which grows down from where its template placed it,
// with a connection of the test's own that looks at the screen.
class DeviceLayoutXvfb : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
    ASSERT_TRUE(UseXvfbDisplay({2560, 1800, Dpi}, Server));
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    std::filesystem::create_directories("snapshots");
  }
  void TearDown() override {
    if (Probe) XCloseDisplay(Probe);
    platform::SetDisplay(nullptr);
    MainWindowTest::TearDown();
  }

  const int Dpi = XvfbTestDpi();
  XvfbServer* Server = nullptr;
  Display* Probe = nullptr;
};

TEST_F(DeviceLayoutXvfb, EachModelSizesTheXWindowToItsBackgroundAndACellClickReachesTheDevice) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.Name);
    ResetProgramToLoadState();
    UiLanguageId = XvfbTestLanguage();
    SetThreadUILanguage(UiLanguageId);
    dspsim::DeviceState state = dspsim::FactoryState(m.DeviceId, "V1.00");
    SimulatedDevice device(SimulatedDevice::Link::kTcp, state);
    const bool clicks = m.Model == 2;
    const int maskByte = RouteMaskOffset(kClickedOutput) + 2;
    const int bit = 1 << kClickedInput;
    const bool routedBefore = (device.State().Block[static_cast<std::size_t>(maskByte)] & bit) != 0;

    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(device.Settings());
    // As after the user continued offline: the identified device lays the window out.
    RelayoutRequest = 1;
    WindowsAbove above(dlg);
    XGeometry geometry;
    RECT window{};
    int modelSeen = -1;
    int waits = 0;
    bool shot = false;
    std::unique_ptr<XdoTool> click;
    dlg.Script = [&] {
      if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
      if (waits++ < 10) {
        platform::FlushDisplay();
        XSync(Probe, False);
        return false;
      }
      if (!shot) {
        modelSeen = static_cast<int>(Model.ModelCode.load());
        dlg.GetWindowRect(&window);
        geometry = TopLevelAt(Probe, window.left, window.top);
        const std::string path = "snapshots/device_layout_" + std::string(m.Name) + "_" +
                                 std::to_string(Dpi) + "dpi_" + std::to_string(UiLanguageId) + ".png";
        shot = SaveScreenPng(Probe, window, path);
        if (!clicks) return true;
        RECT cell;
        ::GetWindowRect(platform::test::FindChild(dlg, MixButtonIds[kClickedOutput][kClickedInput]), &cell);
        const std::string at =
            std::to_string((cell.left + cell.right) / 2) + " " + std::to_string((cell.top + cell.bottom) / 2);
        click = std::make_unique<XdoTool>(Server->Name(), "mousemove " + at + " sleep 0.2 click 1");
        return false;
      }
      const bool routed = (device.State().Block[static_cast<std::size_t>(maskByte)] & bit) != 0;
      return click->Done() && routed != routedBefore;
    };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut);
    EXPECT_TRUE(shot);
    EXPECT_EQ(modelSeen, m.Model) << "the model of the device ID text";
    const SIZE want = Dpi >= 188 ? m.Class4 : m.Class0;
    EXPECT_EQ(window.right - window.left, want.cx);
    EXPECT_EQ(window.bottom - window.top, want.cy);
    ASSERT_TRUE(geometry.Found) << "no X window at the main window's place";
    EXPECT_EQ(geometry.Width, want.cx);
    EXPECT_EQ(geometry.Height, want.cy);
    EXPECT_EQ(geometry.HintWidth, want.cx) << "the size a window manager is told";
    EXPECT_EQ(geometry.HintHeight, want.cy);
    if (clicks) {
      ASSERT_NE(click, nullptr);
      EXPECT_EQ(click->ExitCode(), 0);
      click.reset();
      EXPECT_EQ((Model.RouteMasks[kClickedOutput] & bit) != 0, !routedBefore);
      EXPECT_EQ((device.State().Block[static_cast<std::size_t>(maskByte)] & bit) != 0, !routedBefore)
          << "the clicked cell's bit on the device";
    }
  }
}

// A six-output device over TCP, then a twelve-output one at its address, in the real window: the
// band hovered by the pointer before shows no readout after, the X window takes the twelve-output
// background's size, CH12's select button clicked by xdotool selects CH12, and the window is saved
// as a screenshot.
TEST_F(DeviceLayoutXvfb, ATwelveOutputDeviceAfterASixOutputOneLaysTheWindowOutForTwelve) {
  UiLanguageId = XvfbTestLanguage();
  SetThreadUILanguage(UiLanguageId);
  auto six = std::make_unique<SimulatedDevice>(SimulatedDevice::Link::kTcp,
                                               dspsim::FactoryState("VD6-DSP6", "V1.00"));
  const LinkSettings settings = six->Settings();
  std::unique_ptr<SimulatedDevice> twelve;

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(settings);
  WindowsAbove above(dlg);
  constexpr int kBand1600 = 19;
  enum class Stage { kSixRead, kHovered, kTwelveRead, kClicked } stage = Stage::kSixRead;
  std::unique_ptr<XdoTool> input;
  int hoveredBefore = -1, hoveredAfter = -2, selected = -1;
  RECT window{};
  XGeometry geometry;
  bool shot = false;
  const auto move = [&](HWND control, POINT client, const char* then) {
    const POINT at = platform::test::ClientPointOnScreen(control, client);
    input = std::make_unique<XdoTool>(Server->Name(), "mousemove " + std::to_string(at.x) + " " +
                                                          std::to_string(at.y) + " sleep 0.2" + then);
  };
  dlg.Script = [&] {
    switch (stage) {
      case Stage::kSixRead:
        if (dlg.BlocksDecoded < 1 || above.Open != 0) return false;
        move(dlg.CurveView.GetSafeHwnd(), dlg.CurveView.Builder().m_BandPoints[7 * kBand1600 + 3], "");
        stage = Stage::kHovered;
        return false;
      case Stage::kHovered:
        if (!input->Done() || dlg.CurveView.m_nHoverBand != kBand1600) return false;
        hoveredBefore = dlg.CurveView.m_nHoverBand;
        // The six-output device goes off the network; a twelve-output one answers at its address.
        six.reset();
        twelve = std::make_unique<SimulatedDevice>(
            SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"), settings.TcpPort);
        stage = Stage::kTwelveRead;
        return false;
      case Stage::kTwelveRead: {
        if (dlg.BlocksDecoded < 2 || above.Open != 0) return false;
        // The status timer has shown the new connection.
        if (platform::test::WindowText(platform::test::FindChild(dlg, kConnectionLabelId)) !=
            LoadText(kConnectedText))
          return false;
        hoveredAfter = dlg.CurveView.m_nHoverBand;
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        platform::FlushDisplay();
        XSync(Probe, False);
        dlg.GetWindowRect(&window);
        geometry = TopLevelAt(Probe, window.left, window.top);
        shot = SaveScreenPng(Probe, window,
                             "snapshots/model_change_six_then_twelve_" + std::to_string(Dpi) + "dpi_" +
                                 std::to_string(UiLanguageId) + ".png");
        move(platform::test::FindChild(dlg, ChannelSelectIds[11]), POINT{10, 10}, " click 1");
        stage = Stage::kClicked;
        return false;
      }
      case Stage::kClicked:
        if (!input->Done() || Model.CurrentChannel != 11) return false;
        selected = Model.CurrentChannel;
        return true;
    }
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  input.reset();
  EXPECT_EQ(hoveredBefore, kBand1600) << "the pointer hovered the band";
  EXPECT_EQ(hoveredAfter, -1) << "no readout of it after the twelve-output device's read";
  EXPECT_TRUE(shot);
  const SIZE want = Dpi >= 188 ? SIZE{2347, 1450} : SIZE{1264, 702};
  EXPECT_EQ(window.right - window.left, want.cx);
  EXPECT_EQ(window.bottom - window.top, want.cy);
  EXPECT_TRUE(geometry.Found);
  EXPECT_EQ(geometry.Height, want.cy) << "the X window of the twelve-output background";
  EXPECT_EQ(selected, 11) << "CH12 is reached by a click";
}

// The pixels of the screen's rectangle that are near white: the text of a lit label is drawn
// in RGB(254, 254, 254), a dim one's in RGB(179, 179, 179), and no shade of it reaches 0xD0.
int BrightPixelsOnScreen(Display* probe, const RECT& r) {
  XImage* shot =
      XGetImage(probe, DefaultRootWindow(probe), r.left, r.top, static_cast<unsigned>(r.right - r.left),
                static_cast<unsigned>(r.bottom - r.top), AllPlanes, ZPixmap);
  if (!shot) return -1;
  int bright = 0;
  for (int y = 0; y < r.bottom - r.top; ++y) {
    for (int x = 0; x < r.right - r.left; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      if (((pixel >> 16) & 0xFF) >= 0xD0 && ((pixel >> 8) & 0xFF) >= 0xD0 && (pixel & 0xFF) >= 0xD0) ++bright;
    }
  }
  XDestroyImage(shot);
  return bright;
}

TEST_F(DeviceLayoutXvfb, TheSourcePickedInItsComboReachesTheDeviceAndTheMatrixNamesAndLightsItsInputs) {
  UiLanguageId = XvfbTestLanguage();
  SetThreadUILanguage(UiLanguageId);
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  RECT usbLeft{};
  RECT highLevel1{};
  int usbLeftBefore = -1, highLevel1Before = -1, usbLeftAfter = -1, highLevel1After = -1;
  CString leftName, rightName;
  int waits = 0;
  std::unique_ptr<XdoTool> pick;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
    if (!pick) {
      if (waits++ < 10) return false;
      ::GetWindowRect(platform::test::FindChild(dlg, MixLabelIds[0][kBtLeftInput]), &usbLeft);
      ::GetWindowRect(platform::test::FindChild(dlg, MixLabelIds[0][0]), &highLevel1);
      platform::FlushDisplay();
      XSync(Probe, False);
      usbLeftBefore = BrightPixelsOnScreen(Probe, usbLeft);
      highLevel1Before = BrightPixelsOnScreen(Probe, highLevel1);
      // The combo's list opens under it; USB is its fifth and last item.
      RECT combo;
      ::GetWindowRect(platform::test::FindChild(dlg, kSourceComboId), &combo);
      const std::string at = std::to_string((combo.left + combo.right) / 2) + " " +
                             std::to_string((combo.top + combo.bottom) / 2);
      pick = std::make_unique<XdoTool>(Server->Name(),
                                       "mousemove " + at +
                                           " sleep 0.3 click 1 sleep 0.5 key Down sleep 0.1 key Down "
                                           "sleep 0.1 key Down sleep 0.1 key Down sleep 0.1 key Return");
      return false;
    }
    // The status timer shows the source the device reports, and the window paints it.
    if (!pick->Done() || device.State().InputSource != kSourceUsb || Model.ShownInputSource != kSourceUsb)
      return false;
    if (waits++ < 25) return false;
    platform::FlushDisplay();
    XSync(Probe, False);
    usbLeftAfter = BrightPixelsOnScreen(Probe, usbLeft);
    highLevel1After = BrightPixelsOnScreen(Probe, highLevel1);
    leftName = platform::test::WindowText(platform::test::FindChild(dlg, MixLabelIds[0][kBtLeftInput]));
    rightName = platform::test::WindowText(platform::test::FindChild(dlg, MixLabelIds[5][kBtRightInput]));
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->ExitCode(), 0);
  pick.reset();
  EXPECT_EQ(device.State().InputSource, kSourceUsb) << "the source chosen reaches the device";
  EXPECT_EQ(leftName, L"USB-L");
  EXPECT_EQ(rightName, L"USB-R");
  // A label's rectangle may take in a neighbour's text (the level box beside it, in Chinese at class
  // 4): the count of bright pixels is compared for each label before and after.
  EXPECT_GT(usbLeftAfter, usbLeftBefore) << "USB-L is lit on the screen, the Bluetooth label was dim";
  EXPECT_LT(highLevel1After, highLevel1Before) << "Hi.1 is dim on the screen, it was lit";
}

// A box's text is whole when its ink stands centred in the box, clear of both sides: a text too wide
// for a centred box starts at its left margin and runs out at its right side.
std::string DelayTextCut(Display* probe, HWND box) {
  const RECT r = platform::test::WindowRect(box);
  const int width = r.right - r.left, height = r.bottom - r.top;
  XImage* shot = XGetImage(probe, DefaultRootWindow(probe), r.left, r.top, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!shot) return "no picture";
  // The box's text is light on a dark ground.
  int first = width, last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (((XGetPixel(shot, x, y) >> 8) & 0xFF) > 140) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  XDestroyImage(shot);
  if (last < 0) return "no text";
  const int leftGap = first, rightGap = width - 1 - last;
  if (leftGap < 1 || rightGap < 1 || std::abs(leftGap - rightGap) > 2)
    return "text at " + std::to_string(first) + ".." + std::to_string(last) + " of " + std::to_string(width);
  return "";
}

// A twelve-output device whose delays run up to the longest, shown in centimetres: every delay
// box of the real window shows its whole text, and the window is saved as a screenshot.
TEST_F(DeviceLayoutXvfb, EveryDelayOfATwelveOutputDeviceShowsWholeInCentimetres) {
  UiLanguageId = XvfbTestLanguage();
  SetThreadUILanguage(UiLanguageId);
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  // 49 to 599 steps: 34.708 to 424.286 cm, below and above a metre.
  std::array<int, kOutputCount> steps{};
  for (int k = 0; k < kOutputCount; ++k) {
    steps[static_cast<std::size_t>(k)] = 49 + 50 * k;
    const int at = OutputFieldsOf(k).Delay;
    state.Image[static_cast<std::size_t>(at)] =
        static_cast<std::uint8_t>(steps[static_cast<std::size_t>(k)] >> 8);
    state.Image[static_cast<std::size_t>(at + 1)] =
        static_cast<std::uint8_t>(steps[static_cast<std::size_t>(k)] & 0xFF);
  }
  SimulatedDevice device(SimulatedDevice::Link::kTcp, state);

  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  RelayoutRequest = 1;
  WindowsAbove above(dlg);
  std::unique_ptr<XdoTool> click;
  std::vector<std::string> cut;
  CString longest;
  bool shot = false;
  int waits = 0;
  const auto showsCentimetres = [&] {
    for (int k = 0; k < kOutputCount; ++k) {
      CString text;
      FormatDelay(&steps[static_cast<std::size_t>(k)], text, TRUE);
      if (platform::test::WindowText(platform::test::FindChild(dlg, DelayEditIds[k])) != text) return false;
    }
    return true;
  };
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
    if (!click) {
      RECT unit;
      ::GetWindowRect(platform::test::FindChild(dlg, DelayUnitIds[0]), &unit);
      click = std::make_unique<XdoTool>(
          Server->Name(), "mousemove " + std::to_string((unit.left + unit.right) / 2) + " " +
                              std::to_string((unit.top + unit.bottom) / 2) + " sleep 0.2 click 1");
      return false;
    }
    if (!click->Done() || !showsCentimetres()) return false;
    if (waits++ < 10) {
      platform::FlushDisplay();
      XSync(Probe, False);
      return false;
    }
    for (int k = 0; k < kOutputCount; ++k) {
      const std::string fault = DelayTextCut(Probe, platform::test::FindChild(dlg, DelayEditIds[k]));
      if (!fault.empty()) cut.push_back("CH" + std::to_string(k + 1) + ": " + fault);
    }
    longest = platform::test::WindowText(platform::test::FindChild(dlg, DelayEditIds[kOutputCount - 1]));
    RECT window;
    dlg.GetWindowRect(&window);
    shot = SaveScreenPng(Probe, window,
                         "snapshots/delays_in_centimetres_twelve_" + std::to_string(Dpi) + "dpi_" +
                             std::to_string(UiLanguageId) + ".png");
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->ExitCode(), 0);
  click.reset();
  EXPECT_EQ(Model.DelayUnit, DelayShownIn::kCentimetres) << "the click switched the unit";
  EXPECT_EQ(longest, L"424.286");
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  EXPECT_TRUE(shot);
}

}  // namespace
}  // namespace main_window_test
