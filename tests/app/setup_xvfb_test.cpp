// Tests in the real window: the main window on a private Xvfb server against the simulated
// device over TCP, the setup dialog opened and driven by xdotool. A factory reset confirmed in its
// box restores the device, which the program reads again; a language picked from its list is the
// language of the program's next start (the program is started twice); and the dialog is saved as
// the X server shows it at DPI classes 0 and 4 in English and Chinese (shot_folder.h), and checked
// for what it shows.
#include "app/veltra.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "shown_controls.h"
#include "test_support/ui_test_replies.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

constexpr int kTunedLevel = 20;

std::string MoveAndClick(HWND window) {
  return "mousemove " + ScreenMiddle(window) + " sleep 0.3 click 1 sleep 0.3";
}

// The setup dialog above the main window, or nullptr.
HWND SetupDialog(const CWnd& mainWindow) {
  HWND top = platform::test::TopModalWindow();
  if (top == nullptr || top == mainWindow.GetSafeHwnd()) return nullptr;
  return platform::test::FindChild(top, kSetupLevelEditId) != nullptr ? top : nullptr;
}

// The static that holds a message box's text.
constexpr int kBoxText = 0xFFFF;

// The message box the setup dialog opened above itself, or nullptr.
HWND BoxAbove(const CWnd& mainWindow) {
  HWND top = platform::test::TopModalWindow();
  if (top == nullptr || top == mainWindow.GetSafeHwnd() || SetupDialog(mainWindow) != nullptr) return nullptr;
  return platform::test::FindChild(top, kBoxText) != nullptr ? top : nullptr;
}

// One run of the program's window against a simulated device on a private X server.
class Session {
 public:
  Session(XvfbServer& server, dspsim::DeviceState state) : Server(server), Simulator(std::move(state)) {
    dspsim::TcpServerOptions options;
    options.Port = 0;
    options.FrameGapMs = 0;
    Device = std::make_unique<dspsim::TcpServer>(Simulator, options);
    std::string error;
    EXPECT_TRUE(Device->Start(error)) << error;
    Dlg.UseLinkSettings(SettingsFor(Device->Port()));
  }
  ~Session() { Input.reset(); }

  // Runs the window as the application's main window; xdotool's commands must all have worked.
  void Run() {
    platform::SetMainWnd(&Dlg);
    Dlg.DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(Dlg.TimedOut);
    if (Input) {
      EXPECT_TRUE(Input->Done());
      EXPECT_EQ(Input->ExitCode(), 0);
    }
  }
  // Starts xdotool on the commands when nothing runs; true while it runs.
  bool Drive(const std::string& commands) {
    if (Input && !Input->Done()) return true;
    if (Input) {
      EXPECT_EQ(Input->ExitCode(), 0) << commands;
    }
    Input = std::make_unique<XdoTool>(Server.Name(), commands);
    return true;
  }
  bool Idle() const { return !Input || Input->Done(); }
  bool ReadDone() const { return Dlg.BlocksDecoded > 0; }

  XvfbServer& Server;
  dspsim::Simulator Simulator;
  std::unique_ptr<dspsim::TcpServer> Device;
  ScriptedMainWindow Dlg;
  std::unique_ptr<XdoTool> Input;
};

// The program's shared X server at a DPI as its display while the object lives, then the headless
// display again.
class XDisplay {
 public:
  explicit XDisplay(int dpi) { Up = UseXvfbDisplay({2600, 1600, dpi}, Server); }
  ~XDisplay() { platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>()); }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  XvfbServer* Server = nullptr;
  bool Up = false;
};

class SetupXvfb : public MainWindowTest {
 protected:
  void SetUp() override {
    if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
    MainWindowTest::SetUp();
  }
};

