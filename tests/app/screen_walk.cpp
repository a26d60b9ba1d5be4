// A walk of every screen for a person to look at: the main window under a private Xvfb server at
// the DPI of VELTRA_XVFB_DPI, in the language of VELTRA_UI_LANGUAGE, against the simulated device
// over TCP playing each device model; the start-up dialog as it waits for the device, the read's
// progress dialog as the device is read, then the main window, then each dialog opened as the user
// opens it (xdotool clicks its button), saved and closed. Every picture goes to VELTRA_SHOT_DIR
// as class<N>-<model>-<en|zh>-<window>.png; without that folder the walk is skipped, so a plain
// test run stays fast. scripts/screen_walk.sh runs it over every class and language.
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/dpi.h"
#include "xvfb_test_settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib and cairo last: their macros would clash with the layer's names.
#include "screen_png.h"
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

// The file dialog's action buttons.
constexpr int kLoadFromDevice = 1271;
constexpr int kSaveToDevice = 1269;
constexpr int kLoadFromPc = 1272;
constexpr int kSaveToPc = 1270;
// A message box's text (the open and save dialogs' labels share the id) and their name box.
constexpr int kBoxText = 0xFFFF;
constexpr int kFileNameBox = 1003;

bool Holds(HWND window, int id) {
  return platform::test::FindChild(window, id) != nullptr;
}

bool IsMessageBox(HWND w) {
  return Holds(w, kBoxText) && !Holds(w, kFileNameBox) && !Holds(w, kProgressBarId) &&
         (Holds(w, IDOK) || Holds(w, IDYES));
}

std::string ClickOn(HWND dialog, int id, bool twice) {
  const RECT r = platform::test::WindowRect(platform::test::FindChild(dialog, id));
  return "mousemove " + std::to_string((r.left + r.right) / 2) + " " +
         std::to_string((r.top + r.bottom) / 2) +
         (twice ? " sleep 0.3 click --repeat 2 --delay 80 1 sleep 0.6" : " sleep 0.3 click 1 sleep 0.6");
}

struct ModelCase {
  const char* DeviceId;
  const char* Name;
};

const ModelCase kModels[] = {
    {"VD6-DSP6", "six"},
    {"VDA-DSP10", "ten"},
    {"VD2-DSP12", "twelve"},
};

// One window of the walk: a button of the main window that opens it (its command when the window
// keeps it hidden, or a menu command), and the buttons of the windows on the way (the file
// dialog's action before a slot dialog); the last window is saved and closed.
struct Screen {
  std::string Name;
  int MainButton;
  std::vector<int> Then;
  // The main window's button is double-clicked.
  bool Twice = false;
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"filter", kFilterSetupButtonId, {}},
      {"file", kFileButtonId, {}},
      {"load-slot", kFileButtonId, {kLoadFromDevice}},
      {"save-slot", kFileButtonId, {kSaveToDevice}},
      {"open", kFileButtonId, {kLoadFromPc}},
      {"save", kFileButtonId, {kSaveToPc}},
      {"setup", kSetupButtonId, {}},
      {"source", kSourceButtonId, {}},
      {"rename", ChannelSelectIds[0], {}, true},
      {"mixing", kInputVolButtonId, {}},
      {"delay-cale", kDelayCaleButtonId, {}},
      {"about", static_cast<int>(kAboutMenuCommand), {}},
  };
  return screens;
}

// Walks the screens from the window's script, one look a call: each window is let settle before it
// is saved or clicked, and a window is only taken for the next once it is not the one clicked.
class Walker {
 public:
  Walker(const XvfbServer& server, Display* probe, CWnd& mainWindow, std::string prefix)
      : Server(server), Probe(probe), MainWindow(mainWindow), Prefix(std::move(prefix)) {}

  // True once every screen is saved and closed.
  bool Advance() {
    if (Input) {
      if (!Input->Done()) return false;
      EXPECT_EQ(Input->ExitCode(), 0) << Prefix << " " << Current().Name;
      Input.reset();
    }
    HWND top = platform::test::TopModalWindow();
    if (ScreenIndex >= Screens().size()) return top == MainWindow.GetSafeHwnd();
    if (top == nullptr || top == Clicked) return Unsettled();
    if (!Settled(top)) return false;
    const Screen& screen = Current();
    if (top == MainWindow.GetSafeHwnd()) {
      if (Step == 0) Act(top, screen.MainButton, screen.Twice);
      return false;
    }
    if (IsMessageBox(top)) {
      // A question on the way (an output at OFF before a save): saved, and answered with its
      // first button.
      Save(top, screen.Name + "-box");
      Click(top, Holds(top, IDYES) ? IDYES : IDOK);
      return false;
    }
    if (Step - 1 < screen.Then.size()) {
      Act(top, screen.Then[Step - 1]);
      return false;
    }
    Save(top, screen.Name);
    ::PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Clicked = top;
    Step = 0;
    ++ScreenIndex;
    return false;
  }

