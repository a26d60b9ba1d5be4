// Tests in the real window: the main window on a private Xvfb server (DPI class 0) against
// the simulated device over TCP, driven by xdotool. The filter dialog, opened from the main
// window, takes a low-pass slope from its drop list and a typed high-pass frequency, both of
// which reach the device while it is open; a click on a mute button mutes the output on the
// device; a click on the delay unit button shows every delay in centimetres and sends nothing.
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "model/model.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "xvfb_main_window_test.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "xdotool_places.h"
#include "xdotool_runner.h"

namespace main_window_test {
namespace {

constexpr int kSlope24 = 2;
constexpr int kDelayStep = 48;

int ImageWord(const dspsim::DeviceState& state, int offset) {
  return state.Image[offset] << 8 | state.Image[offset + 1];
}

class ChannelEditingXvfb : public XvfbMainWindowTest {
 protected:
  void SetUp() override {
    XvfbMainWindowTest::SetUp();
    if (IsSkipped()) return;
    dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
    state.Image[OutputFieldsOf(0).Delay] = 0;
    state.Image[OutputFieldsOf(0).Delay + 1] = kDelayStep;
    Simulator = std::make_unique<dspsim::Simulator>(state);
    dspsim::TcpServerOptions options;
    options.Port = 0;
    options.FrameGapMs = 0;
    Device = std::make_unique<dspsim::TcpServer>(*Simulator, options);
    std::string error;
    ASSERT_TRUE(Device->Start(error)) << error;
    Dlg = std::make_unique<ScriptedMainWindow>();
    Dlg->UseLinkSettings(SettingsFor(Device->Port()));
  }
  void TearDown() override {
    Input.reset();
    Dlg.reset();
    Device.reset();
    MainWindowTest::TearDown();
  }

  // Runs the window, the main window as the application makes it.
  void Run() {
    platform::SetMainWnd(Dlg.get());
    Dlg->DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(Dlg->TimedOut);
    if (Input) {
      EXPECT_TRUE(Input->Done());
      EXPECT_EQ(Input->ExitCode(), 0);
    }
  }
  // The device's image once the read is in, so that an edit reaches it.
  bool ReadDone() const { return Dlg->BlocksDecoded > 0; }
  const dspsim::DeviceState State() const { return Simulator->State(); }

  // Made after the link's reset, so that its delay boxes are where the decoder puts the delays.
  std::unique_ptr<ScriptedMainWindow> Dlg;
  std::unique_ptr<dspsim::Simulator> Simulator;
  std::unique_ptr<dspsim::TcpServer> Device;
  std::unique_ptr<XdoTool> Input;
};

TEST_F(ChannelEditingXvfb, TheFilterDialogSendsASlopeAndAFrequencyToTheDevice) {
  bool opened = false;
  bool closed = false;
  CString mainCombo;
  Dlg->Script = [&] {
    if (!ReadDone()) return false;
    if (!opened) {
      opened = true;
      // The launcher button is hidden in the main window: its click, as the button would send
      // it. The dialog runs its own loop inside this post; xdotool drives it meanwhile.
      Dlg->PostMessage(WM_COMMAND, MAKEWPARAM(kFilterSetupButtonId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(platform::test::FindChild(*Dlg, kFilterSetupButtonId)));
      return false;
    }
    HWND dialog = platform::test::TopModalWindow();
    if (!Input) {
      if (dialog == nullptr || dialog == Dlg->GetSafeHwnd()) return false;
      // The low-pass slope list dropped, up from OFF to 24dB/Oct and picked; the high-pass
      // frequency typed (a typed text takes the rest of its command line) and entered; Enter once
      // more, which leaves the dialog open; then the Cancel button.
      const std::string commands = "mousemove " + ScreenMiddle(::GetDlgItem(dialog, kLowPassSlopeComboId)) +
                                   " sleep 0.3 click 1 sleep 0.3 key Up Up Up Up Up sleep 0.2 key Return "
                                   "sleep 0.3 mousemove " +
                                   ScreenMiddle(::GetDlgItem(dialog, kLowCutEditId)) +
                                   " sleep 0.3 click 1 sleep 0.2 type 120 && DISPLAY=" + Server->Name() +
                                   " xdotool sleep 0.2 key Return sleep 0.3 key Return sleep 1.5";
      Input = std::make_unique<XdoTool>(Server->Name(), commands);
      return false;
    }
    if (!Input->Done()) return false;
    if (!closed) {
      EXPECT_NE(dialog, Dlg->GetSafeHwnd()) << "Enter leaves the dialog open";
      closed = true;
      ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return false;
    }
    const dspsim::DeviceState s = State();
    mainCombo = platform::test::WindowText(platform::test::FindChild(*Dlg, kLowPassSlopeComboId));
    return s.Image[OutputFieldsOf(0).LowPassSlope] == kSlope24 &&
           ImageWord(s, OutputFieldsOf(0).HighPassFreq) == 120;
  };
  Run();
  EXPECT_EQ(Model.LowPassSlopes[0], kSlope24);
  EXPECT_EQ(Model.HighPassFreqs[0], 120);
  EXPECT_EQ(State().Image[OutputFieldsOf(0).LowPassSlope], kSlope24);
  EXPECT_EQ(ImageWord(State(), OutputFieldsOf(0).HighPassFreq), 120);
  EXPECT_EQ(mainCombo, L"24dB/Oct") << "the main window's box shows the dialog's choice";
}

TEST_F(ChannelEditingXvfb, AMuteClickSilencesTheOutputOnTheDevice) {
  CString muteText;
  Dlg->Script = [&] {
    if (!ReadDone()) return false;
    if (!Input) {
      Input = std::make_unique<XdoTool>(
          Server->Name(), "mousemove " + ScreenMiddle(platform::test::FindChild(*Dlg, MuteButtonIds[1])) +
                              " sleep 0.3 click 1");
      return false;
    }
    muteText = platform::test::WindowText(platform::test::FindChild(*Dlg, MuteButtonIds[1]));
    return Input->Done() && (State().Image[OutputFieldsOf(1).Level] & 0x7F) == kLevelOff;
  };
  Run();
  EXPECT_EQ(Model.OutputVolumes[1], kLevelOff);
  EXPECT_EQ(muteText, L"静音");
  EXPECT_EQ(State().Image[OutputFieldsOf(1).Level] & 0x7F, kLevelOff);
}

TEST_F(ChannelEditingXvfb, TheDelayUnitButtonShowsEveryDelayInCentimetres) {
  CString before, after;
  int stepOnDevice = -1;
  Dlg->Script = [&] {
    if (!ReadDone()) return false;
    if (!Input) {
      before = platform::test::WindowText(platform::test::FindChild(*Dlg, DelayEditIds[0]));
      Input = std::make_unique<XdoTool>(
          Server->Name(), "mousemove " + ScreenMiddle(platform::test::FindChild(*Dlg, DelayUnitIds[0])) +
                              " sleep 0.3 click 1 sleep 0.5");
      return false;
    }
    if (!Input->Done()) return false;
    after = platform::test::WindowText(platform::test::FindChild(*Dlg, DelayEditIds[0]));
    stepOnDevice = ImageWord(State(), OutputFieldsOf(0).Delay);
    return true;
  };
  Run();
  EXPECT_EQ(before, L"1.000");
  EXPECT_EQ(after, L"34.000");
  EXPECT_EQ(Model.DelayUnit, DelayShownIn::kCentimetres);
  EXPECT_EQ(stepOnDevice, kDelayStep) << "the step stays";
  Model.DelayUnit = DelayShownIn::kMilliseconds;
}

}  // namespace
}  // namespace main_window_test
