// The main window run modally on the test thread (the UI thread) with its device link pointed at
// a simulated device, and a script that runs inside the window's loop.
#pragma once

#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/program_globals.h"
#include "platform/hid_backend.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/test_seams.h"
#include "platform/thread_language.h"
#include "platform/ui_answerers.h"
#include "veltradlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace main_window_test {

// A port nothing listens on: the TCP side keeps failing to connect.
constexpr std::uint16_t kNoTcpDevice = 9;

inline LinkSettings SettingsFor(std::uint16_t tcpPort) {
  LinkSettings settings;
  settings.tcpAddress = "127.0.0.1";
  settings.tcpPort = tcpPort;
  return settings;
}

// The main window with a script: every 20 ms (the script timer) the script runs; when it returns
// true, or when the time runs out, the window is sent WM_CLOSE. beforeTick and afterTick see each
// of the window's own timer ticks before and after it runs.
class ScriptedMainWindow : public CVeltraDlg {
 public:
  static constexpr UINT_PTR kScriptTimer = 99;

  std::function<bool()> script;
  std::function<void(UINT_PTR id)> beforeTick;
  std::function<void(UINT_PTR id)> afterTick;
  // Real time: a broken program is stopped after this long.
  std::chrono::seconds patience{20};
  bool timedOut = false;
  int imagesDecoded = 0;
  int blocksDecoded = 0;

  int syncState() const { return SyncState; }

 protected:
  BOOL OnInitDialog() override {
    deadline_ = std::chrono::steady_clock::now() + patience;
    SetTimer(kScriptTimer, 20, nullptr);
    return CVeltraDlg::OnInitDialog();
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kScriptTimer) {
      if (beforeTick) beforeTick(id);
      CVeltraDlg::OnTimer(id);
      if (afterTick) afterTick(id);
      return;
    }
    const bool late = std::chrono::steady_clock::now() > deadline_;
    if (late) timedOut = true;
    if (late || (script && script())) {
      KillTimer(kScriptTimer);
      PostMessage(WM_CLOSE);
    }
  }
  afx_msg LRESULT OnImageRead(WPARAM wParam, LPARAM lParam) {
    ++imagesDecoded;
    return UnpackParamImage(wParam, lParam);
  }
  afx_msg LRESULT OnBlockRead(WPARAM wParam, LPARAM lParam) {
    ++blocksDecoded;
    return UnpackSystemBlock(wParam, lParam);
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::chrono::steady_clock::time_point deadline_;
};

// The modal windows that open above the main window (the progress window of a read...): how many
// opened and how many are open now.
class WindowsAbove {
 public:
  explicit WindowsAbove(const CWnd& mainWindow) {
    id_ = platform::AddModalObserver([this, &mainWindow](HWND window, bool entering) {
      if (window == mainWindow.GetSafeHwnd()) return;
      if (entering) ++opened;
      open += entering ? 1 : -1;
    });
  }
  ~WindowsAbove() { platform::RemoveModalObserver(id_); }

  int opened = 0;
  int open = 0;

 private:
  int id_ = 0;
};

// A clean link, the loopback HID bus, no language file and English on the UI thread.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLinkToLoadState();
    platform::hid::UseLoopbackBackend();
    platform::test::SetUiThread();
    platform::SetDriveFolder(L'C', std::nullopt);
    platform::SetDriveFolder(L'D', std::nullopt);
    UiLanguageId = 1033;
    SetThreadUILanguage(1033);
  }
  void TearDown() override {
    platform::test::SetMessageBoxAnswerer({});
    platform::RestoreDefaultDriveFolders();
    SetThreadUILanguage(0);
    UiLanguageId = 0;
    AlertCaption.Empty();
    ResetLinkToLoadState();
  }
};

}  // namespace main_window_test
