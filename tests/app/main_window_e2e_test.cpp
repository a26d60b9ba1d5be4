// The main window against the simulated device, over TCP on 127.0.0.1 and over the loopback HID
// bus: it connects, identifies the device, reads its parameters into the model and the controls,
// and from then on every model edit reaches the device.
#include "answered_main_window.h"
#include "dspsim/device_state.h"
#include "dspsim/fault_script.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "held_clock.h"
#include "link/device_commands.h"
#include "link/firmware.h"
#include "link/link_presence.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/clock.h"
#include "protocol/image_layout.h"
#include "simulated_device.h"
#include "skin/skin_painter.h"
#include "skin/skin_table.h"
#include "ui/dpi.h"

#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

void PutWord(dspsim::DeviceState& state, int offset, int value) {
  state.Image[offset] = static_cast<uint8_t>(value >> 8);
  state.Image[offset + 1] = static_cast<uint8_t>(value);
}

// A factory device with a few settings of its own, so the read shows in the model.
dspsim::DeviceState TunedDevice() {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  PutWord(state, OutputFieldsOf(0).Delay, 123);
  state.Image[OutputFieldsOf(2).Level] = 0xBC;  // level 60 (OFF) with the phase bit
  PutWord(state, OutputFieldsOf(0).Gains, 100);
  state.Image[kMasterVolumeOffset] = 10;
  return state;
}

int ImageWord(const dspsim::DeviceState& state, int offset) {
  return state.Image[offset] << 8 | state.Image[offset + 1];
}

dspsim::FaultRule Rule(const char* text) {
  std::string error;
  const auto rule = dspsim::ParseFaultRule(text, error);
  EXPECT_TRUE(rule) << text << ": " << error;
  return rule.value_or(dspsim::FaultRule{});
}

// Runs the main window against the device until an edit made once the read is complete has
// reached the device (and until done, if given, holds too). Records the boxes shown.
struct EditRun {
  int ImagesDecoded = 0;
  int BlocksDecoded = 0;
  int ProgressWindows = 0;
  bool TimedOut = false;
  std::vector<CString> Boxes;
};

constexpr int kEditOutput = 1;
constexpr int kEditBand = 7;
constexpr int kEditCode = 77;

int EditedWord(const dspsim::DeviceState& state) {
  return ImageWord(state, OutputFieldsOf(kEditOutput).Gains + 2 * kEditBand);
}

EditRun RunUntilAnEditReachesTheDevice(SimulatedDevice& device, const std::function<bool()>& done = {}) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  EditRun run;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
    run.Boxes.push_back(box.Text);
    return IDOK;
  });
  bool edited = false;
  dlg.Script = [&] {
    if (!edited && dlg.BlocksDecoded > 0) {
      Model.BandGains[kEditOutput][kEditBand] = kEditCode;
      edited = true;
    }
    return edited && EditedWord(device.Simulator().State()) == kEditCode && (!done || done());
  };
  dlg.DoModal();
  platform::test::SetMessageBoxReply({});
  run.ImagesDecoded = dlg.ImagesDecoded;
  run.BlocksDecoded = dlg.BlocksDecoded;
  run.ProgressWindows = above.Opened;
  run.TimedOut = dlg.TimedOut;
  return run;
}

using MainWindowRead = MainWindowTest;

class MainWindowE2e : public MainWindowTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MainWindowE2e, ReadsTheDeviceIntoTheModelAndSendsAnEditWithinTwoUploadTicks) {
  SimulatedDevice device(GetParam().Link, TunedDevice());
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  int progressOpenAtEdit = -1;

