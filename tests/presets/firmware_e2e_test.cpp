// A firmware upgrade end to end: the program's link threads against the simulated device over
// TCP on 127.0.0.1 and over the loopback HID bus. The test thread is the UI thread with a main
// window that runs the upgrade on WM_UPGRADE_MODE, as the program's does.
#include "dspsim/device_state.h"
#include "dspsim/fault_script.h"
#include "dspsim/hid_endpoint.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/firmware.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "model/model.h"
#include "platform/hid_backend.h"
#include "platform/modal.h"
#include "platform/thread_language.h"
#include "platform/ui_controls.h"
#include "platform/wnd.h"
#include "presets/alert_box.h"
#include "presets/firmware_import.h"
#include "presets/firmware_upgrade.h"
#include "protocol/commands.h"
#include "resources/resource_ids.h"
#include "test_patience.h"
#include "test_support/test_seams.h"
#include "test_support/ui_test_replies.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A port nothing listens on, for the runs over USB.
constexpr std::uint16_t kNoTcpDevice = 9;

// The main window's side of the link: the messages the program's main window gets, with the
// upgrade handler of the program.
class MainWindow : public CWnd, public LinkHost {
 public:
  void DeviceIdentified() override {}
  void ParamImageRead() override {}
  void SystemBlockRead() override {}
  void ChannelNameChanged(int) override {}
  void UpgradeModeRequested() override { PostMessage(WM_UPGRADE_MODE); }
  void UpgradeDeviceOpened() override { PostMessage(WM_UPGRADE_MODE); }
  void SaveConfirmed() override {}
  void FirmwareTransferEnded() override {}
  void CloseRequested() override { PostMessage(WM_CLOSE); }
  void* NotificationRecipient() override { return GetSafeHwnd(); }
  void WaitForThreadEnd(HANDLE thread) override {
    platform::WaitWhileHandlingSentMessages(1, &thread, INFINITE);
  }

  int UpgradesRun = 0;
  int CloseRequests = 0;

 protected:
  afx_msg LRESULT OnUpgradeMode(WPARAM, LPARAM) {
    HandleUpgradeMode(*this);
    ++UpgradesRun;
    return 0;
  }
  afx_msg LRESULT OnDeviceChange(WPARAM eventType, LPARAM eventData) {
    HandleUsbDeviceChange(eventType, eventData);
    return TRUE;
  }
  afx_msg void OnClose() { ++CloseRequests; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
ON_MESSAGE(WM_UPGRADE_MODE, &MainWindow::OnUpgradeMode)
ON_MESSAGE(WM_DEVICECHANGE, &MainWindow::OnDeviceChange)
ON_WM_CLOSE()
END_MESSAGE_MAP()

class FirmwareE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::SetUiThread();
    platform::RegisterStandardControls();
    platform::hid::UseLoopbackBackend();
    ResetLinkToLoadState();
    SetThreadUILanguage(1033);
    UiLanguageId = 1033;
    AlertCaption = L"Alert";
    FirmwarePath.Empty();
    Model.ModelCode = DeviceModel::kTwelve;
    ASSERT_TRUE(Main.CreateEx(0, L"FirmwareE2eMain", L"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600},
                              nullptr, 0));
    platform::SetMainWnd(&Main);
    Observer = platform::AddModalObserver([this](HWND window, bool entering) {
      if (entering && platform::test::FindChild(window, kProgressBarId) != nullptr) ++ProgressWindows;
    });
    platform::test::SetMessageBoxReply([this](const platform::test::MessageBoxRequest& box) {
      Boxes.emplace_back(box.Text);
      return std::optional<int>(IDOK);
    });
    platform::test::SetFileDialogReply([this](const platform::test::FileDialogRequest&) {
      platform::test::FileDialogAnswer answer;
      answer.Result = IDOK;
      answer.Path = ImagePath.wstring().c_str();
      return std::optional<platform::test::FileDialogAnswer>(answer);
    });
    std::random_device random;
    Folder = std::filesystem::temp_directory_path() / ("veltra-firmware-e2e-" + std::to_string(random()));
    std::filesystem::create_directories(Folder);
  }

  void TearDown() override {
    if (Running) {
      StopUsbLink();
      StopTcpLink();
    }
    platform::test::SetMessageBoxReply({});
    platform::test::SetFileDialogReply({});
    platform::RemoveModalObserver(Observer);
    Main.DestroyWindow();
    platform::PumpPending();
    platform::SetMainWnd(nullptr);
    FirmwarePath.Empty();
    ResetLinkToLoadState();
    std::filesystem::remove_all(Folder);
  }