// The setup button, the factory reset button and Enter on the question's Yes, all in the real
// window: the device is back at its factory settings and the program has read it again.
TEST_F(SetupXvfb, AFactoryResetConfirmedInTheRealWindowRestoresTheDeviceAndTheProgramReadsItAgain) {
  XDisplay display(96);
  ASSERT_TRUE(display.Up);
  XvfbServer& server = *display.Server;
  dspsim::DeviceState tuned = dspsim::FactoryState("VD2-DSP12", "V1.00");
  tuned.Image[OutputFieldsOf(0).Level] = kTunedLevel;
  Session session(server, tuned);
  ScriptedMainWindow& dlg = session.Dlg;
  // The question opens in the real window, where xdotool answers it.
  platform::test::SetMessageBoxReply(platform::test::OpenEveryBox);
  int imagesBefore = 0;
  int stage = 0;
  dlg.Script = [&] {
    if (!session.ReadDone() || !session.Idle()) return false;
    HWND setup = SetupDialog(dlg);
    switch (stage) {
      case 0:
        if (Model.OutputVolumes[0] != kTunedLevel) return false;
        imagesBefore = dlg.ImagesDecoded;
        session.Drive(MoveAndClick(platform::test::FindChild(dlg, kSetupButtonId)));
        ++stage;
        return false;
      case 1:
        if (setup == nullptr) return false;
        session.Drive(MoveAndClick(platform::test::FindChild(setup, kSetupFactoryResetButtonId)));
        ++stage;
        return false;
      case 2:
        // The question's default button is Yes.
        if (BoxAbove(dlg) == nullptr) return false;
        session.Drive("key Return");
        ++stage;
        return false;
      default:
        return setup == nullptr && dlg.ImagesDecoded > imagesBefore && dlg.BlocksDecoded > 1 &&
               Model.OutputVolumes[0] == 0;
    }
  };
  session.Run();
  EXPECT_EQ(stage, 3);
  const dspsim::DeviceState factory = dspsim::FactoryState("VD2-DSP12", "V1.00");
  EXPECT_EQ(session.Simulator.State().Image, factory.Image);
  EXPECT_EQ(Model.OutputVolumes[0], 0) << "the model was read from the reset device";
}

std::vector<BYTE> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Two starts of the program: the first, in English, picks Chinese from the setup dialog's list with
// the mouse and the keyboard and closes; the second starts in Chinese.
TEST_F(SetupXvfb, ALanguagePickedInTheRealWindowIsTheLanguageOfTheNextStart) {
  XDisplay display(96);
  ASSERT_TRUE(display.Up);
  XvfbServer& server = *display.Server;
  const auto settings =
      std::filesystem::temp_directory_path() / ("veltra-setup-xvfb-" + std::to_string(getpid()));
  std::filesystem::remove_all(settings);
  platform::SetDriveFolder(L'C', settings);
  platform::SetSystemLocaleName("en_US.UTF-8");
  CString sourceLabel[2];
  CString notice;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    CVeltraApp app;
    app.DetectLegacyWindows();
    app.SelectUiLanguage();
    Session session(server, dspsim::FactoryState("VD2-DSP12", "V1.00"));
    ScriptedMainWindow& dlg = session.Dlg;
    // The first start's notice opens in the real window, where xdotool answers it.
    platform::test::SetMessageBoxReply(start == 0
                                           ? platform::test::MessageBoxReply(platform::test::OpenEveryBox)
                                           : platform::test::MessageBoxReply());
    int stage = 0;
    dlg.Script = [&] {
      if (!session.ReadDone() || !session.Idle()) return false;
      sourceLabel[start] = platform::test::WindowText(platform::test::FindChild(dlg, kSourceLabelId));
      HWND setup = SetupDialog(dlg);
      if (stage == 0) {
        ++stage;
        // Each start's window saved for a look when asked.
        if (const char* dir = std::getenv("VELTRA_SHOT_DIR")) {
          session.Drive("sleep 0.5 && DISPLAY=" + server.Name() + " import -window root -crop " +
                        ScreenCrop(dlg) + " " + dir + "/language-start-" + std::to_string(start + 1) +
                        ".png");
          return false;
        }
      }
      if (start == 1) return true;
      switch (stage) {
        case 1:
          session.Drive(MoveAndClick(platform::test::FindChild(dlg, kSetupButtonId)));
          ++stage;
          return false;
        case 2:
          if (setup == nullptr) return false;
          // Auto to Chinese in the dropped list, picked with Enter.
          session.Drive(MoveAndClick(platform::test::FindChild(setup, kSetupLanguageComboId)) +
                        " key Down sleep 0.2 key Return");
          ++stage;
          return false;
        case 3:
          // Enter on the notice's OK.
          if (HWND box = BoxAbove(dlg)) {
            notice = platform::test::WindowText(platform::test::FindChild(box, kBoxText));
            session.Drive("key Return");
            ++stage;
          }
          return false;
        case 4:
          // Then the Cancel button, once the notice has closed.
          if (setup == nullptr) return false;
          session.Drive(MoveAndClick(platform::test::FindChild(setup, IDCANCEL)));
          ++stage;
          return false;
        default:
          return setup == nullptr;
      }
    };
    session.Run();
    if (start == 0) {
      EXPECT_EQ(notice, L"重启软件后生效(After restarting the software, it takes effect).");
      EXPECT_EQ(UiLanguageId, 1033);
      EXPECT_EQ(FileBytes(settings / "DspLanguage.ini"), (std::vector<BYTE>{0x04, 0x08}));
    } else {
      EXPECT_EQ(UiLanguageId, 2052);
      EXPECT_EQ(UiLanguageChoice, LanguageChoice::kChinese);
    }
    ResetProgramToLoadState();
  }
  EXPECT_EQ(sourceLabel[0].Left(4), L"SRC:");
  EXPECT_EQ(sourceLabel[1].Left(3), L"音源:");
  platform::SetSystemLocaleName("");
  std::filesystem::remove_all(settings);
}

