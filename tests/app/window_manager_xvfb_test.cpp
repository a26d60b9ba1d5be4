// The main window in a real window on a private X server of the run's DPI, with no window manager,
// under twm (frames every window with a title bar) and under openbox (places windows by its own
// rule), against the simulated device over TCP. The pointer is the server's own (XTest), aimed
// where the server shows the window: a drag by the body moves the window by the pointer's travel;
// after it a click on CH3's select button selects CH3 on screen, a routing cell's click reaches
// the device, and a wheel notch over a band's slider moves that band while another band's box has
// the focus; the source combo's drop list opens right under the box; the close button closes the
// window. The program's own minimise, then a restore from outside (with no manager nothing
// minimises the window), leaves a window that takes a click, shows on screen that the device has
// gone and carries its name for the desktop.
#include "app/main_window_faces.h"
#include "dspsim/device_state.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/cstring.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/control_readers.h"
#include "xvfb_test_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "../platform/display/pump_until.h"
#include "../platform/display/screen_png.h"
#include "../platform/display/shot_folder.h"
#include "../platform/display/x_errors_ignored.h"
#include "../platform/display/x_window_places.h"
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

// Room for the twelve-output window at class 4 (2347 x 1450) and a drag of it.
constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1600;

constexpr int kClickedOutput = 2;  // CH3
constexpr int kClickedInput = 6;   // AUX1
constexpr int kFocusedBand = 20;
constexpr int kWheeledBand = 22;
constexpr int kFlatGain = 150;

int ImageWord(const dspsim::DeviceState& state, int offset) {
  return state.Image[offset] << 8 | state.Image[offset + 1];
}

