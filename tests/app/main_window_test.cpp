// The main window's life: what its initialisation has done by the time the link starts and when
// it runs, Enter and Esc, and the close that ends the link while a worker waits on the window.
#include "hid_endpoint.h"
#include "link/delay_steps.h"
#include "link/link_state.h"
#include "link/model.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "link/window_messages.h"
#include "main_window_fixture.h"
#include "platform/modal.h"
#include "platform/thread.h"
#include "resources/control_ids.h"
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

TEST_F(MainWindow, ResetAllParametersPutsTheDefaultsIntoModelAndControlsAndKeepsTheCoupling) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  std::vector<CString> levels, phases, mutes, delays;
  CString master, masterMute;
  dlg.script = [&] {
    for (int k = 0; k < 12; ++k) {
      Model.OutputVolumes[k] = 60;
      Model.BandGains[k][4] = 7;
      Model.RouteMasks[k] = 0;
      Model.MixLevels[k][3] = 9;
      DelaySteps().SetDelayStep(k, 300);
    }
    Model.PhaseBits = 0xFFF;
    Model.MuteBits = 0x1FFF;
    Model.MasterVolume = 60;
    Model.LinkMasks[2] = 0x00C;
    Model.Bridge34 = 1;
    Model.DelayUnit = 1;
    Model.CurrentChannel = 5;
    dlg.ResetAllParameters(FALSE);
    for (int k = 0; k < 12; ++k) {
      levels.push_back(ItemText(dlg, GainEditIds[k]));
      phases.push_back(ItemText(dlg, PhaseButtonIds[k]));
      mutes.push_back(ItemText(dlg, MuteButtonIds[k]));
      delays.push_back(ItemText(dlg, DelayEditIds[k]));
    }
    master = ItemText(dlg, 1059);
    masterMute = ItemText(dlg, 1060);
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(levels, std::vector<CString>(12, L"0dB"));
  EXPECT_EQ(phases, std::vector<CString>(12, L"  0°"));
  EXPECT_EQ(mutes, std::vector<CString>(12, L"非静音"));
  EXPECT_EQ(delays, std::vector<CString>(12, L"0.000")) << "in centimetres, the unit kept";
  EXPECT_EQ(master, L"0dB");
  EXPECT_EQ(masterMute, L"非静音");
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Model.OutputVolumes[k], 0);
    EXPECT_EQ(Model.BandGains[k][4], kGainCodeFlat);
    EXPECT_EQ(Model.MixLevels[k][3], 0);
    EXPECT_EQ(DelaySteps().GetDelayStep(k), 0);
  }
  EXPECT_NE(Model.RouteMasks[0], 0) << "the default routing";
  EXPECT_EQ(Model.PhaseBits, 0);
  EXPECT_EQ(Model.MuteBits, 0);
  EXPECT_EQ(Model.CurrentChannel, 0);
  EXPECT_EQ(Model.LinkMasks[2], 0x00C);
  EXPECT_EQ(Model.Bridge34, 1);
  EXPECT_EQ(Model.DelayUnit, 1);
}

TEST_F(MainWindow, ResetAllEqTellsWhetherTheSelectedOutputChanged) {
  struct Case {
    const char* what;
    int output;
    int band;
    int gain;
    double q;
    int freq;
    BOOL changed;
  };
  const Case cases[] = {
      {"already at the defaults", 0, 0, kGainCodeFlat, kDefaultQ, 20, FALSE},
      {"a gain of the selected output", 0, 30, 10, kDefaultQ, 20000, TRUE},
      {"a Q of the selected output", 0, 3, kGainCodeFlat, 1.0, BandCenterFreqs[3], TRUE},
      {"a frequency of the selected output", 0, 7, kGainCodeFlat, kDefaultQ, 1234, TRUE},
      {"another output only", 11, 12, 0, 0.5, 999, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLinkToLoadState();
    CVeltraDlg dlg;
    dlg.ResetAllParameters(TRUE);
    Model.BandGains[c.output][c.band] = c.gain;
    Model.BandQs[c.output][c.band] = c.q;
    Model.BandFreqs[c.output][c.band] = c.freq;
    Model.SavedBandGains[c.output][c.band] = 3;
    EXPECT_EQ(dlg.ResetAllEq(), c.changed);
    EXPECT_EQ(Model.BandGains[c.output][c.band], kGainCodeFlat);
    EXPECT_EQ(Model.BandQs[c.output][c.band], kDefaultQ);
    EXPECT_EQ(Model.BandQIndex[c.output][c.band], kDefaultQIndex);
    EXPECT_EQ(Model.BandFreqs[c.output][c.band], BandCenterFreqs[c.band]);
    EXPECT_EQ(Model.SavedBandGains[c.output][c.band], kGainCodeFlat);
  }
}

TEST_F(MainWindow, TheMinimiseButtonMinimisesTheCloseButtonClosesAndTheBodyDragsLikeACaption) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  bool iconic = false;
  LRESULT bodyHit = 0;
  int step = 0;
  dlg.script = [&] {
    switch (step++) {
      case 0: {
        const RECT r = platform::test::WindowRect(dlg);
        bodyHit = SendMessageW(dlg, WM_NCHITTEST, 0, MAKELPARAM(r.left + 300, r.top + 60));
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1267, BN_CLICKED),
                     reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, 1267)));
        iconic = IsIconic(dlg) != FALSE;
        return false;
      }
      case 1:
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1268, BN_CLICKED),
                     reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, 1268)));
        return false;
      default:
        return true;
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_LE(step, 2) << "the close button ended the window at once";
  EXPECT_TRUE(iconic);
  EXPECT_EQ(bodyHit, HTCAPTION);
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
