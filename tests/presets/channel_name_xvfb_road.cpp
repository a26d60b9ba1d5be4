// Roads through the real window: the main window on a private Xvfb server against the simulated
// device over TCP, driven by xdotool. A double click on CH2's select button opens its rename
// dialog; the name typed there and OK clicked reach the device and the button. With
// VELTRA_SHOT_DIR set, the rename dialog and the source dialog are also saved there as the X
// server shows them, at 96 and 192 DPI, in English and Chinese.
#include "app/main_window_faces.h"
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include "xdotool_runner.h"
#include "xvfb_server.h"

namespace main_window_test {
namespace {

using Name = std::array<std::uint8_t, 20>;

Name NameOf(const std::string& text) {
  Name name{};
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), name.size()), name.begin());
  return name;
}

std::string Middle(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// "WxH+X+Y" of a window on the screen, for import's crop.
std::string Crop(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
         std::to_string(r.left) + "+" + std::to_string(r.top);
}

bool Tools() {
  return XvfbServer::Available() && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The main window on its own X server at a DPI, against the simulated device; the script's steps
// run one after the other, each on every tick until it returns true.
class RealWindow : public MainWindowTest {
 protected:
  using Step = std::function<bool()>;

  void Run(int dpi, LANGID language, std::vector<Step> steps) {
    XvfbServer server;
    ASSERT_TRUE(server.Start(2600, 1600, dpi));
    std::unique_ptr<platform::DisplayBackend> x11 = platform::OpenX11Display(server.Name().c_str());
    ASSERT_NE(x11, nullptr);
    platform::SetDisplay(std::move(x11));
    Server = &server;
    UiLanguageId = language;
    SetThreadUILanguage(language);
    dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
    Sim = &simulator;
    dspsim::TcpServerOptions options;
    options.Port = 0;
    options.FrameGapMs = 0;
    dspsim::TcpServer tcp(simulator, options);
    std::string error;
    ASSERT_TRUE(tcp.Start(error)) << error;
    ScriptedMainWindow dlg;
    Dlg = &dlg;
    dlg.UseLinkSettings(SettingsFor(tcp.Port()));
    dlg.Patience = std::chrono::seconds(60);
    std::size_t next = 0;
    steps.insert(steps.begin(), [&] { return dlg.BlocksDecoded > 0 && DialogAbove() == nullptr; });
    dlg.Script = [&] {
      while (next < steps.size() && steps[next]()) ++next;
      return next == steps.size();
    };
    platform::SetMainWnd(&dlg);
    dlg.DoModal();
    platform::SetMainWnd(nullptr);
    EXPECT_FALSE(dlg.TimedOut) << "stuck at step " << next;
    Final = simulator.State();
    for (auto& run : Runs) {
      EXPECT_TRUE(run->Done());
      EXPECT_EQ(run->ExitCode(), 0);
    }
    Runs.clear();
    platform::SetDisplay(nullptr);
    Dlg = nullptr;
    Sim = nullptr;
    Server = nullptr;
  }

  HWND Control(int id) const { return platform::test::FindChild(*Dlg, id); }
  HWND DialogAbove() const {
    HWND top = platform::test::TopModalWindow();
    return top == Dlg->GetSafeHwnd() ? nullptr : top;
  }
  // Starts xdotool with the commands; true once the last one started has finished.
  void Xdo(const std::string& commands) {
    Runs.push_back(std::make_unique<XdoTool>(Server->Name(), commands));
  }
  bool XdoDone() const { return Runs.empty() || Runs.back()->Done(); }
  // Another program against the same display, after the xdotool commands before it.
  std::string Then(const std::string& command) const {
    return "&& DISPLAY=" + Server->Name() + " " + command;
  }
  // Steps: a double click on output's select button, and the wait for the dialog it opens.
  void OpenRename(std::vector<Step>& steps, int output) {
    steps.push_back([this, output] {
      Xdo("mousemove " + Middle(Control(ChannelSelectIds[output])) +
          " sleep 0.3 click --repeat 2 --delay 80 1");
      return true;
    });
    steps.push_back([this] { return XdoDone() && DialogAbove() != nullptr; });
  }

  XvfbServer* Server = nullptr;
  dspsim::Simulator* Sim = nullptr;
  ScriptedMainWindow* Dlg = nullptr;
  dspsim::DeviceState Final;
  std::vector<std::unique_ptr<XdoTool>> Runs;
};

TEST_F(RealWindow, AChannelRenamedByDoubleClickTypingAndOkIsShownOnTheDevice) {
  if (!Tools()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  CString caption, oldName;
  std::vector<Step> steps;
  OpenRename(steps, 1);
  steps.push_back([&] {
    HWND dialog = DialogAbove();
    oldName = platform::test::WindowText(::GetDlgItem(dialog, kOldChannelNameEditId));
    // A typed text takes the rest of its command line: the click is a second command.
    Xdo("type 'Door L' " +
        Then("xdotool sleep 0.3 mousemove " + Middle(::GetDlgItem(dialog, IDOK)) + " sleep 0.3 click 1"));
    return true;
  });
  steps.push_back([&] {
    if (!XdoDone() || DialogAbove() != nullptr || Sim->State().ChannelNames[1] != NameOf("Door L"))
      return false;
    caption = ChannelButtonName(1);
    return true;
  });
  Run(96, kEnglish, std::move(steps));
  EXPECT_EQ(oldName, L"CH2");
  EXPECT_EQ(Final.ChannelNames[1], NameOf("Door L"));
  EXPECT_EQ(caption, L"Door L");
  EXPECT_EQ(Model.CurrentChannel, 1) << "the double click's first click selected CH2";
}

TEST_F(RealWindow, ScreenshotsOfTheRenameAndSourceDialogsAtClassesZeroAndFourInBothLanguages) {
  const char* dir = std::getenv("VELTRA_SHOT_DIR");
  if (dir == nullptr || !Tools() || std::system("command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "VELTRA_SHOT_DIR, Xvfb, xdotool or import is not there";
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {kEnglish, kChinese}) {
      const std::string suffix =
          std::string(language == kEnglish ? "en" : "zh") + "-" + std::to_string(dpi) + ".png";
      std::vector<Step> steps;
      OpenRename(steps, 4);
      steps.push_back([&] {
        Xdo("type Centre " +
            Then("xdotool sleep 0.3 " + Then("import -window root -crop " + Crop(DialogAbove()) + " " + dir +
                                             "/rename-dialog-" + suffix)));
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone()) return false;
        Xdo("key Escape");
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone() || DialogAbove() != nullptr) return false;
        Dlg->PostMessage(WM_COMMAND, MAKEWPARAM(kSourceButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Control(kSourceButtonId)));
        return true;
      });
      steps.push_back([&] {
        if (DialogAbove() == nullptr) return false;
        Xdo("sleep 0.5 " + Then("import -window root -crop " + Crop(DialogAbove()) + " " + dir +
                                "/source-dialog-" + suffix));
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone()) return false;
        Xdo("key Escape");
        return true;
      });
      steps.push_back([&] { return XdoDone() && DialogAbove() == nullptr; });
      Run(dpi, language, std::move(steps));
      ResetLinkToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