  // What the window showed once the read was complete.
  CString ch1Delay, ch3Phase, ch3Mute, master, connection;
  int ch3Slider = -1;
  bool readComplete = false;
  bool edited = false;
  int uploadTicksSinceEdit = 0;
  // The upload tick after the edit that queued frames for the device, counted from the edit.
  std::optional<int> editSentAtTick;
  const bool overUsb = GetParam().Link == SimulatedDevice::Link::kHid;
  const auto framesQueued = [overUsb] { return overUsb ? UsbOutRing.WriteIndex() : TcpOutRing.WriteIndex(); };
  int framesBeforeTick = 0;
  const int editOffset = OutputFieldsOf(0).Gains + 2 * 5;
  int statusTicksAfterRead = 0;
  dlg.BeforeTick = [&](UINT_PTR id) {
    if (id == TIMER_DIFF_SYNC) framesBeforeTick = framesQueued();
  };
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_STATUS && readComplete) {
      ++statusTicksAfterRead;
      connection = platform::test::WindowText(platform::test::FindChild(dlg, 1463));
    }
    if (id != TIMER_DIFF_SYNC) return;
    if (!readComplete && dlg.BlocksDecoded > 0) {
      readComplete = true;
      ch1Delay = platform::test::WindowText(platform::test::FindChild(dlg, 1002));
      ch3Phase = platform::test::WindowText(platform::test::FindChild(dlg, 1037));
      ch3Mute = platform::test::WindowText(platform::test::FindChild(dlg, 1043));
      ch3Slider = static_cast<int>(::SendMessageW(platform::test::FindChild(dlg, 1194), TBM_GETPOS, 0, 0));
      master = platform::test::WindowText(platform::test::FindChild(dlg, 1059));
      progressOpenAtEdit = above.Open;
      // CH1's band 6 slider moved to +10.8 dB.
      HWND slider = platform::test::FindChild(dlg, kBandSliderIds[5]);
      ::SendMessageW(slider, TBM_SETPOS, TRUE, 42);
      dlg.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
      edited = true;
      return;
    }
    if (!edited) return;
    ++uploadTicksSinceEdit;
    if (!editSentAtTick && framesQueued() != framesBeforeTick) editSentAtTick = uploadTicksSinceEdit;
  };
  dlg.Script = [&] {
    if (!editSentAtTick || statusTicksAfterRead == 0 ||
        ImageWord(device.Simulator().State(), editOffset) != 42)
      return false;
    // Every byte the device holds is the packed model.
    PackParamImage();
    PackSystemBlock();
    const dspsim::DeviceState state = device.Simulator().State();
    return std::equal(ParamImage.begin(), ParamImage.end(), state.Image.begin()) &&
           std::equal(SystemBlock.begin(), SystemBlock.end(), state.Block.begin());
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(dlg.ImagesDecoded, 1);
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_EQ(above.Opened, 1) << "the read ran under its progress window";
  EXPECT_EQ(progressOpenAtEdit, 0) << "which had closed by the first upload";
  EXPECT_EQ(Model.ModelCode, DeviceModel::kTwelve);
  EXPECT_EQ(Model.OutputVolumes[2], 60);
  EXPECT_EQ(Model.PhaseBits, 1 << 2);
  EXPECT_EQ(Model.MuteBits, MuteBitOf(2));
  EXPECT_EQ(Model.BandGains[0][0], 100);
  EXPECT_EQ(Model.MasterVolume, 10);
  EXPECT_EQ(ch1Delay, L"2.563") << "123 steps of 1/48 ms";
  EXPECT_EQ(ch3Phase, L" 180°");
  EXPECT_EQ(ch3Mute, L"静音");
  EXPECT_EQ(ch3Slider, 60) << "the level slider follows the read";
  EXPECT_EQ(master, L"-10dB");
  EXPECT_EQ(connection, L"Connected") << "either link up shows in the connection label";
  ASSERT_TRUE(editSentAtTick.has_value());
  EXPECT_EQ(*editSentAtTick, 1) << "the edited chunk went out with the first upload tick";
}

