// Runs the device link's worker threads against the simulated device over the loopback HID bus
// and TCP on 127.0.0.1, with a host that records what the main window would be told. The test
// thread plays the UI thread: it drives the poll tick and stops the link.
#pragma once

#include "dspsim/device_state.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/hid_backend.h"
#include "platform/modal.h"
#include "platform/winuser.h"
#include "protocol/device_settings.h"
#include "test_patience.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace link_e2e {

// True once the condition holds, false when the time ran out first (by default the test program's
// patience: only a broken link takes this long). With pump, the test thread
// handles its window's messages meanwhile, as the UI thread's loop does.
inline bool WaitFor(const std::function<bool()>& condition, bool pump = true,
                    std::chrono::milliseconds limit = TestPatience()) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (pump) platform::PumpPending();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
}

// The main window's messages of the link.
constexpr UINT kUpgradeModeMessage = WM_USER + 101;
constexpr UINT kSystemBlockReadMessage = WM_USER + 111;
constexpr UINT kChannelNameMessage = WM_USER + 114;
constexpr UINT kParamImageReadMessage = WM_USER + 115;
constexpr UINT kDeviceIdentifiedMessage = WM_USER + 118;
constexpr UINT kUpgradeDeviceMessage = WM_USER + 119;

// The main window's side: a window of the test thread that the host reaches with the messages
// the program's main window gets (sent or posted as the program does), and that records them.
// Its WM_DEVICECHANGE runs the link's removal handling. Everything recorded is read on the test
// thread, which handles the window's messages.
class RecordingHost : public LinkHost {
 public:
  RecordingHost();
  ~RecordingHost() override;

  void DeviceIdentified() override { SendMessageW(Window, kDeviceIdentifiedMessage, 0, 0); }
  void ParamImageRead() override {
    InsideImageRead = true;
    SendMessageW(Window, kParamImageReadMessage, 0, 0);
  }
  void SystemBlockRead() override { SendMessageW(Window, kSystemBlockReadMessage, 0, 0); }
  void ChannelNameChanged(int output) override {
    PostMessageW(Window, kChannelNameMessage, static_cast<WPARAM>(output), static_cast<LPARAM>(output));
  }
  void UpgradeModeRequested() override { PostMessageW(Window, kUpgradeModeMessage, 0, 0); }
  void UpgradeDeviceOpened() override { PostMessageW(Window, kUpgradeDeviceMessage, 0, 0); }
  void CloseRequested() override { PostMessageW(Window, WM_CLOSE, 0, 0); }
  // On the save confirmation's own thread; a test may keep the "box" open.
  void SaveConfirmed() override {
    ++SaveConfirmations;
    if (OnSaveConfirmed) OnSaveConfirmed();
  }
  void FirmwareTransferEnded() override {}
  void* NotificationRecipient() override { return Window; }
  void WaitForThreadEnd(HANDLE thread) override {
    platform::WaitWhileHandlingSentMessages(1, &thread, INFINITE);
    Joined.push_back(thread);
  }

  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  int Identified = 0;
  int UpgradeRequested = 0;
  int UpgradeDeviceOpenings = 0;
  int CloseRequests = 0;
  std::vector<int> ChannelNames;
  // The images as the decoders would find them when their message arrives.
  std::vector<std::array<BYTE, kParamImageSize>> ImagesRead;
  std::vector<std::array<BYTE, kSystemBlockSize>> BlocksRead;
  std::vector<HANDLE> Joined;
  std::atomic<bool> InsideImageRead{false};
  std::atomic<int> SaveConfirmations{0};
  std::function<void()> OnSaveConfirmed;

 private:
  HWND Window = nullptr;
};

// The fixed texts the link showed, in order.
inline std::mutex AlertMutex;
inline std::vector<std::wstring> Alerts;
inline void RecordAlert(const wchar_t* text) {
  std::lock_guard lock(AlertMutex);
  Alerts.emplace_back(text);
}
inline std::vector<std::wstring> ShownAlerts() {
  std::lock_guard lock(AlertMutex);
  return Alerts;
}

// A device state whose images are full of a pattern, so a read that lost or moved a packet
// shows in the comparison.
inline dspsim::DeviceState PatternedDevice(const std::string& id) {
  dspsim::DeviceState state = dspsim::FactoryState(id, "V2.01-e2e", 0);
  for (std::size_t i = 0; i < state.Image.size(); ++i) state.Image[i] = static_cast<uint8_t>(i * 7 + 3);
  for (std::size_t i = 0; i < state.Block.size(); ++i) state.Block[i] = static_cast<uint8_t>(i * 5 + 1);
  return state;
}

class LinkE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLinkToLoadState();
    platform::hid::UseLoopbackBackend();
    SetLinkAlertHook(&RecordAlert);
    std::lock_guard lock(AlertMutex);
    Alerts.clear();
  }
  void TearDown() override {
    StopLink();
    ResetLinkToLoadState();
  }

  // Both links, TCP first, as the main window starts them.
  void StartLink(std::uint16_t tcpPort) {
    Settings.TcpAddress = "127.0.0.1";
    Settings.TcpPort = tcpPort;
    StartTcpLink(Host, Settings);
    StartUsbLink(Host, Settings);
    Running = true;
  }
  void StopLink() {
    if (!Running) return;
    Running = false;
    StopUsbLink();
    StopTcpLink();
  }

  static bool LinkUp() { return UsbConnected.load() == 1 || LinkClient.GetTcpState() != TcpClient::kNone; }

  // Runs the main window's poll tick every 10 ms until the condition holds: it asks for the
  // device information and starts the read once the device has identified itself.
  bool PollUntil(const std::function<bool()>& condition, bool pump = true) {
    return WaitFor(
        [&] {
          RunPollTick(LinkUp(), SyncState);
          return condition();
        },
        pump);
  }

  // A port nothing listens on: the TCP side keeps failing to connect.
  static constexpr std::uint16_t kNoTcpDevice = 9;

  LinkSettings Settings;
  RecordingHost Host;
  int SyncState = 0;

 private:
  bool Running = false;
};

}  // namespace link_e2e