// The dialog opened by a click of the setup button, saved as the X server shows it. Every control
// lies inside the dialog, every text fits its control and the level box shows the device's level.
void SaveSetupDialog(XvfbServer& server, const std::string& path) {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  state.Block[kHiLevelMixOffset] = 12;
  state.Flags = 0x01;
  Session session(server, state);
  ScriptedMainWindow& dlg = session.Dlg;
  int stage = 0;
  CString level;
  std::vector<std::string> cut;
  dlg.Script = [&] {
    if (!session.ReadDone() || !session.Idle()) return false;
    HWND setup = SetupDialog(dlg);
    switch (stage) {
      case 0:
        session.Drive(MoveAndClick(platform::test::FindChild(dlg, kSetupButtonId)));
        ++stage;
        return false;
      case 1: {
        if (setup == nullptr) return false;
        level = platform::test::WindowText(platform::test::FindChild(setup, kSetupLevelEditId));
        cut = ControlsCutOrOutside(setup);
        const RECT r = platform::test::WindowRect(setup);
        const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
                                 "+" + std::to_string(r.left) + "+" + std::to_string(r.top);
        session.Drive("sleep 0.5 && DISPLAY=" + server.Name() + " import -window root -crop " + crop + " " +
                      path);
        ++stage;
        return false;
      }
      case 2:
        session.Drive(MoveAndClick(platform::test::FindChild(setup, IDCANCEL)));
        ++stage;
        return false;
      default:
        return setup == nullptr;
    }
  };
  session.Run();
  EXPECT_EQ(level, L"-12dB");
  for (const std::string& fault : cut) ADD_FAILURE() << fault;
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SetupXvfb, ScreenshotsOfTheDialogAtClassesZeroAndFourInEnglishAndChinese) {
  if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "import is not there";
  const std::string dir = ShotFolder();
  for (const int dpi : {96, 192}) {
    XDisplay display(dpi);
    ASSERT_TRUE(display.Up);
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(testing::Message() << dpi << " " << language);
      UiLanguageId = language;
      SetThreadUILanguage(language);
      SaveSetupDialog(*display.Server, dir + "/setup-" + (language == 1033 ? "en" : "zh") + "-" +
                                           std::to_string(dpi) + ".png");
      ResetProgramToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
