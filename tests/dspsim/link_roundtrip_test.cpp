// The program's own device link, its worker threads included, against the simulator: the link
// identifies the device, reads its image and system block, and its uploads reach the device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "hid_endpoint.h"
#include "link/device_commands.h"
#include "link/firmware.h"
#include "link/images.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/link_state.h"
#include "link/model.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
#include "platform/devicenotify.h"
#include "platform/hid_backend.h"
#include "tcp_server.h"

namespace dspsim {
namespace {

// Generous: only a broken link or simulator takes this long.
constexpr auto kPatience = std::chrono::seconds(20);

// The main window's part, reduced to noting what happened.
class NotingHost : public LinkHost {
 public:
  void DeviceIdentified() override { identified = true; }
  void ParamImageRead() override { image_read = true; }
  void SystemBlockRead() override { block_read = true; }
  void ChannelNameChanged(int) override {}
  void UpgradeModeRequested() override { upgrade_asked = true; }
  void SaveConfirmed() override { saved = true; }
  void FirmwareTransferEnded() override { transfer_ended = true; }
  void UpgradeDeviceOpened() override { upgrade_asked = true; }
  void CloseRequested() override {}
  void* NotificationRecipient() override { return nullptr; }

  std::atomic<bool> identified{false};
  std::atomic<bool> image_read{false};
  std::atomic<bool> block_read{false};
  std::atomic<bool> saved{false};
  // The device asked for the upgrade (TCP) or came back with the upgrade product id (USB).
  std::atomic<bool> upgrade_asked{false};
  std::atomic<bool> transfer_ended{false};
};

// Runs the poll timer's tick every 10 ms, as the main window does, until done() holds.
bool PollUntil(const std::function<bool()>& link_up, const std::function<bool()>& done) {
  int sync_state = 0;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    RunPollTick(link_up(), sync_state);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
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
  for (size_t i = 0; i < state.image.size(); i += 37) state.image[i] = static_cast<uint8_t>(i);
  for (size_t i = 50; i < state.block.size(); i += 5) state.block[i] = static_cast<uint8_t>(i % 61);
  state.input_source = 3;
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
    EXPECT_TRUE(WaitUntil([&] { return sim.state().image[82] == 0x64; }));
    std::array<uint8_t, kParamImageSize> expected = ::ParamImage;
    EXPECT_EQ(sim.state().image, expected);
  }

  // The program's road of an upgrade once its image is checked: the upgrade request, then the
  // transfer when the device is ready for it, block by block as the device asks.
  void ExpectFirmwareTransfer(Simulator& sim, size_t image_size,
                              const std::function<void()>& device_restarts) {
    std::vector<BYTE> image(image_size);
    BYTE sum = 0;
    for (size_t i = 0; i + 1 < image.size(); ++i) {
      image[i] = static_cast<BYTE>(i * 7 + 3);
      sum = static_cast<BYTE>(sum + image[i]);
    }
    image.back() = sum;
    ASSERT_TRUE(HoldFirmwareImage(image));
    ASSERT_TRUE(SendSimpleCommand(CMD_ENTER_UPGRADE));
    device_restarts();
    ASSERT_TRUE(WaitUntil([&] { return host.upgrade_asked.load(); }));
    StartFirmwareTransfer();
    ASSERT_TRUE(WaitUntil([&] { return host.transfer_ended.load(); }));
    EXPECT_TRUE(WaitUntil([&] { return !sim.upgrade_mode(); })) << "the program's end command arrived";
    const FirmwareStatus firmware = sim.firmware();
    EXPECT_EQ(firmware.last_result, 1);
    EXPECT_EQ(firmware.data, std::vector<uint8_t>(image.begin(), image.end() - 1));
    EXPECT_EQ(firmware.transfers_completed, 1u);
  }

  // Serves the simulated device on a free loopback port and starts the program's TCP link to it.
  void ConnectOverTcp(TcpServer& server) {
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    LinkSettings settings;
    settings.tcpAddress = "127.0.0.1";
    settings.tcpPort = server.port();
    StartTcpLink(host, settings);
  }

