// Tests in the real window: the main window on a private Xvfb server against the simulated
// device over TCP on 127.0.0.1, driven by xdotool as a user would (click a number box, step it
// with the arrow keys or the wheel, or type over it and press Enter), checked on the device.
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "model/model.h"
#include "protocol/image_layout.h"
#include "xvfb_main_window_test.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
    if (InputThread.joinable()) InputThread.join();
    DeviceServer.reset();
    MainWindowTest::TearDown();
  }

  // Clicks the middle of the box and then gives the edit's input, from another thread, as the X
  // server's input.
  void Drive(ScriptedMainWindow& dlg, const BoxEdit& edit) {
    if (InputThread.joinable()) InputThread.join();
    const RECT r = platform::test::WindowRect(platform::test::FindChild(dlg, edit.Id));
    const std::string xdotool = "DISPLAY=" + Server->Name() + " xdotool ";
    std::string command = xdotool + "mousemove --sync " + std::to_string((r.left + r.right) / 2) + " " +
                          std::to_string((r.top + r.bottom) / 2) + " click 1 sleep 0.3";
    for (const std::string& step : edit.Input) command += " && " + xdotool + step;
    InputThread = std::thread([command] { EXPECT_EQ(std::system(command.c_str()), 0) << command; });
  }

  // Runs the main window and, once it has read the device and nothing is open above it, the
  // edits one after another: each when the device holds what the one before gave.
  void Run(const std::vector<BoxEdit>& edits) {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(DeviceServer->Port()));
    std::size_t next = 0;
    bool driving = false;
    dlg.Script = [&] {
      if (dlg.BlocksDecoded == 0 || platform::test::TopModalWindow() != dlg.GetSafeHwnd()) return false;
      if (driving && edits[next].Held(DeviceSimulator.State()) == edits[next].Expected) {
        driving = false;
        ++next;
      }
      if (next == edits.size()) return true;
      if (!driving) {
        Drive(dlg, edits[next]);
        driving = true;
      }
      return false;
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
  std::thread InputThread;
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

}  // namespace
}  // namespace main_window_test