// An edit the link went down before sending does not reach the device: the device's settings are
// read back and the user is told. A reconnection with nothing left unsent tells nothing.
TEST_F(MainWindowRead, AReconnectedTcpDeviceIsReadAgainWithNoUploadWhileTheReadFillsTheImages) {
  for (const bool editWhileDown : {true, false}) {
    SCOPED_TRACE(editWhileDown ? "an edit the link went down before sending" : "nothing changed meanwhile");
    ResetProgramToLoadState();
    SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedDevice());
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(device.Settings());
    std::vector<CString> boxes;
    platform::test::SetMessageBoxReply(
        [&](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
          boxes.push_back(box.Text);
          return IDOK;
        });
    WindowsAbove above(dlg);
    bool notTold = false;
    int statusTicksAfterRead = 0;
    int uploadTicksDuringARead = 0;
    bool dropped = false;
    bool editedWhileDown = false;
    bool pollSawTheLinkDown = false;
    const int editOffset = OutputFieldsOf(3).Gains + 2 * 3;
    dlg.AfterTick = [&](UINT_PTR id) {
      if (id == TIMER_DIFF_SYNC && IsImageReadInProgress()) ++uploadTicksDuringARead;
    };
    dlg.Script = [&] {
      if (!dropped && dlg.BlocksDecoded == 1) {
        // The device closes the connection instead of its next answer to the poll.
        device.Simulator().AddFault(Rule("close cmd=01"));
        dropped = true;
        // Made now, and held back from the upload (a machine too busy to come to it) until the
        // program has seen the link go: however late the script runs, the edit is one the link
        // went down before sending.
        if (editWhileDown) {
          Model.BandGains[3][3] = 55;
          editedWhileDown = true;
        }
      }
      if (dlg.BlocksDecoded < 2) return false;
      if (!editWhileDown) {
        // Past the read's progress window and two status ticks, a notice would have been shown.
        if (statusTicksAfterRead < 2) return false;
        notTold = boxes.empty();
        return true;
      }
      return !boxes.empty();
    };
    dlg.BeforeTick = [&](UINT_PTR id) {
      if (id == TIMER_STATUS && dlg.BlocksDecoded == 2 && above.Open == 0) ++statusTicksAfterRead;
      if (id == TIMER_POLL && dropped && !LinkUp()) pollSawTheLinkDown = true;
    };
    dlg.HoldsTick = [&](UINT_PTR id) {
      return id == TIMER_DIFF_SYNC && editedWhileDown && !pollSawTheLinkDown;
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    platform::test::SetMessageBoxReply({});
    EXPECT_FALSE(dlg.TimedOut);
    EXPECT_EQ(dlg.ImagesDecoded, 2) << "one read per connection";
    EXPECT_EQ(uploadTicksDuringARead, 0);
    EXPECT_EQ(editedWhileDown, editWhileDown);
    EXPECT_EQ(ImageWord(device.Simulator().State(), editOffset), kGainCodeFlat)
        << "nothing stale reached the device";
    EXPECT_EQ(Model.BandGains[3][3], kGainCodeFlat) << "the device's value, read again";
    if (editWhileDown) {
      EXPECT_EQ(boxes,
                (std::vector<CString>{L"The changes made before the device was read did not reach it. The "
                                      L"window now shows the device's settings."}));
    } else {
      EXPECT_TRUE(notTold) << boxes.size() << " boxes";
    }
  }
}