  // Saves the window as the screen shows it now.
  void Save(HWND window, const std::string& name) {
    platform::FlushDisplay();
    XSync(Probe, False);
    const RECT r = platform::test::WindowRect(window);
    const std::string path = Prefix + name + ".png";
    EXPECT_TRUE(SaveScreenPng(Probe, r.left, r.top, r.right - r.left, r.bottom - r.top, path)) << path;
    Saved.push_back(path);
  }

  std::vector<std::string> Saved;

 private:
  const Screen& Current() const { return Screens()[ScreenIndex]; }

  bool Unsettled() {
    Seen = nullptr;
    return false;
  }

  // True once the window has been on top for a while (its first paint done).
  bool Settled(HWND top) {
    const auto now = std::chrono::steady_clock::now();
    if (top != Seen) {
      Seen = top;
      SeenAt = now;
      return false;
    }
    return now - SeenAt >= std::chrono::milliseconds(700);
  }

  // A click on the way to the current screen.
  void Act(HWND window, int id, bool twice = false) {
    Click(window, id, twice);
    ++Step;
  }

  // A click on the button, or, when the window keeps the button hidden, the command it sends.
  void Click(HWND window, int id, bool twice = false) {
    HWND button = platform::test::FindChild(window, id);
    if (platform::test::Visible(button))
      Input = std::make_unique<XdoTool>(Server.Name(), ClickOn(window, id, twice));
    else
      ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    Clicked = window;
    Seen = nullptr;
  }

  const XvfbServer& Server;
  Display* Probe;
  CWnd& MainWindow;
  std::string Prefix;
  std::size_t ScreenIndex = 0;
  // Buttons clicked on the way to the current screen: 1 after the main window's.
  std::size_t Step = 0;
  HWND Seen = nullptr;
  HWND Clicked = nullptr;
  std::chrono::steady_clock::time_point SeenAt;
  std::unique_ptr<XdoTool> Input;
};

TEST(ScreenWalk, EveryWindowOfEachModelIsSaved) {
  const char* folder = std::getenv("VELTRA_SHOT_DIR");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "VELTRA_SHOT_DIR names no folder";
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  const int dpi = XvfbTestDpi();
  const LANGID language = XvfbTestLanguage();
  XvfbServer* server = nullptr;
  // Room for the ten-output window at class 4 and the dialogs above it.
  ASSERT_TRUE(UseXvfbDisplay({2560, 1800, dpi}, server));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);
  std::filesystem::create_directories(folder);

  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.Name);
    ResetProgramToLoadState();
    platform::hid::UseLoopbackBackend();
    platform::test::SetUiThread();
    UiLanguageId = language;
    SetThreadUILanguage(language);
    SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState(m.DeviceId, "V1.00"));
    // The first reply late, so that the start-up dialog waits long enough to be seen, and image
    // packets a little late, so that the read's progress dialog does too.
    device.AddFault("delay ms=2000 count=1");
    device.AddFault("delay cmd=04 ms=40 count=0");
    ScriptedMainWindow dlg;
    dlg.ScriptsTheStart = true;
    const AsMainWindow asMain(dlg);
    dlg.UseLinkSettings(device.Settings());
    dlg.Patience = std::chrono::seconds(120);
    // As after the user continued offline: the identified device lays the window out.
    RelayoutRequest = 1;
    WindowsAbove above(dlg);
    const std::string prefix = std::string(folder) + "/class" + std::to_string(DPI_CLASS(dpi)) + "-" +
                               m.Name + (language == 2052 ? "-zh-" : "-en-");
    Walker walker(*server, probe, dlg, prefix);
    bool startupSaved = false;
    bool progressSaved = false;
    bool mainSaved = false;
    std::chrono::steady_clock::time_point quietSince;
    dlg.Script = [&] {
      HWND top = platform::test::TopModalWindow();
      if (!startupSaved) {
        if (OpenStartupDialog() == nullptr) return false;
        if (quietSince == std::chrono::steady_clock::time_point{})
          quietSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(700)) return false;
        walker.Save(top, "startup");
        startupSaved = true;
        quietSince = {};
        return false;
      }
      if (!progressSaved) {
        if (top == nullptr || !Holds(top, kProgressBarId)) return false;
        if (quietSince == std::chrono::steady_clock::time_point{})
          quietSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(700)) return false;
        walker.Save(top, "progress");
        device.Simulator().ClearFaults();
        progressSaved = true;
        quietSince = {};
        return false;
      }
      if (!mainSaved) {
        if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
        if (quietSince == std::chrono::steady_clock::time_point{})
          quietSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(700)) return false;
        walker.Save(dlg.GetSafeHwnd(), "main");
        mainSaved = true;
        return false;
      }
      return walker.Advance();
    };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut) << "saved " << walker.Saved.size();
    EXPECT_GE(walker.Saved.size(), Screens().size() + 3);
    for (const std::string& path : walker.Saved) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  XCloseDisplay(probe);
  platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
  ResetProgramToLoadState();
}

}  // namespace
}  // namespace main_window_test
