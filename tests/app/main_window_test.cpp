// The main window's life: what its initialisation has done by the time the link starts and when
// it runs, Enter and Esc, and the close that ends the link while a worker waits on the window.
#include "app/veltra.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "link/link_state.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "main_window_fixture.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "platform/modal.h"
#include "platform/thread.h"
#include "presets/alert_box.h"
#include "resources/resource_ids.h"
#include "shown_controls.h"
#include "test_support/control_readers.h"
#include "ui/window_messages.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace main_window_test {
namespace {

// The main window, started past the start-up dialog, with a record of the keys that reached its
// keyboard handling.
class KeyRecordingDlg : public CVeltraDlg {
 public:
  // Holds the key codes in arrival order. The test compares the whole vector, so a missing,
  // repeated or swapped key fails it.
  std::vector<WPARAM> Keys;
  BOOL PreTranslateMessage(MSG* msg) override {
    // The key is noted before the base class sees the message, so it counts even when the base
    // consumes it. Key-up messages are left out, which gives one entry for each key-down.
    if (msg->message == WM_KEYDOWN) Keys.push_back(msg->wParam);
    return CVeltraDlg::PreTranslateMessage(msg);
  }

 protected:
  bool RunStartupDialog() override { return false; }
};

// Runs `act` on the UI thread once the first modal window's loop is running (the start-up dialog
// aside).
class WhenModal {
 public:
  // The observer captures `this`, so the object has to stay where it is until its destructor
  // removes the observer.
  explicit WhenModal(std::function<void(HWND)> act) {
    Id = platform::AddModalObserver([this, act](HWND window, bool entering) {
      // The observer also hears of windows leaving their loop and of later modal windows. `Done`
      // is set before posting, so `act` is posted at most once.
      if (!entering || Done || IsStartupDialog(window)) return;
      Done = true;
      // Posted instead of called, so `act` runs from the UI thread's queue and not inside the
      // observer. The task carries its own copy of `act` and does not depend on this object still
      // existing.
      platform::test::PostToUiThread([act, window] { act(window); });
    });
  }
  ~WhenModal() { platform::RemoveModalObserver(Id); }

 private:
  int Id = 0;
  bool Done = false;
};

using MainWindow = MainWindowTest;

TEST_F(MainWindow, EnterAndEscLeaveItOpenAndWmCloseEndsIt) {
  KeyRecordingDlg dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  // Starts as false, so the test also fails if the modal action never runs.
  bool openAfterKeys = false;
  WhenModal keys([&](HWND window) {
    platform::test::PressKey(VK_RETURN);
    platform::test::PressKey(VK_ESCAPE);
    // Handles whatever the two key presses left in the queue, so the state read next is the one
    // after the keys. The close is posted only after that reading.
    platform::PumpPending();
    openAfterKeys = IsWindow(window) && platform::test::Visible(window) && dlg.IsModalLoopRunning();
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.Keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE})) << "both keys reached the dialog keys";
  EXPECT_TRUE(openAfterKeys);
}