TEST_F(MainWindowRead, TheDevicesSaveConfirmationIsShownInTheUiLanguage) {
  struct Case {
    LANGID Language;
    const wchar_t* Text;
    const wchar_t* Caption;
  };
  const Case cases[] = {{1033, L"Save the data successfully!", L"Alert"},
                        {2052, L"恭喜，保存数据成功！", L"提示"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    ResetProgramToLoadState();
    UiLanguageId = c.Language;
    SetThreadUILanguage(c.Language);
    SimulatedDevice device(SimulatedDevice::Link::kHid, TunedDevice());
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(device.Settings());
    std::mutex mutex;
    std::vector<platform::test::MessageBoxRequest> boxes;
    platform::test::SetMessageBoxReply(
        [&](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
          std::lock_guard lock(mutex);
          boxes.push_back(box);
          return IDOK;
        });
    bool saveRequested = false;
    dlg.Script = [&] {
      if (!saveRequested && dlg.BlocksDecoded == 1) {
        RequestSaveMode();
        saveRequested = true;
      }
      std::lock_guard lock(mutex);
      return !boxes.empty();
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.TimedOut);
    platform::test::SetMessageBoxReply({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, CString(c.Text));
    EXPECT_EQ(boxes[0].Caption, CString(c.Caption));
    EXPECT_EQ(boxes[0].Language, c.Language);
    EXPECT_EQ(boxes[0].Type, static_cast<UINT>(MB_OK));
  }
}

TEST_F(MainWindowRead, ClosingDuringTheReadEndsTheLinkTheProgressWindowAndTheFirmwareImage) {
  SimulatedDevice device(SimulatedDevice::Link::kHid, TunedDevice());
  // The device goes quiet in the middle of the image.
  device.Simulator().AddFault(Rule("stall cmd=04 index=30"));
  // An image held for an upgrade (its last byte the sum of the others).
  const std::vector<BYTE> firmware = {1, 2, 3, 6};
  ASSERT_TRUE(HoldFirmwareImage(firmware));

  // The read's watchdog counts no time while the read waits for its first packet, so the read
  // is still running when the window closes, however slow the machine.
  HeldClock clock;
  platform::SetClock(&clock);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  // The read may begin while the start-up dialog is still open.
  dlg.ScriptsTheStart = true;
  WindowsAbove above(dlg);
  clock.HoldWhile = [&] { return above.Open == 1 && ProgressPermille.load() == 0; };
  dlg.Script = [&] { return above.Open == 1 && ProgressPermille.load() > 0; };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  platform::SetClock(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(above.Opened, 1);
  EXPECT_EQ(above.Open, 0) << "the progress window closed with the main window";
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_EQ(UsbConnected, 0) << "the device was let go";
  EXPECT_EQ(dlg.ImagesDecoded, 0);
}

TEST_P(MainWindowE2e, ALinkLostDuringTheReadEndsItsProgress) {
  SimulatedDevice device(GetParam().Link, TunedDevice());
  // The connection closes (the HID device leaves) instead of the 41st image packet.
  device.Simulator().AddFault(Rule("close cmd=04 index=40"));
  // The read's watchdog counts no time while the read runs on the connection it began on, the
  // link's first, so it cannot give up before that connection is lost, however slow the machine;
  // from the loss on, time runs. The TCP link connects again a second after the loss: on a
  // machine too busy to look at the link within that second, the link is up again, on a second
  // connection, which only a poll tick tells the window of.
  HeldClock clock;
  platform::SetClock(&clock);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  // A device gone before the start-up dialog saw it leaves that dialog waiting.
  dlg.ScriptsTheStart = true;
  WindowsAbove above(dlg);
  int openAtEnd = -1;
  bool lost = false;
  clock.HoldWhile = [&] {
    const bool linkUp = UsbConnected.load() == 1 || LinkClient.GetTcpState() != TcpClient::kNone;
    return above.Open == 1 && !lost && linkUp && LinkConnections.load() == 1;
  };
  int watchdogTicksAfterLoss = 0;
  MessageBoxRecorder boxes;
  int syncBefore = 0;
  dlg.BeforeTick = [&](UINT_PTR id) {
    if (id == TIMER_POLL) syncBefore = dlg.CurrentSyncState();
  };
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_READ_WATCHDOG && lost && dlg.ImagesDecoded == 0) ++watchdogTicksAfterLoss;
    if (id == TIMER_POLL && syncBefore == 8 && dlg.CurrentSyncState() == 0) {
      lost = true;
      // The device is gone, as the HID device that left: no new connection starts a new read.
      device.StopServing();
    }
  };
  std::optional<std::uint64_t> lostAtMs;
  dlg.Script = [&] {
    if (lost && !lostAtMs) lostAtMs = platform::NowMs();
    // Long enough for a watchdog that went on to count up to its failure.
    if (!lostAtMs || platform::NowMs() - *lostAtMs < 4500) return false;
    openAtEnd = above.Open;
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  platform::SetClock(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_TRUE(lost);
  EXPECT_GE(above.Opened, 1);
  EXPECT_EQ(openAtEnd, 0) << "the read's progress window closed";
  EXPECT_EQ(watchdogTicksAfterLoss, 0) << "the lost read's watchdog stopped";
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{}) << "no \"Import failed\" for a link that went away";
}

TEST_P(MainWindowE2e, PaddedLastPacketsAreTakenAndTheReadCompletes) {
  SimulatedDevice device(GetParam().Link, TunedDevice());
  device.Simulator().AddFault(Rule("pad cmd=04 index=74 bytes=29 count=0"));
  device.Simulator().AddFault(Rule("pad cmd=0E index=4 bytes=38 count=0"));
  const EditRun run = RunUntilAnEditReachesTheDevice(device);
  EXPECT_FALSE(run.TimedOut) << "the padded read never completed";
  EXPECT_EQ(run.ImagesDecoded, 1);
  EXPECT_EQ(run.BlocksDecoded, 1);
  EXPECT_EQ(Model.MasterVolume, 10) << "the device's values were read";
  EXPECT_EQ(run.Boxes, std::vector<CString>{});
}

// The frames the device receives, as its frame log shows them, for a test to wait on.
class ReceivedFrames {
 public:
  explicit ReceivedFrames(dspsim::Simulator& device) : Device(device) {
    Stream = fopencookie(this, "w", cookie_io_functions_t{nullptr, &ReceivedFrames::Write, nullptr, nullptr});
    setvbuf(Stream, nullptr, _IOLBF, 0);
    Device.Log().SetStream(Stream);
  }
  ~ReceivedFrames() {
    Device.Log().SetStream(nullptr);
    fclose(Stream);
  }
  ReceivedFrames(const ReceivedFrames&) = delete;
  ReceivedFrames& operator=(const ReceivedFrames&) = delete;

  // Waits until `count` frames whose bytes hold `bytes` ("03 0F 4B FF") have come in, at most
  // `patience`.
  bool WaitFor(const std::string& bytes, std::size_t count, std::chrono::milliseconds patience) {
    std::unique_lock hold(Lock);
    return Changed.wait_for(hold, patience, [&] {
      return static_cast<std::size_t>(std::count_if(Lines.begin(), Lines.end(), [&](const std::string& line) {
               return line.find(" in ") != std::string::npos && line.find(bytes) != std::string::npos;
             })) >= count;
    });
  }

 private:
  static ssize_t Write(void* cookie, const char* bytes, size_t size) {
    auto* frames = static_cast<ReceivedFrames*>(cookie);
    std::lock_guard hold(frames->Lock);
    frames->Pending.append(bytes, size);
    for (std::size_t end; (end = frames->Pending.find('\n')) != std::string::npos;) {
      frames->Lines.push_back(frames->Pending.substr(0, end));
      frames->Pending.erase(0, end + 1);
    }
    frames->Changed.notify_all();
    return static_cast<ssize_t>(size);
  }

  dspsim::Simulator& Device;
  FILE* Stream = nullptr;
  std::mutex Lock;
  std::condition_variable Changed;
  std::string Pending;
  std::vector<std::string> Lines;
};

// The read of the device's current parameters as its frames carry it, and how long a test waits
// for it to reach the device.
constexpr const char* kReadRequest = "03 0F 4B FF";
constexpr std::chrono::seconds kRequestPatience{10};

// The skin's pictures, with each background of the main window noted as the window asks for it.
class WatchedBackgrounds {
 public:
  explicit WatchedBackgrounds(std::function<void()> asked) : Asked(std::move(asked)) {
    for (const char* family : {"background-six", "background-ten", "background-twelve"})
      for (int id : veltra::skin::FindFamily(family)->Ids) Backgrounds.insert(id);
    platform::SetResourceImageSource(platform::ResourceImageSource{[this](int id) {
                                                                     if (Backgrounds.count(id) != 0) Asked();
                                                                     return veltra::skin::PaintBitmap(id);
                                                                   },
                                                                   veltra::skin::PaintPng,
                                                                   veltra::skin::PaintIcon});
  }
  ~WatchedBackgrounds() {
    platform::SetResourceImageSource(platform::ResourceImageSource{
        veltra::skin::PaintBitmap, veltra::skin::PaintPng, veltra::skin::PaintIcon});
  }
  WatchedBackgrounds(const WatchedBackgrounds&) = delete;
  WatchedBackgrounds& operator=(const WatchedBackgrounds&) = delete;

 private:
  std::function<void()> Asked;
  std::set<int> Backgrounds;
};

// The device that ends the start-up dialog is asked for its parameters before the window takes
// the background of its model, whose picture takes long at the larger classes: the request reaches
// the device while the window waits in the picture's making, which it could not if the window
// asked for the read only after its layout.
TEST_P(MainWindowE2e, TheReadIsAskedForBeforeTheWindowTakesTheBackgroundOfTheDevicesModel) {
  SimulatedDevice device(GetParam().Link, TunedDevice());
  ReceivedFrames frames(device.Simulator());
  // Whether the device had the read's request each time the window of an identified device asked
  // for its background.
  std::vector<bool> readAskedFirst;
  WatchedBackgrounds backgrounds([&] {
    if (DeviceIdentified.load() == 1)
      readAskedFirst.push_back(frames.WaitFor(kReadRequest, readAskedFirst.size() + 1, kRequestPatience));
  });
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  CRect client;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
    dlg.GetClientRect(&client);
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(readAskedFirst, std::vector<bool>{true})
      << "one layout for the device, after its read was asked for";
  EXPECT_EQ(dlg.ImagesDecoded, 1);
  EXPECT_EQ(above.Opened, 1) << "the read ran under its progress window";
  const veltra::skin::Size twelve = veltra::skin::FindFamily("background-twelve")->Sizes[DPI_CLASS()];
  EXPECT_EQ(client.Size(), CSize(twelve.Width, twelve.Height)) << "the window took the device's layout";
  EXPECT_EQ(Model.BandGains[0][0], 100) << "and shows the device's values";
}

// Where a test holds the read watchdog's ticks until a TCP connection gone silent has been
// dropped: of the 40 ticks a read waits, most are used, and a read that inherited them would be
// given up early.
constexpr int kReadPatienceHeldAt = 35;

constexpr const wchar_t* kChangesLostNotice =
    L"The changes made before the device was read did not reach it. The window now shows the device's "
    L"settings.";

// The device goes quiet at packet 30 of the first read until the program has given that read up
// (over TCP the silent connection is dropped; over USB the watchdog gives the read up); then it
// answers again and the read made again completes. The packets of the first read must not count
// as changes of the user's: with nothing edited, nothing is said to be lost; an edit made while
// the read was stalled is told lost once the device's settings are shown.
TEST_P(MainWindowE2e, AStalledReadTellsOfLostChangesOnlyWhenAnEditWasMade) {
  const bool overUsb = GetParam().Link == SimulatedDevice::Link::kHid;
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "an edit while the read stalled" : "no edit");
    ResetProgramToLoadState();
    SimulatedDevice device(GetParam().Link, TunedDevice());
    device.Simulator().AddFault(Rule("stall cmd=04 index=30"));
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(device.Settings());
    WindowsAbove above(dlg);
    MessageBoxRecorder boxes;
    const std::uint32_t connectionsAtStart = LinkConnections.load();
    bool edited = false, cleared = false;
    int statusTicksAfterRead = 0;
    dlg.AfterTick = [&](UINT_PTR id) {
      if (id == TIMER_STATUS && dlg.BlocksDecoded > 0 && above.Open == 0) ++statusTicksAfterRead;
    };
    // Over TCP the silent connection goes after ten unanswered polls, counted on the poll timer,
    // and the read is given up on the watchdog's. A busy machine lets the fast poll timer fall
    // behind, so the watchdog waits near its end (as on a machine too busy to come to it) until
    // the connection has gone.
    dlg.HoldsTick = [&](UINT_PTR id) {
      return !overUsb && id == TIMER_READ_WATCHDOG && !cleared &&
             ReadRetryTicks.load() >= kReadPatienceHeldAt;
    };
    dlg.Script = [&] {
      if (edit && !edited && ProgressPermille.load() >= 30 * 1000 / 75) {
        Model.BandGains[kEditOutput][kEditBand] = kEditCode;
        edited = true;
      }
      const bool firstReadOver =
          overUsb ? above.Opened >= 2 : LinkConnections.load() > connectionsAtStart + 1;
      if (!cleared && firstReadOver) {
        device.Simulator().ClearFaults();
        cleared = true;
      }
      // Past the read's progress window and two status ticks, a notice would have been shown.
      return dlg.BlocksDecoded > 0 && statusTicksAfterRead >= 2;
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.TimedOut);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(dlg.BlocksDecoded, 1);
    std::vector<CString> expected;
    // Over USB the first read was given up: that read did fail.
    if (overUsb) expected.push_back(L"Import failed");
    if (edit) expected.push_back(kChangesLostNotice);
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_EQ(Model.BandGains[kEditOutput][kEditBand], kGainCodeFlat) << "the device's value, read";
    EXPECT_EQ(Model.MasterVolume, 10);
  }
}