  NotingHost host;
};

TEST_F(LinkRoundTrip, OverTcp) {
  Simulator sim(PlayedDevice("RZA-10"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));

  const bool read = PollUntil([] { return LinkClient.GetTcpState() != TcpClient::kNone; },
                              [&] { return host.block_read.load(); });
  EXPECT_TRUE(read);
  EXPECT_TRUE(host.identified);
  EXPECT_EQ(Model.InputSource.load(), 3);
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  std::array<uint8_t, kSystemBlockSize> block = ::SystemBlock;
  EXPECT_EQ(image, sim.state().image);
  EXPECT_EQ(block, sim.state().block);
  if (read) ExpectUploadReaches(sim);
  EXPECT_EQ(sim.counters().protocol_errors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, OverHid) {
  platform::hid::UseLoopbackBackend();
  Simulator sim(PlayedDevice("QX6-06"));
  HidEndpoint hid(sim, HidEndpointOptions{});
  ASSERT_TRUE(hid.Plug());
  LinkSettings settings;
  settings.tcpPort = 1;  // nothing listens there; the USB side must be the one that connects
  StartUsbLink(host, settings);

  const bool read =
      PollUntil([] { return UsbConnected.load() != 0; }, [&] { return host.block_read.load(); });
  EXPECT_TRUE(read);
  EXPECT_EQ(Model.ModelCode.load(), 0) << "the six-output model";
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  EXPECT_EQ(image, sim.state().image);
  if (read) ExpectUploadReaches(sim);
  EXPECT_EQ(sim.counters().protocol_errors, 0u);
  StopUsbLink();
}

TEST_F(LinkRoundTrip, PresetStoreThenFactoryResetOverTcp) {
  Simulator sim(PlayedDevice("RZ3C"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));
  const auto link_up = [] { return LinkClient.GetTcpState() != TcpClient::kNone; };
  ASSERT_TRUE(PollUntil(link_up, [&] { return host.block_read.load(); }));
  ExpectUploadReaches(sim);

  Model.CurMode = 2;
  RequestSaveMode();
  ASSERT_TRUE(SendSaveMode());
  EXPECT_TRUE(WaitUntil([&] { return host.saved.load(); })) << "the device confirms the store";
  EXPECT_EQ(sim.state().presets[2].image, sim.state().image);
  EXPECT_EQ(sim.state().saved_mode, 2);

  // The reset restarts the device; the link reconnects and reads the factory settings.
  host.block_read = false;
  ASSERT_TRUE(SendSimpleCommand(CMD_FACTORY_RESET));
  ASSERT_TRUE(WaitUntil([&] { return sim.state().image == FactoryParamImage(); }));
  ASSERT_TRUE(PollUntil(link_up, [&] { return host.block_read.load(); }));
  std::array<uint8_t, kParamImageSize> image = ::ParamImage;
  EXPECT_EQ(image, FactoryParamImage());
  EXPECT_EQ(sim.counters().protocol_errors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, FirmwareOverTcp) {
  Simulator sim(PlayedDevice("RZ3C"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  ASSERT_NO_FATAL_FAILURE(ConnectOverTcp(server));
  ASSERT_TRUE(WaitUntil([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  ExpectFirmwareTransfer(sim, 1500, [] {});
  EXPECT_EQ(sim.firmware().blocks_received, 3u) << "512-byte blocks";
  EXPECT_EQ(sim.counters().protocol_errors, 0u);
  StopTcpLink();
}

TEST_F(LinkRoundTrip, FirmwareOverHid) {
  platform::hid::UseLoopbackBackend();
  Simulator sim(PlayedDevice("RZ3C"));
  HidEndpointOptions options;
  options.restart_ms = 50;
  HidEndpoint hid(sim, options);
  ASSERT_TRUE(hid.Plug());
  LinkSettings settings;
  settings.tcpPort = 1;
  StartUsbLink(host, settings);
  ASSERT_TRUE(WaitUntil([] { return UsbConnected.load() != 0; }));
  // The device leaves for its loader and comes back; the main window hears of the removal and
  // tells the link, which then finds the device with the upgrade product id.
  ExpectFirmwareTransfer(sim, 200, [&] {
    ASSERT_TRUE(WaitUntil([&] { return hid.product_id() == HID_UPGRADE_PRODUCT_ID; }));
    AnnounceRemoval(options.path);
  });
  EXPECT_EQ(sim.firmware().blocks_received, 4u) << "56-byte blocks";
  EXPECT_TRUE(WaitUntil([&] { return hid.product_id() == HID_PRODUCT_ID && hid.plugged(); }))
      << "back in normal mode";
  EXPECT_EQ(sim.counters().protocol_errors, 0u);
  StopUsbLink();
}

}  // namespace
}  // namespace dspsim