TEST_F(MainWindow, TheApplicationRunsItModallyAsTheMainWindowAndEndsWhenItCloses) {
  CVeltraApp app;
  HWND shown = nullptr;
  HWND mainWnd = nullptr;
  // Without a device the start-up dialog comes first: the user goes on offline.
  const int goOn = platform::AddModalObserver([](HWND window, bool entering) {
    // The counterpart of the filter in WhenModal: both observers hear of the start-up dialog and
    // the main window, but this one answers just the first and `close` acts on the second.
    if (entering && IsStartupDialog(window))
      platform::test::PostToUiThread([] { platform::test::PressKey(VK_RETURN); });
  });
  WhenModal close([&](HWND window) {
    shown = window;
    // Read while the loop runs, because the window no longer exists once RunApp returns. A missing
    // main window becomes nullptr and fails the comparison below.
    mainWnd = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(platform::RunApp(), 0);
  platform::RemoveModalObserver(goOn);
  // Has to stop the test here: if no window had appeared, both handles would be nullptr and the
  // next comparison would pass.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(mainWnd, shown) << "AfxGetMainWnd is the running main window";
  EXPECT_FALSE(IsWindow(shown)) << "the window is gone when the program ends";
}

// What the window shows when its first link thread starts, in the UI language.
struct AtLinkStart {
  // The snapshot is filled by position, so the order of these fields must match the order of the
  // ItemText calls in the thread observer.
  CString Caption;
  CString LevelBox;
  CString DelayBox;
  CString PhaseButton;
  CString MuteButton;
  CString MasterBox;
};

// The first thread start is the measuring point: the observer reads the controls at that moment,
// which shows what initialisation had done before the link. The script then reads the running
// window, and the recorded thread list is checked after the close.
TEST_F(MainWindow, ItIsSetUpInTheUiLanguageBeforeTheLinkStartsAndTheLinkBeforeItRuns) {
  struct Case {
    LANGID Language;
    const wchar_t* Caption;
    const wchar_t* Phase;
  };
  const Case cases[] = {{1033, L"Alert", L"  0°"}, {2052, L"提示", L"正相"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    // Each language begins from the load state, so the second round cannot pass on values left by
    // the first.
    ResetProgramToLoadState();
    UiLanguageId = c.Language;
    SetThreadUILanguage(c.Language);
    // The device's values, which the reset replaces with the defaults.
    Model.OutputVolumes[0] = 12;
    // This and the volume of 12 differ from the defaults. The 0dB and phase texts expected below
    // therefore appear only if the reset came before the first thread start.
    Model.PhaseBits = 1;

    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    std::vector<AFX_THREADPROC> started;
    AtLinkStart atStart;
    // The observer refers to locals of this round, so it is replaced by an empty one right after
    // DoModal, before they go out of scope.
    platform::SetThreadStartObserver([&](const platform::ThreadStart& start) {
      if (started.empty()) {
        atStart = {AlertCaption,        ItemText(dlg, 1014), ItemText(dlg, 1002),
                   ItemText(dlg, 1035), ItemText(dlg, 1041), ItemText(dlg, 1059)};
      }
      started.push_back(start.Proc);
    });
    CString version;
    bool defaultIsCaption = false;
    bool focusOnCaption = false;
    dlg.Script = [&] {
      version = ItemText(dlg, 1276);
      // GetDefID returns the identifier in the low word and a flag in the high word, so only the
      // low word is compared.
      defaultIsCaption = LOWORD(dlg.GetDefID()) == 1412;
      focusOnCaption = platform::test::Focus() == platform::test::FindChild(dlg, 1412);
      return true;
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    platform::SetThreadStartObserver({});

    EXPECT_EQ(atStart.Caption, c.Caption);
    EXPECT_EQ(atStart.LevelBox, L"0dB");
    EXPECT_EQ(atStart.DelayBox, L"0.000");
    EXPECT_EQ(atStart.PhaseButton, c.Phase);
    // The expected mute text is the same in both languages, unlike the caption and the phase text.
    EXPECT_EQ(atStart.MuteButton, L"非静音");
    EXPECT_EQ(atStart.MasterBox, L"0dB");
    // The order counts as well as the set: four TCP procedures, then five USB ones, nine in all.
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
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  std::vector<CString> levels, phases, mutes, delays;
  CString master, masterMute;
  dlg.Script = [&] {
    for (int k = 0; k < 12; ++k) {
      Model.OutputVolumes[k] = 60;
      Model.BandGains[k][4] = 7;
      Model.RouteMasks[k] = 0;
      Model.MixLevels[k][3] = 9;
      DelaySteps().SetDelayStep(k, 300);
    }
    // 0xFFF sets twelve bits, as many as there are outputs. The mute value 0x1FFF sets one more,
    // and the master mute text is checked along with the twelve outputs.
    Model.PhaseBits = 0xFFF;
    Model.MuteBits = 0x1FFF;
    Model.MasterVolume = 60;
    // This mask (bits 2 and 3), Bridge34 and DelayUnit are the values the reset must leave alone;
    // the last checks expect them unchanged.
    Model.LinkMasks[2] = 0x00C;
    Model.Bridge34 = 1;
    Model.DelayUnit = DelayShownIn::kCentimetres;
    Model.CurrentChannel = 5;
    // The control texts are read directly after this call, so the reset has to have updated them
    // by the time it returns.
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
  EXPECT_EQ(Model.DelayUnit, DelayShownIn::kCentimetres);
}

// In the running window: ResetAllEq puts every band back to its defaults and tells whether the
// selected output changed; the EQ reset button, answered Yes, does the same and the band's boxes
// and slider show the defaults.
TEST_F(MainWindow, ResetAllEqTellsWhetherTheSelectedOutputChanged) {
  struct Case {
    const char* What;
    int Output;
    int Band;
    int Gain;
    double Q;
    int Freq;
    BOOL Changed;
  };
  const Case cases[] = {
      {"already at the defaults", 0, 0, kGainCodeFlat, kDefaultQ, 20, FALSE},
      {"a gain of the selected output", 0, 30, 10, kDefaultQ, 20000, TRUE},
      {"a Q of the selected output", 0, 3, kGainCodeFlat, 1.0, BandCenterFreqs[3], TRUE},
      {"a frequency of the selected output", 0, 7, kGainCodeFlat, kDefaultQ, 1234, TRUE},
      {"another output only", 11, 12, 0, 0.5, 999, FALSE},
  };
  struct Seen {
    // -1 is neither TRUE nor FALSE, so a result that was never filled in cannot match an
    // expectation.
    BOOL Changed = -1;
    bool Defaults = false;
    CString Gain, Freq, Q;
    int Slider = -1;
    bool DefaultsAfterTheButton = false;
  };
  std::vector<Seen> seen;
  int questions = 0;
  // Answers Yes to every message box and counts them. Five cases must give five questions, so the
  // direct ResetAllEq call may not ask one of its own.
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest&) {
    ++questions;
    return std::optional<int>(IDYES);
  });
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  dlg.Script = [&] {
    const auto atDefaults = [](const Case& c) {
      return Model.BandGains[c.Output][c.Band] == kGainCodeFlat &&
             Model.BandQs[c.Output][c.Band] == kDefaultQ &&
             Model.BandQIndex[c.Output][c.Band] == kDefaultQIndex &&
             Model.BandFreqs[c.Output][c.Band] == BandCenterFreqs[c.Band] &&
             Model.SavedBandGains[c.Output][c.Band] == kGainCodeFlat;
    };
    const auto change = [&](const Case& c) {
      dlg.ResetAllParameters(TRUE);
      Model.BandGains[c.Output][c.Band] = c.Gain;
      Model.BandQs[c.Output][c.Band] = c.Q;
      Model.BandFreqs[c.Output][c.Band] = c.Freq;
      // The saved gain is moved in every case, including the first, which expects FALSE. A changed
      // saved gain must therefore be reset without counting as a change.
      Model.SavedBandGains[c.Output][c.Band] = 3;
      // Brings the changed values into the controls. Otherwise the boxes could still show the
      // defaults and prove nothing about the button.
      dlg.ShowChannelEq();
    };
    for (const Case& c : cases) {
      Seen s;
      change(c);
      s.Changed = dlg.ResetAllEq();
      s.Defaults = atDefaults(c);
      // ResetAllEq has just restored the defaults, so the band is changed again to give the button
      // something to undo.
      change(c);
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kResetEqButtonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, kResetEqButtonId)));
      s.DefaultsAfterTheButton = atDefaults(c);
      s.Gain = ItemText(dlg, kBandGainEditIds[c.Band]);
      s.Freq = ItemText(dlg, kFreqEditIds[c.Band]);
      s.Q = ItemText(dlg, kQEditIds[c.Band]);
      s.Slider = platform::test::ControlPos(platform::test::FindChild(dlg, kBandSliderIds[c.Band]));
      seen.push_back(s);
    }
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(questions, static_cast<int>(std::size(cases))) << "the button asks first";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.What);
    EXPECT_EQ(seen[i].Changed, c.Changed);
    EXPECT_TRUE(seen[i].Defaults);
    EXPECT_TRUE(seen[i].DefaultsAfterTheButton);
    CString freq;
    freq.Format(L"%d", BandCenterFreqs[c.Band]);
    EXPECT_EQ(seen[i].Gain, L"0.0");
    EXPECT_EQ(seen[i].Freq, freq);
    EXPECT_EQ(seen[i].Q, L"4.32");
    EXPECT_EQ(seen[i].Slider, kGainCodeFlat);
  }
}