// The device is busy for most of the read's patience after packet 30 and then carries on where it
// stopped: the read completes, and no box says it failed.
TEST_P(MainWindowE2e, AReadTheDevicePausesAndThenCompletesIsNotToldFailed) {
  SimulatedDevice device(GetParam().Link, TunedDevice());
  device.Simulator().AddFault(Rule("pause cmd=04 index=30"));
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  MessageBoxRecorder boxes;
  const std::uint32_t connectionsAtStart = LinkConnections.load();
  bool resumed = false;
  int statusTicksAfterRead = 0;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_STATUS && dlg.BlocksDecoded > 0 && above.Open == 0) ++statusTicksAfterRead;
  };
  constexpr int kResumedAt = 38;
  // From the resumption on, the watchdog waits (as on a machine too busy to come to it) until the
  // device's next packet starts its count again: however slow the machine, the read is not given
  // up in the moment it takes the device to carry on.
  dlg.HoldsTick = [&](UINT_PTR id) {
    return id == TIMER_READ_WATCHDOG && ReadRetryTicks.load() >= kResumedAt;
  };
  dlg.Script = [&] {
    // Resumed 3.8 s into the silence on the watchdog's count, or once a TCP connection dropped
    // for the silence has come back.
    if (!resumed &&
        (ReadRetryTicks.load() >= kResumedAt || LinkConnections.load() > connectionsAtStart + 1)) {
      device.Simulator().ClearFaults();
      resumed = true;
    }
    return dlg.BlocksDecoded > 0 && statusTicksAfterRead >= 2;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{});
  EXPECT_EQ(dlg.BlocksDecoded, 1);
  EXPECT_EQ(Model.MasterVolume, 10);
}