bool operator==(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

// One thing the user does in the window, and what shows that it has happened.
struct Step {
  std::string What;
  std::function<void()> Act;
  std::function<bool()> Done;
};

// Runs the steps in order, one script tick at a time: each step acts once, then waits for its
// outcome. True once the last step is done.
class Steps {
 public:
  // What the window and the screen showed at the last look at a step still waiting, for the
  // failure's message.
  std::function<std::string()> Describe;

  void Add(std::string what, std::function<void()> act, std::function<bool()> done) {
    List.push_back(Step{std::move(what), std::move(act), std::move(done)});
  }
  bool Run() {
    while (At < List.size()) {
      if (!Acted) {
        if (List[At].Act) List[At].Act();
        Acted = true;
      }
      if (!List[At].Done()) {
        if (Describe) Seen = Describe();
        return false;
      }
      ++At;
      Acted = false;
    }
    return true;
  }
  // The step still waiting, for the failure's message.
  std::string Waiting() const { return At < List.size() ? List[At].What + " (" + Seen + ")" : "none"; }
  std::string Name() const { return At < List.size() ? List[At].What : "none"; }

 private:
  std::vector<Step> List;
  std::string Seen;
  std::size_t At = 0;
  bool Acted = false;
};

class MainWindowUnderManager : public MainWindowTest, public testing::WithParamInterface<WindowManager> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!XvfbServer::Available() || !XvfbServer::Available(GetParam()))
      GTEST_SKIP() << "Xvfb or " << WindowManagerName(GetParam()) << " is not available";
    ASSERT_TRUE(UseXvfbDisplay({kScreenWidth, kScreenHeight, XvfbTestDpi(), GetParam()}, Server));
    Probe = XOpenDisplay(Server->Name().c_str());
    ASSERT_NE(Probe, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(Probe, &event, &error, &major, &minor))
      GTEST_SKIP() << "the server has no XTest";
  }
  void TearDown() override {
    // A test stopped with a button held leaves it up for the next test on the server.
    if (Probe) {
      for (unsigned button : Held) XTestFakeButtonEvent(Probe, button, False, CurrentTime);
      XCloseDisplay(Probe);
    }
    platform::SetDisplay(nullptr);
    MainWindowTest::TearDown();
  }

  bool Managed() const { return GetParam() != WindowManager::kNone; }

  // The window is shown with the device read, nothing open above it (the start-up dialog
  // included), its X window found by the name it carries and its size (the start-up dialog carries
  // the name too), viewable, and the layer's rectangle where the server shows it.
  bool Ready(const ScriptedMainWindow& dlg, const WindowsAbove& above) {
    if (dlg.BlocksDecoded == 0 || above.Open != 0 || OpenStartupDialog() != nullptr ||
        platform::test::TopModalWindow() != dlg.GetSafeHwnd() || !platform::test::Enabled(dlg.GetSafeHwnd()))
      return false;
    Main = dlg.GetSafeHwnd();
    if (XId == 0) {
      const RECT r = platform::test::WindowRect(Main);
      std::vector<::Window> named;
      {
        // A window of a manager's or the start-up dialog's may go between the listing and the look.
        XErrorsIgnored ignored;
        XWindowsNamed(Probe, DefaultRootWindow(Probe), platform::ToUtf8(platform::DesktopName()), named);
        for (::Window candidate : named) {
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(Probe, candidate, &attributes) && attributes.width == r.right - r.left &&
              attributes.height == r.bottom - r.top)
            XId = candidate;
        }
        XSync(Probe, False);
      }
      if (XId == 0) return false;
      XSelectInput(Probe, XId, StructureNotifyMask);
    }
    return XPlaceOf(Probe, XId).Viewable && Agrees();
  }

  POINT Corner() {
    const XPlace real = XPlaceOf(Probe, XId);
    return POINT{real.Left, real.Top};
  }
  // The layer's rectangle stands where the server shows the window.
  bool Agrees() {
    const RECT r = platform::test::WindowRect(Main);
    return POINT{r.left, r.top} == Corner();
  }

  // Where a control of the main window is on the screen, from where the server shows the window
  // and the control's place in it.
  RECT OnScreen(HWND control) {
    const RECT top = platform::test::WindowRect(Main);
    RECT r = platform::test::WindowRect(control);
    const POINT corner = Corner();
    OffsetRect(&r, corner.x - top.left, corner.y - top.top);
    return r;
  }
  POINT MiddleOnScreen(int id) {
    const RECT r = OnScreen(platform::test::FindChild(Main, id));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  void MoveTo(POINT screen) {
    XTestFakeMotionEvent(Probe, -1, screen.x, screen.y, CurrentTime);
    XSync(Probe, False);
  }
  void Button(unsigned button, bool down) {
    if (down) {
      Held.insert(button);
    } else {
      Held.erase(button);
    }
    XTestFakeButtonEvent(Probe, button, down ? True : False, CurrentTime);
    XSync(Probe, False);
  }
  void Click(POINT screen, unsigned button = 1) {
    MoveTo(screen);
    Button(button, true);
    Button(button, false);
  }
  void ClickControl(int id, unsigned button = 1) { Click(MiddleOnScreen(id), button); }

  // What the screen shows of a rectangle of it (empty when any of it is off the screen), and what a
  // window's image holds of the window, without the unused top byte.
  std::vector<std::uint32_t> ScreenPixels(const RECT& r) {
    std::vector<std::uint32_t> pixels;
    if (r.left < 0 || r.top < 0 || r.right > kScreenWidth || r.bottom > kScreenHeight || r.right <= r.left ||
        r.bottom <= r.top)
      return pixels;
    XImage* shot =
        XGetImage(Probe, DefaultRootWindow(Probe), r.left, r.top, static_cast<unsigned>(r.right - r.left),
                  static_cast<unsigned>(r.bottom - r.top), AllPlanes, ZPixmap);
    if (!shot) return pixels;
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = 0; x < r.right - r.left; ++x)
        pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFFu);
    XDestroyImage(shot);
    return pixels;
  }
  std::vector<std::uint32_t> ScreenPixels(int id) {
    return ScreenPixels(OnScreen(platform::test::FindChild(Main, id)));
  }
  static std::vector<std::uint32_t> ImagePixels(HWND window) {
    std::vector<std::uint32_t> pixels;
    platform::ReadWindowPixels(window, &pixels, nullptr, nullptr);
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
  }
  // The screen shows what the window drew of the control.
  bool ScreenShows(int id) {
    const std::vector<std::uint32_t> screen = ScreenPixels(id);
    return !screen.empty() && screen == ImagePixels(platform::test::FindChild(Main, id));
  }

  // The window's _NET_WM_NAME, as xprop shows it and a task bar reads it.
  std::string NetWmName() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(Probe, XId, XInternAtom(Probe, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(Probe, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
      name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return name;
  }

  // Where the window and the pointer are and what the window's state is, as a failure tells it.
  std::string State() {
    const POINT corner = Corner();
    const RECT layer = platform::test::WindowRect(Main);
    ::Window root = 0, child = 0;
    int x = 0, y = 0, ownX = 0, ownY = 0;
    unsigned buttons = 0;
    XQueryPointer(Probe, DefaultRootWindow(Probe), &root, &child, &x, &y, &ownX, &ownY, &buttons);
    return "the window at " + std::to_string(corner.x) + "," + std::to_string(corner.y) +
           ", the layer's at " + std::to_string(layer.left) + "," + std::to_string(layer.top) +
           ", viewable " + std::to_string(XPlaceOf(Probe, XId).Viewable) + ", iconic " +
           std::to_string(IsIconic(Main)) + ", the pointer at " + std::to_string(x) + "," +
           std::to_string(y) + " with buttons " + std::to_string(buttons >> 8);
  }

  // A point of the window's body: no control under it, so a press there drags the window.
  POINT BodyPoint() {
    const RECT top = platform::test::WindowRect(Main);
    for (int y = 8; y < top.bottom - top.top; y += 8)
      for (int x = 8; x < top.right - top.left; x += 8)
        if (WindowFromPoint(POINT{top.left + x, top.top + y}) == Main) return POINT{x, y};
    return POINT{-1, -1};
  }

  // The X window has gone from the screen: unmapped or destroyed.
  bool XWindowGone() {
    XEvent e;
    return XCheckTypedWindowEvent(Probe, XId, DestroyNotify, &e) ||
           XCheckTypedWindowEvent(Probe, XId, UnmapNotify, &e);
  }

  XvfbServer* Server = nullptr;
  Display* Probe = nullptr;
  HWND Main = nullptr;
  ::Window XId = 0;
  std::set<unsigned> Held;
};

TEST_P(MainWindowUnderManager, ClicksADragAndTheWheelLandWhereThePointerIsAndTheCloseButtonCloses) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const int maskByte = RouteMaskOffset(kClickedOutput) + 2;
  const int cellBit = 1 << kClickedInput;
  const auto routed = [&] {
    return (device.State().Block[static_cast<std::size_t>(maskByte)] & cellBit) != 0;
  };
  const auto gain = [&](int band) {
    return ImageWord(device.State(), OutputFieldsOf(kClickedOutput).Gains + 2 * band);
  };
  const bool routedBefore = routed();
  ASSERT_EQ(gain(kFocusedBand), kFlatGain);
  ASSERT_EQ(gain(kWheeledBand), kFlatGain);

  ScriptedMainWindow dlg;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  Steps steps;
  steps.Add("the window shown and read", nullptr, [&] { return Ready(dlg, above); });

  // The drag: a press on the body, six moves each followed by the window, the release.
  POINT start{}, grip{}, travel{};
  steps.Add(
      "a press on the body",
      [&] {
        start = Corner();
        const POINT body = BodyPoint();
        grip = POINT{start.x + body.x, start.y + body.y};
        const RECT r = platform::test::WindowRect(Main);
        // Towards the side with the more room.
        travel.x = start.x > kScreenWidth - (start.x + r.right - r.left) ? -10 : 10;
        travel.y = start.y > kScreenHeight - (start.y + r.bottom - r.top) ? -5 : 5;
        ASSERT_GE(body.x, 0) << "no point of the body without a control";
        MoveTo(grip);
        Button(1, true);
      },
      [] { return true; });
  for (int step = 1; step <= 6; ++step) {
    steps.Add(
        "drag step " + std::to_string(step),
        [&, step] {
          MoveTo(POINT{grip.x + travel.x * step, grip.y + travel.y * step});
        },
        [&, step] {
          return Corner() == (POINT{start.x + travel.x * step, start.y + travel.y * step}) && Agrees();
        });
  }
  steps.Add(
      "the release", [&] { Button(1, false); }, [&] { return Agrees(); });

  std::vector<std::uint32_t> ch3Before, ch1Before;
  steps.Add(
      "a click on CH3's select button",
      [&] {
        ch3Before = ScreenPixels(ChannelSelectIds[kClickedOutput]);
        ch1Before = ScreenPixels(ChannelSelectIds[0]);
        ClickControl(ChannelSelectIds[kClickedOutput]);
      },
      [&] {
        return Model.CurrentChannel == kClickedOutput && ScreenShows(ChannelSelectIds[kClickedOutput]) &&
               ScreenShows(ChannelSelectIds[0]);
      });
  std::vector<std::uint32_t> ch3After, ch1After, cellBefore, cellAfter;
  steps.Add(
      "a click on CH3's AUX1 routing cell",
      [&] {
        ch3After = ScreenPixels(ChannelSelectIds[kClickedOutput]);
        ch1After = ScreenPixels(ChannelSelectIds[0]);
        cellBefore = ScreenPixels(MixButtonIds[kClickedOutput][kClickedInput]);
        ClickControl(MixButtonIds[kClickedOutput][kClickedInput]);
      },
      [&] { return routed() != routedBefore && ScreenShows(MixButtonIds[kClickedOutput][kClickedInput]); });
  steps.Add(
      "a click in band 20's gain box",
      [&] {
        cellAfter = ScreenPixels(MixButtonIds[kClickedOutput][kClickedInput]);
        ClickControl(kBandGainEditIds[kFocusedBand]);
      },
      [&] {
        return platform::test::Focus() == platform::test::FindChild(Main, kBandGainEditIds[kFocusedBand]);
      });
  steps.Add(
      "a wheel notch over band 22's slider", [&] { ClickControl(kBandSliderIds[kWheeledBand], 5); },
      [&] { return gain(kWheeledBand) != kFlatGain; });
  HWND focusAfterWheel = nullptr;
  int sliderPos = -1;
  CString focusedText, wheeledText;
  // The source combo's drop list opens right under the box where the server shows the window,
  // nothing of a frame over the box, and closes at a click on the box.
  HWND combo = nullptr, list = nullptr, wheeledBox = nullptr;
  steps.Add(
      "a click on the source combo",
      [&] {
        focusAfterWheel = platform::test::Focus();
        wheeledBox = platform::test::FindChild(Main, kBandGainEditIds[kWheeledBand]);
        combo = platform::test::FindChild(Main, kSourceComboId);
        sliderPos = platform::test::ControlPos(platform::test::FindChild(Main, kBandSliderIds[kWheeledBand]));
        focusedText =
            platform::test::WindowText(platform::test::FindChild(Main, kBandGainEditIds[kFocusedBand]));
        wheeledText = platform::test::WindowText(wheeledBox);
        ClickControl(kSourceComboId);
      },
      [&] {
        list = platform::test::ComboDropList(combo);
        if (list == nullptr) return false;
        const RECT box = OnScreen(combo);
        const RECT r = platform::test::WindowRect(list);
        const RECT listRect{box.left, box.bottom, box.left + r.right - r.left, box.bottom + r.bottom - r.top};
        const std::vector<std::uint32_t> shown = ScreenPixels(listRect);
        return ScreenShows(kSourceComboId) && !shown.empty() && shown == ImagePixels(list);
      });
  steps.Add(
      "a click on the source combo with its list open", [&] { ClickControl(kSourceComboId); },
      [&] { return platform::test::ComboDropList(combo) == nullptr && ScreenShows(kSourceComboId); });
  steps.Add(
      "a click on the close button", [&] { ClickControl(kCloseButtonId); }, [] { return false; });
  steps.Describe = [&] { return State(); };
  dlg.Script = [&] { return steps.Run(); };
  dlg.DoModal();

  EXPECT_FALSE(dlg.TimedOut) << "still waiting for: " << steps.Waiting();
  EXPECT_EQ(steps.Name(), "a click on the close button") << "the window closed before the script was done";
  EXPECT_FALSE(IsWindow(Main)) << "the close button closes the window";
  EXPECT_TRUE(PumpUntil([&] { return XWindowGone(); })) << "the X window stays on the screen";

  EXPECT_EQ(Model.CurrentChannel, kClickedOutput);
  EXPECT_TRUE(ChannelLooksSelected(kClickedOutput));
  ASSERT_FALSE(ch3Before.empty()) << "CH3's select button is off the screen";
  EXPECT_NE(ch3After, ch3Before) << "CH3's button looks selected on the screen";
  EXPECT_NE(ch1After, ch1Before) << "CH1's button no longer looks selected";

  EXPECT_EQ((Model.RouteMasks[kClickedOutput] & cellBit) != 0, !routedBefore);
  EXPECT_EQ(routed(), !routedBefore) << "the clicked cell's bit on the device";
  EXPECT_NE(cellAfter, cellBefore) << "the cell's face on the screen";

  EXPECT_EQ(gain(kWheeledBand), kFlatGain + 1) << "one notch towards the user lowers the band by 0.1 dB";
  EXPECT_EQ(gain(kFocusedBand), kFlatGain) << "the focused box's band stays";
  EXPECT_EQ(Model.BandGains[kClickedOutput][kWheeledBand], kFlatGain + 1);
  EXPECT_EQ(sliderPos, kFlatGain + 1);
  EXPECT_EQ(wheeledText, CString(L"-0.1"));
  EXPECT_EQ(focusedText, CString(L"0.0"));
  EXPECT_EQ(focusAfterWheel, wheeledBox) << "the wheeled slider's box takes the focus";
}

