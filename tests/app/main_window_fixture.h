// The main window run modally on the test thread (the UI thread) with its device link pointed at
// a simulated device, and a script that runs inside the window's loop.
#pragma once

#include "app/dialoglogo.h"
#include "app/veltradlg.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/hid_backend.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/thread_language.h"
#include "presets/alert_box.h"
#include "test_patience.h"
#include "test_support/cstring_printer.h"
#include "test_support/test_seams.h"
#include "test_support/ui_test_replies.h"
#include "ui/program_globals.h"
#include "window_agreement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace main_window_test {

// A port nothing listens on: the TCP side keeps failing to connect.
constexpr std::uint16_t kNoTcpDevice = 9;

inline LinkSettings SettingsFor(std::uint16_t tcpPort) {
  LinkSettings settings;
  settings.TcpAddress = "127.0.0.1";
  settings.TcpPort = tcpPort;
  return settings;
}

// The main window with a script: every 20 ms (the script timer) the script runs; when it returns
// true, when the test meets a fatal failure, or when the time runs out, the window is sent
// WM_CLOSE. Before it closes, a test's window
// waits for its controls to agree with the model and fails the test where they do not
// (window_agreement.h). beforeTick and afterTick see each of the window's own timer ticks before
// and after it runs; a tick that holdsTick returns true for does not run, as on a machine too busy
// to come to it.
class ScriptedMainWindow : public CVeltraDlg {
 public:
  static constexpr UINT_PTR kScriptTimer = 99;

  std::function<bool()> Script;
  std::function<void(UINT_PTR id)> BeforeTick;
  std::function<void(UINT_PTR id)> AfterTick;
  std::function<bool(UINT_PTR id)> HoldsTick;
  // Real time: a broken program is stopped after this long.
  std::chrono::seconds Patience{TestPatience()};
  bool TimedOut = false;
  int ImagesDecoded = 0;
  int BlocksDecoded = 0;
  // The channel names the device has sent: after a read it sends every output's, behind the
  // read's packets.
  std::atomic<int> ChannelNamesReceived{0};

  // False: the window starts past the start-up dialog, laid out for the ModelCode the test set,
  // for tests of the window itself without a device (and a device lost opens none).
  bool ShowStartupDialog = true;
  // The script runs once the window's initialisation, start-up dialog included, is over; true:
  // from the start-up dialog on.
  bool ScriptsTheStart = false;
  // False: the window closes when its script is done, whatever its controls show (a test of one
  // piece that sets the model behind the window's back).
  bool AgreesAtTheEnd = true;

  int CurrentSyncState() const { return SyncState; }

 protected:
  bool RunStartupDialog() override { return ShowStartupDialog && CVeltraDlg::RunStartupDialog(); }
  // On the link's thread, once the model holds the name.
  void ChannelNameChanged(int output) override {
    ++ChannelNamesReceived;
    CVeltraDlg::ChannelNameChanged(output);
  }
  BOOL OnInitDialog() override {
    Deadline = std::chrono::steady_clock::now() + Patience;
    SetTimer(kScriptTimer, 20, nullptr);
    const BOOL result = CVeltraDlg::OnInitDialog();
    Started = true;
    return result;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kScriptTimer) {
      if (HoldsTick && HoldsTick(id)) return;
      if (BeforeTick) BeforeTick(id);
      CVeltraDlg::OnTimer(id);
      if (AfterTick) AfterTick(id);
      return;
    }
    const bool late = std::chrono::steady_clock::now() > Deadline;
    if (late) TimedOut = true;
    // A fatal failure (an assertion of the script, a message box no test expects) ends the test
    // at once.
    if (::testing::Test::HasFatalFailure()) {
      KillTimer(kScriptTimer);
      PostMessage(WM_CLOSE);
      return;
    }
    if (!late && !EndCheck) {
      // A script that opens a dialog or a message box gets this timer's ticks in its modal loop
      // (every tick there, once a step of the script outlasts the period): it runs once at a time.
      if (InScript || !(Started || ScriptsTheStart) || !Script) return;
      InScript = true;
      const bool done = Script();
      InScript = false;
      if (!done) return;
      // A window still in its initialisation (its start-up dialog open) is not laid out yet.
      if (AgreesAtTheEnd && Started) EndCheck.emplace(*this, "at the end of the script");
    }
    // Out of time while the end check waits: what the window still shows otherwise fails the
    // test, as the check would have at its own end.
    if (late && EndCheck && !EndCheck->Agreed()) {
      const std::vector<Disagreement> left = WindowDisagreements(*this);
      if (!left.empty())
        ADD_FAILURE() << "out of time, the window does not show the model at the end of the script:\n"
                      << Describe(left);
    }
    if (late || !EndCheck || (*EndCheck)()) {
      KillTimer(kScriptTimer);
      PostMessage(WM_CLOSE);
    }
  }
  afx_msg LRESULT OnImageRead(WPARAM wParam, LPARAM lParam) {
    ++ImagesDecoded;
    return UnpackParamImage(wParam, lParam);
  }
  afx_msg LRESULT OnBlockRead(WPARAM wParam, LPARAM lParam) {
    ++BlocksDecoded;
    return UnpackSystemBlock(wParam, lParam);
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::chrono::steady_clock::time_point Deadline;
  bool Started = false;
  bool InScript = false;
  std::optional<AgreementWait> EndCheck;
};