// A TCP read that goes silent until the connection is dropped for it, then a read on the next
// connection that the device keeps waiting two seconds: the new read has its whole patience
// and completes, told to nobody as failed.
TEST_F(MainWindowRead, AReadOnANewConnectionHasItsWholePatienceAfterTheLastOneWentSilent) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedDevice());
  device.Simulator().AddFault(Rule("pause cmd=04 index=30"));
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  MessageBoxRecorder boxes;
  const std::uint32_t connectionsAtStart = LinkConnections.load();
  enum class Stage { kFirstRead, kSecondRead, kResumed } stage = Stage::kFirstRead;
  int ticksOfSecondRead = 0;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_READ_WATCHDOG && stage == Stage::kSecondRead) ++ticksOfSecondRead;
  };
  // The connection is dropped after ten unanswered polls, counted on the poll timer; the first
  // read is given up on the watchdog's. On a busy machine the fast poll timer falls behind the
  // watchdog, so the first read's watchdog waits near its end (as on a machine too busy to come
  // to it) until its connection has gone: it has used most of its patience, which the next read
  // must not inherit.
  dlg.HoldsTick = [&](UINT_PTR id) {
    return id == TIMER_READ_WATCHDOG && stage == Stage::kFirstRead &&
           ReadRetryTicks.load() >= kReadPatienceHeldAt;
  };
  dlg.Script = [&] {
    if (stage == Stage::kFirstRead && LinkConnections.load() > connectionsAtStart + 1) {
      // Back on a new connection: its read waits at its first packet.
      device.Simulator().ClearFaults();
      device.Simulator().AddFault(Rule("pause cmd=04 index=0"));
      stage = Stage::kSecondRead;
    }
    if (stage == Stage::kSecondRead && ticksOfSecondRead >= 20) {
      device.Simulator().ClearFaults();
      stage = Stage::kResumed;
    }
    return dlg.BlocksDecoded > 0 && above.Open == 0;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(stage, Stage::kResumed);
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{});
  EXPECT_EQ(Model.MasterVolume, 10);
}