TEST_P(MainWindowUnderManager, MinimiseThenRestoreLeavesAWindowThatTakesAClickAndShowsTheDeviceGone) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  ScriptedMainWindow dlg;
  AsMainWindow main(dlg);
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  Steps steps;
  steps.Add("the window shown and read", nullptr, [&] {
    return Ready(dlg, above) &&
           platform::test::WindowText(platform::test::FindChild(Main, kConnectionLabelId)) == L"Connected";
  });
  bool wasIconic = false;
  if (Managed()) {
    // The manager iconifies the window; then it is mapped again from outside, as a task bar or
    // `xdotool windowmap` does.
    steps.Add(
        "the minimise button", [&] { ClickControl(kMinimizeButtonId); },
        [&] {
          wasIconic = IsIconic(Main) && !XPlaceOf(Probe, XId).Viewable;
          return wasIconic;
        });
    steps.Add(
        "a restore from outside",
        [&] {
          XMapWindow(Probe, XId);
          XSync(Probe, False);
        },
        [&] { return !IsIconic(Main) && XPlaceOf(Probe, XId).Viewable && Agrees(); });
  } else {
    // Nothing iconifies the window: the click after the minimise comes in order behind it.
    steps.Add(
        "the minimise button", [&] { ClickControl(kMinimizeButtonId); }, [] { return true; });
  }
  std::vector<std::uint32_t> ch3Before;
  steps.Add(
      "a click on CH3's select button",
      [&] {
        ch3Before = ScreenPixels(ChannelSelectIds[kClickedOutput]);
        ClickControl(ChannelSelectIds[kClickedOutput]);
      },
      [&] {
        return Model.CurrentChannel == kClickedOutput && ScreenShows(ChannelSelectIds[kClickedOutput]) &&
               ScreenPixels(ChannelSelectIds[kClickedOutput]) != ch3Before;
      });
  bool iconicAfterClick = true, viewableAfterClick = false;
  std::string shownName;
  std::vector<std::uint32_t> labelConnected;
  steps.Add(
      "the device's end",
      [&] {
        shownName = NetWmName();
        iconicAfterClick = IsIconic(Main);
        viewableAfterClick = XPlaceOf(Probe, XId).Viewable;
        labelConnected = ScreenPixels(kConnectionLabelId);
        device.StopServing();
        device.CloseConnection();
      },
      [&] {
        return platform::test::WindowText(platform::test::FindChild(Main, kConnectionLabelId)) ==
                   L"Disconnect" &&
               ScreenShows(kConnectionLabelId) && ScreenShows(kUsbPictureId) &&
               ScreenPixels(kConnectionLabelId) != labelConnected;
      });
  // The screen once it shows the device gone, frame and all, saved for a look.
  bool shot = false;
  steps.Describe = [&] { return State(); };
  dlg.Script = [&] {
    if (!steps.Run()) return false;
    // Room for a manager's frame around the window.
    const LONG frame = Managed() ? 40 : 0;
    const RECT r = OnScreen(Main);
    const RECT around{std::max(LONG{0}, r.left - frame), std::max(LONG{0}, r.top - frame),
                      std::min(LONG{kScreenWidth}, r.right + frame),
                      std::min(LONG{kScreenHeight}, r.bottom + frame)};
    shot = SaveScreenPng(Probe, around,
                         ShotFolder() + "/restored_" + WindowManagerName(GetParam()) + "_" +
                             std::to_string(XvfbTestDpi()) + "dpi.png");
    return true;
  };
  dlg.DoModal();

  EXPECT_FALSE(dlg.TimedOut) << "still waiting for: " << steps.Waiting();
  EXPECT_TRUE(shot) << "the screen was not saved";
  if (Managed()) {
    EXPECT_TRUE(wasIconic) << "the manager iconified the window";
  }
  EXPECT_FALSE(iconicAfterClick) << "marked minimised while it takes clicks";
  EXPECT_EQ(shownName, platform::ToUtf8(platform::DesktopName())) << "the name the desktop shows";
  EXPECT_TRUE(viewableAfterClick);
  EXPECT_EQ(Model.CurrentChannel, kClickedOutput);
  ASSERT_FALSE(labelConnected.empty()) << "the connection label is off the screen";
}

INSTANTIATE_TEST_SUITE_P(EachManager, MainWindowUnderManager,
                         testing::Values(WindowManager::kNone, WindowManager::kTwm, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return std::string(WindowManagerName(info.param));
                         });

}  // namespace
}  // namespace main_window_test