  // An image of the twelve-output model whose bytes before the checksum do not end in 0xFF, as
  // the device takes trailing 0xFF of the last block for padding.
  void WriteImage(std::size_t n) {
    Image.resize(n);
    BYTE sum = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      Image[i] = static_cast<BYTE>((i * 13 + 5) % 251);
      sum = static_cast<BYTE>(sum + Image[i]);
    }
    if (n > 0) Image[n - 1] = sum;
    ImagePath = Folder / "system_RZ3C.img";
    std::ofstream out(ImagePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Image.data()), static_cast<std::streamsize>(n));
  }

  void StartLink(std::uint16_t tcpPort) {
    LinkSettings settings;
    settings.TcpAddress = "127.0.0.1";
    settings.TcpPort = tcpPort;
    StartTcpLink(Main, settings);
    StartUsbLink(Main, settings);
    Running = true;
  }

  // Handles the window's messages (the upgrade runs inside) until the condition holds.
  static bool PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + TestPatience();
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::PumpPending();
      Sleep(5);
    }
    return true;
  }

  // The setup dialog's firmware action, then the upgrade that the device asks for. A message box
  // (an upgrade given up) ends the wait at once, with its text.
  void ImportAndUpgrade(const dspsim::Simulator& simulator) {
    ImportFirmwareFile(Main);
    ASSERT_FALSE(FirmwarePath.IsEmpty());
    ASSERT_TRUE(PumpUntil([&] {
      return !Boxes.empty() || (Main.UpgradesRun == 1 && simulator.Firmware().TransfersCompleted == 1);
    }));
    ASSERT_TRUE(Boxes.empty()) << "a message box: " << ::testing::PrintToString(Boxes.front());
  }

  void ExpectTheDeviceHoldsTheImage(const dspsim::Simulator& simulator) {
    const dspsim::FirmwareStatus firmware = simulator.Firmware();
    EXPECT_EQ(firmware.LastResult, 1) << "the device found the checksum right";
    std::vector<BYTE> received(firmware.Data.begin(), firmware.Data.end());
    received.push_back(Image.back());
    EXPECT_EQ(received, Image);
    EXPECT_EQ(ProgressWindows, 1);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Main.CloseRequests, 0);
    EXPECT_EQ(UpgradeMode.load(), 0);
    EXPECT_TRUE(FirmwarePath.IsEmpty());
  }

  MainWindow Main;
  std::filesystem::path Folder;
  std::filesystem::path ImagePath;
  std::vector<BYTE> Image;
  std::vector<std::wstring> Boxes;
  int ProgressWindows = 0;
  int Observer = 0;
  bool Running = false;
};

TEST_F(FirmwareE2eTest, AnUpgradeOverTcpTransfersEveryBlockAndTheChecksum) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServer server(simulator, {.Port = 0, .FrameGapMs = 1});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  WriteImage(512 * 3 + 100);
  StartLink(server.Port());
  ASSERT_TRUE(PumpUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));

  ImportAndUpgrade(simulator);
  ExpectTheDeviceHoldsTheImage(simulator);
  EXPECT_EQ(simulator.Firmware().BlocksReceived, 4u);
}

TEST_F(FirmwareE2eTest, AnUpgradeOverUsbTransfersEveryBlockAndTheChecksum) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::HidEndpointOptions options;
  options.FrameGapMs = 1;
  options.RestartMs = 100;
  dspsim::HidEndpoint hid(simulator, options);
  ASSERT_TRUE(hid.Plug());
  WriteImage(56 * 20 + 7);
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(PumpUntil([] { return UsbConnected.load() == 1; }));

  ImportAndUpgrade(simulator);
  ExpectTheDeviceHoldsTheImage(simulator);
  EXPECT_EQ(simulator.Firmware().BlocksReceived, 21u);
}

TEST_F(FirmwareE2eTest, ADeviceThatErasesItsFlashForLongBeforeItsFirstRequestIsUpgraded) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  // The first block request comes twelve seconds after the start of the transfer; the link,
  // which polls nothing during an upgrade, stays up meanwhile.
  std::string error;
  const auto erase = dspsim::ParseFaultRule("delay cmd=FF index=0 ms=12000", error);
  ASSERT_TRUE(erase) << error;
  simulator.AddFault(*erase);
  dspsim::TcpServer server(simulator, {.Port = 0, .FrameGapMs = 1});
  ASSERT_TRUE(server.Start(error)) << error;
  WriteImage(512 * 2 + 10);
  StartLink(server.Port());
  ASSERT_TRUE(PumpUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));

  ImportAndUpgrade(simulator);
  // One progress window, open through the erase, and no box of a transfer given up.
  ExpectTheDeviceHoldsTheImage(simulator);
}