INSTANTIATE_TEST_SUITE_P(Links, MainWindowE2e,
                         ::testing::Values(LinkCase{"Tcp", SimulatedDevice::Link::kTcp},
                                           LinkCase{"Hid", SimulatedDevice::Link::kHid}),
                         [](const auto& info) { return std::string(info.param.Name); });

// So is the device that comes back after it was unplugged, once the start-up dialog that its loss
// opened has seen it.
TEST_F(MainWindowRead, TheReadOfADeviceThatComesBackIsAskedForBeforeTheWindowTakesItsBackground) {
  dspsim::Simulator simulator(TunedDevice());
  dspsim::HidEndpoint device(simulator, {});
  ASSERT_TRUE(device.Plug());
  ReceivedFrames frames(simulator);
  std::vector<bool> readAskedFirst;
  WatchedBackgrounds backgrounds([&] {
    if (DeviceIdentified.load() == 1)
      readAskedFirst.push_back(frames.WaitFor(kReadRequest, readAskedFirst.size() + 1, kRequestPatience));
  });
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  WindowsAbove above(dlg);
  bool unplugged = false, replugged = false;
  dlg.Script = [&] {
    if (!unplugged) {
      // Once the status tick has shown the device there: it tells the loss only of a device it saw.
      if (dlg.BlocksDecoded < 1 || above.Open != 0 ||
          platform::test::WindowText(platform::test::FindChild(dlg, kConnectionLabelId)) != L"Connected")
        return false;
      device.Unplug();
      unplugged = true;
    } else if (!replugged) {
      if (OpenStartupDialog() == nullptr) return false;
      EXPECT_TRUE(device.Plug());
      replugged = true;
    }
    return dlg.BlocksDecoded == 2 && above.Open == 0 && OpenStartupDialog() == nullptr;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  device.Unplug();

  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(readAskedFirst, (std::vector<bool>{true, true})) << "at the start and when the device came back";
  EXPECT_EQ(dlg.ImagesDecoded, 2);
  EXPECT_EQ(above.Opened, 2) << "each read ran under its progress window";
}

TEST_F(MainWindowRead,
       AReadTheDeviceDoesNotAnswerIsRequestedAgainAfterOneTwoAndThreeSecondsThenFailsAndIsMadeAgain) {
  dspsim::DeviceState state = TunedDevice();
  SimulatedDevice device(SimulatedDevice::Link::kHid, state);
  device.Simulator().AddFault(Rule("drop cmd=04 count=0"));

  // The watchdog's times are read on the window's clock: its ticks come when they are due,
  // however slow the machine.
  HeldClock clock;
  platform::SetClock(&clock);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  std::optional<std::uint64_t> firstWatchdogTick;
  std::vector<std::uint64_t> requests;  // ms after the first watchdog tick
  int ringBefore = 0;
  int uploadTicks = 0;
  dlg.BeforeTick = [&](UINT_PTR id) {
    if (id == TIMER_READ_WATCHDOG) ringBefore = UsbOutRing.WriteIndex();
  };
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_DIFF_SYNC) ++uploadTicks;
    if (id != TIMER_READ_WATCHDOG) return;
    const std::uint64_t now = platform::NowMs();
    if (!firstWatchdogTick) firstWatchdogTick = now;
    if (UsbOutRing.WriteIndex() != ringBefore) requests.push_back(now - *firstWatchdogTick);
  };
  std::vector<CString> boxes;
  std::optional<std::uint64_t> failedAt;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
    boxes.push_back(box.Text + L" / " + box.Caption);
    failedAt = platform::NowMs();
    return IDOK;
  });
  int requestsAtFailure = -1;
  int openWhenReadAgain = -1;
  dlg.Script = [&] {
    if (failedAt && requestsAtFailure < 0) requestsAtFailure = static_cast<int>(requests.size());
    if (above.Opened < 2) return false;
    openWhenReadAgain = above.Open;
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  platform::SetClock(nullptr);

  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(boxes, std::vector<CString>{L"Import failed / Alert"});
  EXPECT_EQ(openWhenReadAgain, 1) << "the failed read's progress window closed, the next read's is open";
  ASSERT_EQ(requestsAtFailure, 3) << "three repeats before the failure";
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The first watchdog tick comes 100 ms after the read started.
    EXPECT_EQ(requests[i], 1000 * (i + 1) - 100);
  }
  ASSERT_TRUE(firstWatchdogTick.has_value());
  ASSERT_TRUE(failedAt.has_value());
  EXPECT_GE(*failedAt - *firstWatchdogTick, 4000u);
  EXPECT_EQ(dlg.ImagesDecoded, 0);
  EXPECT_EQ(uploadTicks, 0) << "nothing of the model is uploaded over an unread device";
  EXPECT_EQ(Model.BandGains[0][0], kGainCodeFlat) << "the model keeps its defaults";
  const dspsim::DeviceState after = device.Simulator().State();
  EXPECT_TRUE(std::equal(state.Image.begin(), state.Image.end(), after.Image.begin()));
}

