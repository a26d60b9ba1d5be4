// The program's own device link, its worker threads included, against the simulator: the link
// identifies the device, reads its image and system block, and its uploads reach the device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "hid_endpoint.h"
#include "link/images.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/link_state.h"
#include "link/model.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "link/tcp_link.h"
#include "link/usb_link.h"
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
  void UpgradeModeRequested() override {}
  void SaveConfirmed() override { saved = true; }
  void FirmwareTransferEnded() override {}
  void UpgradeDeviceOpened() override {}
  void CloseRequested() override {}
  void* NotificationRecipient() override { return nullptr; }

  std::atomic<bool> identified{false};
  std::atomic<bool> image_read{false};
  std::atomic<bool> block_read{false};
  std::atomic<bool> saved{false};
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

  NotingHost host;
};

TEST_F(LinkRoundTrip, OverTcp) {
  Simulator sim(PlayedDevice("RZA-10"));
  TcpServer server(sim, TcpServerOptions{0, 8});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  LinkSettings settings;
  settings.tcpAddress = "127.0.0.1";
  settings.tcpPort = server.port();
  StartTcpLink(host, settings);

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

}  // namespace
}  // namespace dspsim
