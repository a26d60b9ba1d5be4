// The simulator on the platform's loopback HID bus, driven by a client that opens it the way the
// program does and frames its reports with the program's own link code.
#include "dspsim/hid_endpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "paused_read.h"
#include "platform/fileio.h"
#include "platform/hid.h"
#include "platform/hid_backend.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/image_layout.h"
#include "reply_fields.h"

namespace dspsim {
namespace {

constexpr uint16_t kVendor = 0x1A2B;
constexpr uint16_t kProduct = 0x0101;
// Differs from the normal id, so that WaitForProduct can tell which mode the device came back in.
constexpr uint16_t kUpgradeProduct = 0x0102;
// Generous: only a broken simulator takes this long.
constexpr DWORD kPatienceMs = 10000;

// The path keeps its default, so tests can take it from a fresh Options() and reach the same
// device. No gap between frames and a short restart keep the tests quick.
HidEndpointOptions Options() {
  HidEndpointOptions options;
  options.VendorId = kVendor;
  options.ProductId = kProduct;
  options.UpgradeProductId = kUpgradeProduct;
  options.FrameGapMs = 0;
  options.RestartMs = 50;
  return options;
}

// One open handle on the device, reading with a time limit.
class HidClient {
 public:
  explicit HidClient(const std::wstring& path) {
    // Overlapped mode lets Next give up waiting after a time limit; a plain read would block until
    // a report came.
    Handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    // A manual-reset event, not signalled at first. Send and Next share it, so a client may have
    // just one transfer under way at a time.
    Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~HidClient() {
    if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    CloseHandle(Event);
  }

  bool Open() const { return Handle != INVALID_HANDLE_VALUE; }

  bool Send(const CommandPayload& payload) {
    std::array<BYTE, kUsbReportSize> report{};
    if (!FrameUsbReport(report, payload.View())) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = Event;
    DWORD written = 0;
    // For an overlapped write, a false return with ERROR_IO_PENDING means that it has started and
    // not that it failed.
    if (!WriteFile(Handle, report.data(), kUsbReportSize, &written, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
      return false;
    }
    // Waits for the write to finish, since the report and the OVERLAPPED are locals that must
    // outlive it. A partial write counts as a failure.
    return GetOverlappedResult(Handle, &overlapped, &written, TRUE) && written == kUsbReportSize;
  }

  // The payload of the next report with a good sum; empty when none came or the device left.
  std::vector<uint8_t> Next() {
    std::array<BYTE, kUsbReportSize> report{};
    OVERLAPPED overlapped{};
    overlapped.hEvent = Event;
    DWORD read = 0;
    if (!ReadFile(Handle, report.data(), kUsbReportSize, &read, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
      return {};
    }
    if (WaitForSingleObject(Event, kPatienceMs) != 0) {
      CancelIo(Handle);
      return {};
    }
    // The event is also signalled when a read ends in failure, for example because the device was
    // pulled out, so the result has to be asked for separately.
    if (!GetOverlappedResult(Handle, &overlapped, &read, FALSE)) return {};
    const auto payload = UsbReportPayload(report);
    // Copies the bytes out, because the report buffer ends with this call.
    return {payload.begin(), payload.end()};
  }

 private:
  HANDLE Handle = INVALID_HANDLE_VALUE;
  HANDLE Event = nullptr;
};

// The product id of the device at the path, once it is plugged; 0 if it never comes.
uint16_t WaitForProduct(const std::wstring& path, uint16_t wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened anew in each round, since the device disappears and returns during a restart. An
    // access of 0 is enough to query attributes and asks for neither reading nor writing.
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      HIDD_ATTRIBUTES attributes{};
      // HidD_GetAttributes requires the size to be set by the caller.
      attributes.Size = sizeof attributes;
      const bool known = HidD_GetAttributes(handle, &attributes);
      CloseHandle(handle);
      // Until the restart has happened the path may still show the old id, so a different product
      // means waiting on.
      if (known && attributes.ProductID == wanted) return wanted;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

class OverHid : public testing::Test {
 protected:
  void SetUp() override {
    // The loopback bus must be in place before the device is plugged into it.
    platform::hid::UseLoopbackBackend();
    ASSERT_TRUE(Endpoint.Plug());
  }

  // Declared before Endpoint, because members are built in this order and destroyed in reverse;
  // the endpoint works on this simulator.
  Simulator Sim{FactoryState("VD2-DSP12", "V1.00")};
  HidEndpoint Endpoint{Sim, Options()};
};

TEST_F(OverHid, AnswersAPollAndAFullRead) {
  HidClient client(Options().Path);
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(client.Send(BuildDeviceInfoRequest()));
  const std::vector<uint8_t> info = client.Next();
  ASSERT_EQ(info.size(), 20u);
  EXPECT_EQ(info[0], CMD_GET_INFO);
  EXPECT_EQ(CommandOf(client.Next()), CMD_MEDIA_VERSION);

  ASSERT_TRUE(client.Send(BuildParamImageRequest(kCurrentParamsSlot)));
  std::vector<uint8_t> image;
  for (int i = 0; i < kParamPacketCount; ++i) {
    const std::vector<uint8_t> packet = client.Next();
    ASSERT_GE(packet.size(), 2u);
    // The second byte is the packet index; checking it here means that the data below is joined in
    // the right order.
    ASSERT_EQ(packet[1], i);
    // Leaves out the command and index bytes, so that the joined rest can be compared with the
    // whole image.
    image.insert(image.end(), packet.begin() + 2, packet.end());
  }
  // These must be read after the image packets, as they arrive on the same handle in the order
  // sent.
  for (int i = 0; i < kSystemPacketCount; ++i) ASSERT_EQ(CommandOf(client.Next()), CMD_SYSTEM_PACKET);
  const ParamImage expected = Sim.State().Image;
  EXPECT_EQ(image, std::vector<uint8_t>(expected.begin(), expected.end()));
}

TEST_F(OverHid, UpgradeRequestBringsTheDeviceBackWithTheUpgradeProductId) {
  {
    HidClient client(Options().Path);
    ASSERT_TRUE(client.Send(BuildSimpleCommand(CMD_ENTER_UPGRADE)));
    // Over USB the upgrade request gets no reply. The read ends empty because the device restarts.
    EXPECT_TRUE(client.Next().empty()) << "the device leaves";
  }
  ASSERT_EQ(WaitForProduct(Options().Path, kUpgradeProduct), kUpgradeProduct);
  // The first handle belonged to the device before its restart, so a new one is needed.
  HidClient loader(Options().Path);
  ASSERT_TRUE(loader.Send(BuildSimpleCommand(CMD_UPGRADE_START)));
  EXPECT_EQ(loader.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0, 0}));
  // 56 bytes fill exactly one USB block, so no padding is involved.
  const std::vector<uint8_t> data(56, 0x03);
  ASSERT_TRUE(loader.Send(BuildFirmwareBlock(0, 0, data)));
  EXPECT_EQ(loader.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0, 1}));
  // The sum of the data is 56 * 3 = 168, which still fits one byte.
  ASSERT_TRUE(loader.Send(BuildFirmwareChecksum(static_cast<BYTE>(56 * 3))));
  // A block number of FF FF says that no further block is wanted; the command after it ends the
  // upgrade and brings the normal product id back.
  EXPECT_EQ(loader.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0xFF, 0xFF}));
  ASSERT_TRUE(loader.Send(BuildSimpleCommand(CMD_UPGRADE_END)));
  EXPECT_EQ(WaitForProduct(Options().Path, kProduct), kProduct) << "back in normal mode";
  EXPECT_EQ(Sim.Firmware().LastResult, 1);
}