// The start-up dialog's window.
inline bool IsStartupDialog(HWND window) {
  return dynamic_cast<CDialogLogo*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

// The modal windows that open above the main window (the progress window of a read...): how many
// opened and how many are open now. The start-up dialog is not counted.
class WindowsAbove {
 public:
  explicit WindowsAbove(const CWnd& mainWindow) {
    Id = platform::AddModalObserver([this, &mainWindow](HWND window, bool entering) {
      if (window == mainWindow.GetSafeHwnd()) return;
      if (IsStartupDialog(window)) return;
      if (entering) ++Opened;
      Open += entering ? 1 : -1;
    });
  }
  ~WindowsAbove() { platform::RemoveModalObserver(Id); }

  int Opened = 0;
  int Open = 0;

 private:
  int Id = 0;
};

// The window is the program's main window (AfxGetMainWnd) while the object lives.
class AsMainWindow {
 public:
  explicit AsMainWindow(CWnd& window) { platform::SetMainWnd(&window); }
  ~AsMainWindow() { platform::SetMainWnd(nullptr); }
  AsMainWindow(const AsMainWindow&) = delete;
  AsMainWindow& operator=(const AsMainWindow&) = delete;
};

// The start-up dialog open above the main window, or nullptr.
inline CDialogLogo* OpenStartupDialog() {
  return dynamic_cast<CDialogLogo*>(CWnd::FromHandlePermanent(platform::test::TopModalWindow()));
}

// The link at its load-time state, and no relayout left asked for by an earlier start-up dialog.
inline void ResetProgramToLoadState() {
  ResetLinkToLoadState();
  RelayoutRequest = 0;
}

// A clean link, the loopback HID bus, no language file and English on the UI thread.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramToLoadState();
    platform::hid::UseLoopbackBackend();
    platform::test::SetUiThread();
    platform::SetDriveFolder(L'C', std::nullopt);
    platform::SetDriveFolder(L'D', std::nullopt);
    UiLanguageId = 1033;
    SetThreadUILanguage(1033);
  }
  void TearDown() override {
    platform::test::SetMessageBoxReply({});
    platform::RestoreDefaultDriveFolders();
    SetThreadUILanguage(0);
    UiLanguageId = 0;
    AlertCaption.Empty();
    ResetProgramToLoadState();
  }
  // Runs look once for each language, model and DPI (by default one of each class), with the
  // program set to them and the three named in the trace of what fails.
  template <typename Look>
  static void ForEachLanguageModelAndClass(std::initializer_list<int> models, Look look,
                                           std::initializer_list<int> dpis = {96, 120, 144, 168, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      for (const int model : models) {
        for (const int dpi : dpis) {
          SCOPED_TRACE("model " + std::to_string(model) + " at " + std::to_string(dpi) + " DPI in " +
                       std::to_string(language));
          platform::SetDpiSetting(dpi);
          UiLanguageId = language;
          SetThreadUILanguage(language);
          Model.ModelCode = static_cast<DeviceModel>(model);
          look();
        }
      }
    }
  }
};

}  // namespace main_window_test
