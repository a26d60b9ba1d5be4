// Tests in the real window: the main window on a private Xvfb server against the simulated
// device over TCP on 127.0.0.1, driven by xdotool as a user would (click a number box, step it
// with the arrow keys or the wheel, or type over it and press Enter), checked on the device.
#include "../platform/display/xdotool_runner.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "model/model.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "xvfb_main_window_test.h"

#include "../platform/display/xdotool_runner.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

int ImageWord(const dspsim::DeviceState& state, int offset) {
  return state.Image[offset] << 8 | state.Image[offset + 1];
}

// One thing a user does in a box and what the device then holds.
struct BoxEdit {
  const char* Name;
  int Id;  // the box's control id
  // xdotool commands after the click, each run on its own (a typed text takes the rest of its
  // command line).
  std::vector<std::string> Input;
  std::function<int(const dspsim::DeviceState&)> Held;
  int Expected;
};

class NumberBoxXvfb : public XvfbMainWindowTest {
 protected:
  void SetUp() override {
    XvfbMainWindowTest::SetUp();
    if (IsSkipped()) return;
    dspsim::TcpServerOptions options;
    options.Port = 0;
    options.FrameGapMs = 0;
    DeviceServer = std::make_unique<dspsim::TcpServer>(DeviceSimulator, options);
    std::string error;
    ASSERT_TRUE(DeviceServer->Start(error)) << error;
  }
  void TearDown() override {
    Input.reset();
    DeviceServer.reset();
    MainWindowTest::TearDown();
  }

  // xdotool's commands, from another thread, as the X server's input.
  void Send(const std::string& commands) {
    Input.reset();
    Input = std::make_unique<XdoTool>(Server->Name(), commands);
  }

  // Runs the main window and, once it has read the device and nothing is open above it, the
  // edits one after another: a click in the middle of the box, the edit's input once the click
  // has given the box the focus (a click the window never got is made again), and the next edit
  // when the device holds what this one gave.
  void Run(const std::vector<BoxEdit>& edits) {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(DeviceServer->Port()));
    std::size_t next = 0;
    std::size_t commandsSent = 0;
    enum class Step { kClick, kFocus, kDevice } step = Step::kClick;
    dlg.Script = [&] {
      if (dlg.BlocksDecoded == 0 || platform::test::TopModalWindow() != dlg.GetSafeHwnd()) return false;
      if (next == edits.size()) return true;
      const BoxEdit& edit = edits[next];
      const HWND box = platform::test::FindChild(dlg, edit.Id);
      switch (step) {
        case Step::kClick: {
          const RECT r = platform::test::WindowRect(box);
          Send("mousemove --sync " + std::to_string((r.left + r.right) / 2) + " " +
               std::to_string((r.top + r.bottom) / 2) + " click 1");
          step = Step::kFocus;
          return false;
        }
        case Step::kFocus:
          if (platform::test::Focus() != box) {
            if (Input->Done()) step = Step::kClick;
            return false;
          }
          commandsSent = 0;
          step = Step::kDevice;
          return false;
        case Step::kDevice:
          // The input's commands one after another, each once the one before has run.
          if (Input->Done() && commandsSent < edit.Input.size()) {
            EXPECT_EQ(Input->ExitCode(), 0);
            Send(edit.Input[commandsSent++]);
          }
          if (commandsSent < edit.Input.size() || edit.Held(DeviceSimulator.State()) != edit.Expected)
            return false;
          ++next;
          step = Step::kClick;
          return next == edits.size();
      }
      return true;
    };
    // The main window, as the application object makes it: the boxes reach it so.
    platform::SetMainWnd(&dlg);
    dlg.DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(dlg.TimedOut);
    for (const BoxEdit& edit : edits) {
      EXPECT_EQ(edit.Held(DeviceSimulator.State()), edit.Expected) << edit.Name;
    }
  }

  dspsim::Simulator DeviceSimulator{dspsim::FactoryState("VD2-DSP12", "V1.00")};
  std::unique_ptr<dspsim::TcpServer> DeviceServer;
  std::unique_ptr<XdoTool> Input;
};

auto Word(int offset) {
  return [offset](const dspsim::DeviceState& state) { return ImageWord(state, offset); };
}

TEST_F(NumberBoxXvfb, ABandGainSteppedThreeTimesAndEnteredReachesTheDevice) {
  Run({{"gain of band 1", 1098, {"key --delay 80 Up Up Up Return"}, Word(OutputFieldsOf(0).Gains), 147}});
}