// A firmware file with no image to speak of is refused before anything reaches the device: after
// the refusals, a device poll is the first and only frame the device has received since the
// connection.
TEST_F(FirmwareE2eTest, AFileWithoutAnImageIsRefusedBeforeAnyFrameIsSent) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServer server(simulator, {.Port = 0, .FrameGapMs = 1});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  StartLink(server.Port());
  ASSERT_TRUE(PumpUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  const std::uint64_t framesBefore = simulator.Counters().FramesIn;

  const struct {
    std::size_t Size;
    const wchar_t* Text;
  } files[] = {
      {1, L"The file is too short for a firmware image, upgrade failed!"},
      {56, L"The file is too short for a firmware image, upgrade failed!"},
      {0, L"The file is empty, upgrade failed!"},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.Size);
    Boxes.clear();
    WriteImage(file.Size);
    ImportFirmwareFile(Main);
    EXPECT_EQ(Boxes, std::vector<std::wstring>{file.Text});
    EXPECT_TRUE(FirmwarePath.IsEmpty());
    EXPECT_FALSE(HasFirmwareImage());
  }
  ASSERT_TRUE(QueueCommand(BuildDeviceInfoRequest().View()));
  ASSERT_TRUE(PumpUntil([] { return DeviceIdentified.load() == 1; }));
  EXPECT_EQ(simulator.Counters().FramesIn, framesBefore + 1) << "only the poll reached the device";
  EXPECT_FALSE(simulator.UpgradeMode());
  EXPECT_EQ(simulator.Firmware().BlocksReceived, 0u);
  EXPECT_EQ(Main.UpgradesRun, 0);
}

enum class Transport { kTcp, kUsb };

struct CutCase {
  const char* Name;
  Transport Via;
  const char* Fault;
  const wchar_t* Text;
};

class CutUpgradeTest : public FirmwareE2eTest, public ::testing::WithParamInterface<CutCase> {};

// A device that goes away in the middle of the transfer (one that falls silent is given a minute,
// which the upgrade's own test plays on a virtual clock): the progress window
// closes, the program says why and stays open, and no upgrade is left hanging.
TEST_P(CutUpgradeTest, TheProgressWindowClosesWithAMessage) {
  const CutCase c = GetParam();
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  std::string error;
  const auto rule = dspsim::ParseFaultRule(c.Fault, error);
  ASSERT_TRUE(rule) << error;
  simulator.AddFault(*rule);
  dspsim::TcpServer server(simulator, {.Port = 0, .FrameGapMs = 1});
  dspsim::HidEndpointOptions options;
  options.FrameGapMs = 1;
  options.RestartMs = 100;
  dspsim::HidEndpoint hid(simulator, options);
  if (c.Via == Transport::kTcp) {
    ASSERT_TRUE(server.Start(error)) << error;
    StartLink(server.Port());
    ASSERT_TRUE(PumpUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  } else {
    ASSERT_TRUE(hid.Plug());
    StartLink(kNoTcpDevice);
    ASSERT_TRUE(PumpUntil([] { return UsbConnected.load() == 1; }));
  }
  WriteImage(56 * 40);

  ImportFirmwareFile(Main);
  ASSERT_TRUE(PumpUntil([&] { return Main.UpgradesRun == 1; }));
  EXPECT_EQ(ProgressWindows, 1);
  EXPECT_EQ(Boxes, std::vector<std::wstring>{c.Text});
  EXPECT_EQ(simulator.Firmware().TransfersCompleted, 0u);
  EXPECT_EQ(UpgradeMode.load(), 0);
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_EQ(Main.CloseRequests, 0);
}

constexpr const wchar_t* kLinkLostText = L"The connection to the device was lost, upgrade failed!";

INSTANTIATE_TEST_SUITE_P(
    Faults, CutUpgradeTest,
    ::testing::Values(CutCase{"TcpConnectionCloses", Transport::kTcp, "close cmd=FF index=2", kLinkLostText},
                      CutCase{"UsbDeviceUnplugged", Transport::kUsb, "close cmd=FF index=2", kLinkLostText}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.Name); });

}  // namespace