TEST_F(OverHid, UnplugEndsTheClientsIoUntilPluggedAgain) {
  HidClient client(Options().Path);
  Endpoint.Unplug();
  EXPECT_FALSE(Endpoint.Plugged());
  EXPECT_TRUE(client.Next().empty());
  ASSERT_TRUE(Endpoint.Plug());
  // Plugging in again does not revive the old handle's session in this test; a second client is
  // opened to talk to the device.
  HidClient again(Options().Path);
  ASSERT_TRUE(again.Send(BuildDeviceInfoRequest()));
  EXPECT_EQ(CommandOf(again.Next()), CMD_GET_INFO);
}

TEST_F(OverHid, CloseFaultPullsTheDeviceOut) {
  // Acts on image packet 10, so packets 0 to 9 are the ones sent before the device leaves.
  Sim.AddFault(FaultRule{FaultAction::kClose, CMD_IMAGE_PACKET, 10u, 1, 0});
  HidClient client(Options().Path);
  ASSERT_TRUE(client.Send(BuildParamImageRequest(kCurrentParamsSlot)));
  // Reports the program had not read yet when the device left are lost with it.
  int next = 0;
  for (std::vector<uint8_t> packet = client.Next(); !packet.empty(); packet = client.Next()) {
    // What does arrive must start at index 0 and have no gaps; reports may be missing only at the
    // end.
    ASSERT_EQ(IndexOf(packet), next++);
  }
  // An upper bound for the client, while the simulator's own count below is exact.
  EXPECT_LE(next, 10);
  EXPECT_FALSE(Endpoint.Plugged());
  EXPECT_EQ(Sim.Counters().FramesOut, 10u) << "the packets before the fault went out";
}

TEST_F(OverHid, APausedDeviceKeepsTheReportsAndCarriesThemOutInOrderWhenItResumes) {
  HidClient client(Options().Path);
  // The shared check gets sending and receiving as callbacks, so it does not depend on the HID
  // client itself.
  ExpectAPausedReadToGoOnInOrder(
      Sim, [&](const CommandPayload& payload) { return client.Send(payload); },
      [&] { return client.Next(); });
}

TEST_F(OverHid, MalformedReportIsCountedAndTheNextAnswered) {
  HidClient client(Options().Path);
  CommandPayload bad = BuildDeviceInfoRequest();
  // Changed before Send frames the payload, so length and sum are right and it is the unknown
  // command that gets refused.
  bad.Bytes[0] = 0x42;
  ASSERT_TRUE(client.Send(bad));
  ASSERT_TRUE(client.Send(BuildDeviceInfoRequest()));
  // The first report to arrive answers the second request, which shows that the refused one got no
  // reply.
  EXPECT_EQ(CommandOf(client.Next()), CMD_GET_INFO);
  EXPECT_EQ(Sim.Counters().ProtocolErrors, 1u);
}

}  // namespace
}  // namespace dspsim