TEST_F(NumberBoxXvfb, TypedSteppedAndTurnedValuesOfEveryKindOfBoxReachTheDevice) {
  Run({
      {"frequency of band 1 typed",
       1064,
       {"type --delay 80 1234", "key Return"},
       Word(OutputFieldsOf(0).Freqs),
       1234},
      {"Q of band 2 one wheel notch up", 1130, {"click 4"}, Word(OutputFieldsOf(0).Qs + 2), 442},
      {"gain of band 3, reached by Right from band 2",
       1099,
       {"key --delay 80 Right Down Return"},
       Word(OutputFieldsOf(0).Gains + 4),
       151},
      {"Q of band 5, reached by Page Down from its frequency box",
       1068,
       {"key --delay 80 Next Down"},
       Word(OutputFieldsOf(0).Qs + 8),
       418},
      {"delay of CH1 stepped", 1002, {"key --delay 80 Up Up Return"}, Word(OutputFieldsOf(0).Delay), 2},
      {"level of CH1 stepped",
       1014,
       {"key --delay 80 Down Down Down"},
       [](const dspsim::DeviceState& state) { return state.Image[OutputFieldsOf(0).Level] & 0x7F; },
       3},
  });
}

// With band 20's gain box focused, a wheel notch over band 22's slider moves band 22 on the device and
// leaves band 20 alone: the wheel goes to the slider under the pointer, which then gives its own box
// the focus, as a drag of it does.
TEST_F(NumberBoxXvfb, AWheelNotchOverABandsSliderMovesThatBandAndNotTheFocusedBox) {
  constexpr int kFocusedBand = 20, kPointedBand = 22;
  const auto gain = [&](int band) {
    return ImageWord(DeviceSimulator.State(), OutputFieldsOf(0).Gains + 2 * band);
  };
  ASSERT_EQ(gain(kFocusedBand), 150);
  ASSERT_EQ(gain(kPointedBand), 150);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(DeviceServer->Port()));
  // Centre of a control on the screen, for xdotool's mousemove.
  const auto middle = [&](int id) {
    const RECT r = platform::test::WindowRect(platform::test::FindChild(dlg, id));
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
  };
  enum class Step { kClickBox, kTurnWheel, kWaitForDevice } step = Step::kClickBox;
  HWND focusAfter = nullptr, pointedBox = nullptr;
  CString focusedText, pointedText;
  int sliderPos = -1;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || platform::test::TopModalWindow() != dlg.GetSafeHwnd()) return false;
    const HWND focusedBox = platform::test::FindChild(dlg, kBandGainEditIds[kFocusedBand]);
    switch (step) {
      case Step::kClickBox:
        Send("mousemove --sync " + middle(kBandGainEditIds[kFocusedBand]) + " click 1");
        step = Step::kTurnWheel;
        return false;
      case Step::kTurnWheel:
        // The turn waits until the click has given band 20's box the focus; a click the window
        // never got is made again.
        if (platform::test::Focus() != focusedBox) {
          if (Input->Done()) step = Step::kClickBox;
          return false;
        }
        Send("mousemove --sync " + middle(kBandSliderIds[kPointedBand]) + " click 5");
        step = Step::kWaitForDevice;
        return false;
      case Step::kWaitForDevice:
        if (gain(kPointedBand) == 150) return false;
        focusAfter = platform::test::Focus();
        pointedBox = platform::test::FindChild(dlg, kBandGainEditIds[kPointedBand]);
        focusedText = platform::test::WindowText(focusedBox);
        pointedText = platform::test::WindowText(pointedBox);
        sliderPos = platform::test::ControlPos(platform::test::FindChild(dlg, kBandSliderIds[kPointedBand]));
        return true;
    }
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(gain(kPointedBand), 151) << "one notch towards the user lowers the pointed band by 0.1 dB";
  EXPECT_EQ(gain(kFocusedBand), 150) << "the focused box's band stays";
  EXPECT_EQ(Model.BandGains[0][kPointedBand], 151);
  EXPECT_EQ(Model.BandGains[0][kFocusedBand], 150);
  EXPECT_EQ(sliderPos, 151);
  EXPECT_EQ(pointedText, CString(L"-0.1"));
  EXPECT_EQ(focusedText, CString(L"0.0"));
  EXPECT_EQ(focusAfter, pointedBox) << "the moved slider's box takes the focus";
}

}  // namespace
}  // namespace main_window_test
