#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/test_seams.h"
#include "veltra.h"
#include "veltradlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The main window with a record of the keys that reached its keyboard handling.
class KeyRecordingDlg : public CVeltraDlg {
 public:
  std::vector<WPARAM> keys;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) keys.push_back(msg->wParam);
    return CVeltraDlg::PreTranslateMessage(msg);
  }
};

// Runs `act` on the UI thread once the first modal window's loop is running.
class WhenModal {
 public:
  explicit WhenModal(std::function<void(HWND)> act) {
    id_ = platform::AddModalObserver([this, act](HWND window, bool entering) {
      if (!entering || done_) return;
      done_ = true;
      platform::test::PostToUiThread([act, window] { act(window); });
    });
  }
  ~WhenModal() { platform::RemoveModalObserver(id_); }

 private:
  int id_ = 0;
  bool done_ = false;
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::SetUiThread();
    // No language file anywhere: the system language decides.
    platform::SetDriveFolder(L'C', std::nullopt);
    platform::SetDriveFolder(L'D', std::nullopt);
  }
  void TearDown() override { platform::RestoreDefaultDriveFolders(); }
};

}  // namespace

TEST_F(MainWindow, EnterAndEscLeaveItOpenAndWmCloseEndsIt) {
  KeyRecordingDlg dlg;
  bool openAfterKeys = false;
  WhenModal keys([&](HWND window) {
    platform::test::PressKey(VK_RETURN);
    platform::test::PressKey(VK_ESCAPE);
    platform::PumpPending();
    openAfterKeys = IsWindow(window) && platform::test::Visible(window) && dlg.IsModalLoopRunning();
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE})) << "both keys reached the dialog keys";
  EXPECT_TRUE(openAfterKeys);
}

TEST_F(MainWindow, TheApplicationRunsItModallyAsTheMainWindowAndEndsWhenItCloses) {
  CVeltraApp app;
  HWND shown = nullptr;
  HWND mainWnd = nullptr;
  WhenModal close([&](HWND window) {
    shown = window;
    mainWnd = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(platform::RunApp(), 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(mainWnd, shown) << "AfxGetMainWnd is the running main window";
  EXPECT_FALSE(IsWindow(shown)) << "the window is gone when the program ends";
}