TEST_F(MainWindowRead, ASystemBlockPacketLostFromTheFirstReadIsReadAgainAndEditsThenReachTheDevice) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedDevice());
  device.Simulator().AddFault(Rule("drop cmd=0E index=2 count=1"));
  const EditRun run = RunUntilAnEditReachesTheDevice(device);
  EXPECT_FALSE(run.TimedOut) << "the edit never reached the device";
  EXPECT_EQ(run.ImagesDecoded, 2) << "the image of the first read, then the read made again";
  EXPECT_EQ(run.BlocksDecoded, 1);
  EXPECT_EQ(run.Boxes, std::vector<CString>{});
}

TEST_F(MainWindowRead, ADeviceThatAnswersTheFourthRequestSlowlyIsReadToTheEndWithoutAFailure) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedDevice());
  device.Simulator().AddFault(Rule("ignore cmd=0F count=3"));
  // 20 packets a second: the 80 packets of the read take four seconds.
  device.Simulator().AddFault(Rule("delay cmd=04 ms=50 count=0"));
  device.Simulator().AddFault(Rule("delay cmd=0E ms=50 count=0"));
  const EditRun run = RunUntilAnEditReachesTheDevice(device);
  EXPECT_FALSE(run.TimedOut);
  EXPECT_EQ(run.Boxes, std::vector<CString>{}) << "no \"Import failed\" over a read that completed";
  EXPECT_EQ(run.ImagesDecoded, 1);
  EXPECT_EQ(run.BlocksDecoded, 1);
  EXPECT_EQ(run.ProgressWindows, 1);
}

TEST_F(MainWindowRead, AReadThatStallsAndResumesIsDecodedOnceAndLateCopiesLeaveAnEditAlone) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedDevice());
  // The answer pauses long enough for two repeated requests, which the device answers too,
  // each copy of the image taking most of a second.
  device.Simulator().AddFault(Rule("delay cmd=04 index=40 ms=2500 count=1"));
  device.Simulator().AddFault(Rule("delay cmd=04 ms=10 count=0"));
  // Once the edit is on the device, the device's input source changes: the device-information
  // reply that carries it is sent after every copy of the read, so the model shows it only when
  // the last copy has been dispatched.
  bool sourceChanged = false;
  const EditRun run = RunUntilAnEditReachesTheDevice(device, [&] {
    if (!sourceChanged) {
      const dspsim::Payload setSource = {0x10, 0x05};
      device.Simulator().Receive(dspsim::InboundFrame{setSource, setSource, {}}, dspsim::Link::kTcp);
      sourceChanged = true;
    }
    return Model.InputSource.load() == 5;
  });
  EXPECT_FALSE(run.TimedOut);
  EXPECT_EQ(run.ImagesDecoded, 1);
  EXPECT_EQ(run.BlocksDecoded, 1);
  EXPECT_EQ(Model.BandGains[kEditOutput][kEditBand], kEditCode) << "the edit survived the late copies";
  EXPECT_EQ(EditedWord(device.Simulator().State()), kEditCode);
  EXPECT_EQ(run.Boxes, std::vector<CString>{});
}

}  // namespace
}  // namespace main_window_test
