// The main window's life: what its initialisation has done by the time the link starts and when
// it runs, Enter and Esc, and the close that ends the link while a worker waits on the window.
#include "hid_endpoint.h"
#include "link/link_state.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "link/window_messages.h"
#include "main_window_fixture.h"
#include "platform/modal.h"
#include "platform/thread.h"
#include "simulator.h"
#include "veltra.h"

#include <atomic>
#include <functional>
#include <vector>

namespace main_window_test {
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

CString ItemText(HWND dialog, int id) {
  return platform::test::WindowText(platform::test::FindChild(dialog, id));
}

using MainWindow = MainWindowTest;

TEST_F(MainWindow, EnterAndEscLeaveItOpenAndWmCloseEndsIt) {
  KeyRecordingDlg dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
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

// What the window shows when its first link thread starts, in the UI language.
struct AtLinkStart {
  CString caption;
  CString levelBox;
  CString delayBox;
  CString phaseButton;
  CString muteButton;
  CString masterBox;
};

TEST_F(MainWindow, ItIsSetUpInTheUiLanguageBeforeTheLinkStartsAndTheLinkBeforeItRuns) {
  struct Case {
    LANGID language;
    const wchar_t* caption;
    const wchar_t* phase;
  };
  const Case cases[] = {{1033, L"Alert", L"  0°"}, {2052, L"提示", L"正相"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ResetLinkToLoadState();
    UiLanguageId = c.language;
    SetThreadUILanguage(c.language);
    // The device's values, which the reset replaces with the defaults.
    Model.OutputVolumes[0] = 12;
    Model.PhaseBits = 1;

    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    std::vector<AFX_THREADPROC> started;
    AtLinkStart atStart;
    platform::SetThreadStartObserver([&](const platform::ThreadStart& start) {
      if (started.empty()) {
        atStart = {AlertCaption,        ItemText(dlg, 1014), ItemText(dlg, 1002),
                   ItemText(dlg, 1035), ItemText(dlg, 1041), ItemText(dlg, 1059)};
      }
      started.push_back(start.proc);
    });
    CString version;
    bool defaultIsCaption = false;
    bool focusOnCaption = false;
    dlg.script = [&] {
      version = ItemText(dlg, 1276);
      defaultIsCaption = LOWORD(dlg.GetDefID()) == 1412;
      focusOnCaption = platform::test::Focus() == platform::test::FindChild(dlg, 1412);
      return true;
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    platform::SetThreadStartObserver({});

    EXPECT_EQ(atStart.caption, c.caption);
    EXPECT_EQ(atStart.levelBox, L"0dB");
    EXPECT_EQ(atStart.delayBox, L"0.000");
    EXPECT_EQ(atStart.phaseButton, c.phase);
    EXPECT_EQ(atStart.muteButton, L"非静音");
    EXPECT_EQ(atStart.masterBox, L"0dB");
    const std::vector<AFX_THREADPROC> expected = {TcpConnectThread, TcpRecvThread,      TcpDispatchThread,
                                                  TcpSendThread,    UsbWriteDoneThread, UsbReadThread,
                                                  UsbSendThread,    UsbDispatchThread,  UsbEnumThread};
    EXPECT_EQ(started, expected) << "the TCP threads, then the USB threads";
    EXPECT_EQ(version, L"41_03_190716V2");
    EXPECT_TRUE(defaultIsCaption);
    EXPECT_TRUE(focusOnCaption) << "no button is the default and no box holds the focus";
  }
}

// A dispatcher that sends the identification only once the window is closing and waits for its
// threads: the close must answer it (without running the handler) and still end every thread.
class ClosesWhileAWorkerSends : public CVeltraDlg {
 public:
  std::atomic<bool> joining{false};
  std::atomic<bool> sendReturned{false};
  std::atomic<int> threadsEnded{0};
  bool handlerRan = false;

  void DeviceIdentified() override {
    PostMessage(WM_CLOSE);
    for (int i = 0; i < 2000 && !joining; ++i) Sleep(5);
    CVeltraDlg::DeviceIdentified();
    sendReturned = true;
  }
  void WaitForThreadEnd(HANDLE thread) override {
    joining = true;
    CVeltraDlg::WaitForThreadEnd(thread);
    ++threadsEnded;
  }

 protected:
  afx_msg LRESULT OnIdentified(WPARAM wParam, LPARAM lParam) {
    handlerRan = true;
    return OnDeviceIdentified(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosesWhileAWorkerSends, CVeltraDlg)
ON_MESSAGE(WM_DEVICE_IDENTIFIED, &ClosesWhileAWorkerSends::OnIdentified)
END_MESSAGE_MAP()

TEST_F(MainWindow, ClosingEndsEveryThreadWhileAWorkerWaitsInsideASentMessage) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::HidEndpoint device(simulator, {});
  ASSERT_TRUE(device.Plug());
  ClosesWhileAWorkerSends dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.sendReturned) << "the worker's send was answered";
  EXPECT_FALSE(dlg.handlerRan) << "a closing window does not handle the link's sent messages";
  EXPECT_EQ(dlg.threadsEnded, 9);
  EXPECT_EQ(ProgressPermille, 1000u) << "a progress dialog still open closes";
  device.Unplug();
}

}  // namespace
}  // namespace main_window_test