TEST_F(MainWindow, TheMinimiseButtonMinimisesTheCloseButtonClosesAndTheBodyDragsLikeACaption) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  bool iconic = false;
  LRESULT bodyHit = 0;
  int step = 0;
  dlg.Script = [&] {
    // The script is called again while it returns false. Minimising leaves `step` at 1 and closing
    // leaves it at 2; a further call would reach the default branch and make it 3, which the check
    // after DoModal rejects.
    switch (step++) {
      case 0: {
        const RECT r = platform::test::WindowRect(dlg);
        // WM_NCHITTEST takes screen coordinates, hence the offsets from the window's corner. It is
        // asked before minimising, while the window still has its normal place.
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
  // The atomics are shared between the worker and the thread that closes the window.
  std::atomic<bool> Joining{false};
  std::atomic<bool> SendReturned{false};
  std::atomic<int> ThreadsEnded{0};
  bool HandlerRan = false;

  void DeviceIdentified() override {
    PostMessage(WM_CLOSE);
    // Waits until the close has begun joining threads, for 2000 rounds of 5 ms, about 10 seconds.
    // After that it goes on regardless, so a close that never joins does not hold the worker here.
    for (int i = 0; i < 2000 && !Joining; ++i) Sleep(5);
    CVeltraDlg::DeviceIdentified();
    SendReturned = true;
  }
  void WaitForThreadEnd(HANDLE thread) override {
    // Set before the base call, because that call waits for threads that include the one polling
    // this flag.
    Joining = true;
    CVeltraDlg::WaitForThreadEnd(thread);
    ++ThreadsEnded;
  }

 protected:
  afx_msg LRESULT OnIdentified(WPARAM wParam, LPARAM lParam) {
    HandlerRan = true;
    return OnDeviceIdentified(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

// The derived map is searched before the base one, so this entry takes the message first and
// HandlerRan reveals any delivery.
BEGIN_MESSAGE_MAP(ClosesWhileAWorkerSends, CVeltraDlg)
ON_MESSAGE(WM_DEVICE_IDENTIFIED, &ClosesWhileAWorkerSends::OnIdentified)
END_MESSAGE_MAP()

TEST_F(MainWindow, ClosingEndsEveryThreadWhileAWorkerWaitsInsideASentMessage) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::HidEndpoint device(simulator, {});
  // The close is posted from DeviceIdentified, so without a plugged device nothing in this test
  // would end DoModal.
  ASSERT_TRUE(device.Plug());
  ClosesWhileAWorkerSends dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.SendReturned) << "the worker's send was answered";
  EXPECT_FALSE(dlg.HandlerRan) << "a closing window does not handle the link's sent messages";
  EXPECT_EQ(dlg.ThreadsEnded, 9);
  EXPECT_EQ(ProgressPermille, 1000u) << "a progress dialog still open closes";
  device.Unplug();
}

}  // namespace
}  // namespace main_window_test
