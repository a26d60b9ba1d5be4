// The program's own device link, its worker threads included, against the simulator: the link
// identifies the device, reads its image and system block, and its uploads reach the device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "dspsim/hid_endpoint.h"
#include "dspsim/tcp_server.h"
#include "link/device_commands.h"
#include "link/firmware.h"
#include "link/image_sync.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/devicenotify.h"
#include "platform/hid_backend.h"
#include "test_patience.h"

namespace dspsim {
namespace {

// The main window's part, reduced to noting what happened.
class NotingHost : public LinkHost {
 public:
  void DeviceIdentified() override { Identified = true; }
  void ParamImageRead() override { ImageRead = true; }
  void SystemBlockRead() override { BlockRead = true; }
  void ChannelNameChanged(int) override {}
  void UpgradeModeRequested() override { UpgradeAsked = true; }
  void SaveConfirmed() override { Saved = true; }
  void FirmwareTransferEnded() override { TransferEnded = true; }
  void UpgradeDeviceOpened() override { UpgradeAsked = true; }
  void CloseRequested() override {}
  void* NotificationRecipient() override { return nullptr; }

  std::atomic<bool> Identified{false};
  std::atomic<bool> ImageRead{false};
  std::atomic<bool> BlockRead{false};
  std::atomic<bool> Saved{false};
  // The device asked for the upgrade (TCP) or came back with the upgrade product id (USB).
  std::atomic<bool> UpgradeAsked{false};
  std::atomic<bool> TransferEnded{false};
};

// Runs the poll timer's tick every 10 ms, as the main window does, until done() holds.
bool PollUntil(const std::function<bool()>& linkUp, const std::function<bool()>& done) {
  int syncState = 0;
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (std::chrono::steady_clock::now() < deadline) {
    RunPollTick(linkUp(), syncState);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What the main window's WM_DEVICECHANGE handler hands the link when the device at the path
// has gone.
void AnnounceRemoval(const std::wstring& path) {
  std::vector<BYTE> buffer(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + path.size() * sizeof(WCHAR));
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  broadcast->dbcc_size = static_cast<DWORD>(buffer.size());
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  std::copy(path.begin(), path.end(), broadcast->dbcc_name);
  broadcast->dbcc_name[path.size()] = 0;
  HandleUsbDeviceChange(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(broadcast));
}

// A device whose image and block differ from the factory ones in many places.
DeviceState PlayedDevice(const std::string& id) {
  DeviceState state = FactoryState(id, "V3.21");
  for (size_t i = 0; i < state.Image.size(); i += 37) state.Image[i] = static_cast<uint8_t>(i);
  for (size_t i = 50; i < state.Block.size(); i += 5) state.Block[i] = static_cast<uint8_t>(i % 61);
  state.InputSource = 3;
  return state;
}

class LinkRoundTrip : public testing::Test {
 protected:
  void SetUp() override { ResetLinkToLoadState(); }
  void TearDown() override { ResetLinkToLoadState(); }

  // After a complete read, an edit of the link's image goes out as one chunk and lands in the
  // simulated device.
  void ExpectUploadReaches(Simulator& sim) {
    ::ParamImage[81] = 0x00;
    ::ParamImage[82] = 0x64;
    ASSERT_TRUE(SendChangedParamChunk());
    EXPECT_TRUE(WaitUntil([&] { return sim.State().Image[82] == 0x64; }));
    std::array<uint8_t, kParamImageSize> expected = ::ParamImage;
    EXPECT_EQ(sim.State().Image, expected);
  }

  // The program's course of an upgrade once its image is checked: the upgrade request, then the
  // transfer when the device is ready for it, block by block as the device asks.
  void ExpectFirmwareTransfer(Simulator& sim, size_t imageSize, const std::function<void()>& deviceRestarts) {
    std::vector<BYTE> image(imageSize);
    BYTE sum = 0;
    for (size_t i = 0; i + 1 < image.size(); ++i) {
      image[i] = static_cast<BYTE>(i * 7 + 3);
      sum = static_cast<BYTE>(sum + image[i]);
    }
    image.back() = sum;
    ASSERT_TRUE(HoldFirmwareImage(image));
    ASSERT_TRUE(SendSimpleCommand(CMD_ENTER_UPGRADE));
    deviceRestarts();
    ASSERT_TRUE(WaitUntil([&] { return Host.UpgradeAsked.load(); }));
    StartFirmwareTransfer();
    ASSERT_TRUE(WaitUntil([&] { return Host.TransferEnded.load(); }));
    EXPECT_TRUE(WaitUntil([&] { return !sim.UpgradeMode(); })) << "the program's end command arrived";
    const FirmwareStatus firmware = sim.Firmware();
    EXPECT_EQ(firmware.LastResult, 1);
    EXPECT_EQ(firmware.Data, std::vector<uint8_t>(image.begin(), image.end() - 1));
    EXPECT_EQ(firmware.TransfersCompleted, 1u);
  }

  // Serves the simulated device on a free loopback port and starts the program's TCP link to it.
  void ConnectOverTcp(TcpServer& server) {
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    LinkSettings settings;
    settings.TcpAddress = "127.0.0.1";
    settings.TcpPort = server.Port();
    StartTcpLink(Host, settings);
  }

  NotingHost Host;
};

TEST_F(LinkRoundTrip, OverTcp) {
  Simulator sim(PlayedDevice("RZA-10"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));

  const bool read = PollUntil([] { return LinkClient.GetTcpState() != TcpClient::kNone; },
                              [&] { return Host.BlockRead.load(); });
  EXPECT_TRUE(read);
  EXPECT_TRUE(Host.Identified);
  EXPECT_EQ(Model.InputSource.load(), 3);
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  std::array<uint8_t, kSystemBlockSize> block = ::SystemBlock;
  EXPECT_EQ(image, sim.State().Image);
  EXPECT_EQ(block, sim.State().Block);
  if (read) ExpectUploadReaches(sim);
  EXPECT_EQ(sim.Counters().ProtocolErrors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, OverHid) {
  platform::hid::UseLoopbackBackend();
  Simulator sim(PlayedDevice("QX6-06"));
  HidEndpoint hid(sim, HidEndpointOptions{});
  ASSERT_TRUE(hid.Plug());
  LinkSettings settings;
  settings.TcpPort = 1;  // nothing listens there; the USB side must be the one that connects
  StartUsbLink(Host, settings);

  const bool read = PollUntil([] { return UsbConnected.load() != 0; }, [&] { return Host.BlockRead.load(); });
  EXPECT_TRUE(read);
  EXPECT_EQ(Model.ModelCode.load(), DeviceModel::kSix) << "the six-output model";
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  EXPECT_EQ(image, sim.State().Image);
  if (read) ExpectUploadReaches(sim);
  EXPECT_EQ(sim.Counters().ProtocolErrors, 0u);
  StopUsbLink();
}

TEST_F(LinkRoundTrip, PresetStoreThenFactoryResetOverTcp) {
  Simulator sim(PlayedDevice("RZ3C"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));
  const auto linkUp = [] { return LinkClient.GetTcpState() != TcpClient::kNone; };
  ASSERT_TRUE(PollUntil(linkUp, [&] { return Host.BlockRead.load(); }));
  ExpectUploadReaches(sim);

  Model.CurMode = 2;
  RequestSaveMode();
  ASSERT_TRUE(SendSaveMode());
  EXPECT_TRUE(WaitUntil([&] { return Host.Saved.load(); })) << "the device confirms the store";
  EXPECT_EQ(sim.State().Presets[2].Image, sim.State().Image);
  EXPECT_EQ(sim.State().SavedMode, 2);

  // The reset restarts the device; the link reconnects and reads the factory settings.
  Host.BlockRead = false;
  ASSERT_TRUE(SendSimpleCommand(CMD_FACTORY_RESET));
  ASSERT_TRUE(WaitUntil([&] { return sim.State().Image == FactoryParamImage(); }));
  ASSERT_TRUE(PollUntil(linkUp, [&] { return Host.BlockRead.load(); }));
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  EXPECT_EQ(image, FactoryParamImage());
  EXPECT_EQ(sim.Counters().ProtocolErrors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, FirmwareOverTcp) {
  Simulator sim(PlayedDevice("RZ3C"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));
  ASSERT_TRUE(WaitUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  ExpectFirmwareTransfer(sim, 1500, [] {});
  EXPECT_EQ(sim.Firmware().BlocksReceived, 3u) << "512-byte blocks";
  EXPECT_EQ(sim.Counters().ProtocolErrors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, FirmwareOverHid) {
  platform::hid::UseLoopbackBackend();
  Simulator sim(PlayedDevice("RZ3C"));
  HidEndpointOptions options;
  options.RestartMs = 50;
  HidEndpoint hid(sim, options);
  ASSERT_TRUE(hid.Plug());
  LinkSettings settings;
  settings.TcpPort = 1;
  StartUsbLink(Host, settings);
  ASSERT_TRUE(WaitUntil([] { return UsbConnected.load() != 0; }));
  // The device leaves for its loader and comes back; the main window hears of the removal and
  // tells the link, which then finds the device with the upgrade product id.
  ExpectFirmwareTransfer(sim, 200, [&] {
    ASSERT_TRUE(WaitUntil([&] { return hid.ProductId() == HID_UPGRADE_PRODUCT_ID; }));
    AnnounceRemoval(options.Path);
  });
  EXPECT_EQ(sim.Firmware().BlocksReceived, 4u) << "56-byte blocks";
  EXPECT_TRUE(WaitUntil([&] { return hid.ProductId() == HID_PRODUCT_ID && hid.Plugged(); }))
      << "back in normal mode";
  EXPECT_EQ(sim.Counters().ProtocolErrors, 0u);
  StopUsbLink();
}

}  // namespace
}  // namespace dspsim
