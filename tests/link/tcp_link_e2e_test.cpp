// The TCP side of the link against the simulated device's server on 127.0.0.1, and how the two
// transports keep out of each other's way.
#include "dspsim/hid_endpoint.h"
#include "dspsim/tcp_server.h"
#include "link/device_commands.h"
#include "link/link_rings.h"
#include "link_e2e_fixture.h"
#include "protocol/commands.h"
#include "raw_servers.h"

#include <algorithm>
#include <memory>

namespace link_e2e {
namespace {

class TcpLinkTest : public LinkE2eTest {
 protected:
  // The simulated device's server on a free port, its replies back to back.
  std::unique_ptr<dspsim::TcpServer> Serve(dspsim::Simulator& simulator) {
    dspsim::TcpServerOptions options;
    // Port zero leaves the choice to the system, so the tests read the real number back with
    // Port() before they start the link.
    options.Port = 0;
    options.FrameGapMs = 0;
    // The server works on the caller's simulator. Locals are destroyed in reverse order, so a
    // simulator declared before the returned server outlives it.
    auto server = std::make_unique<dspsim::TcpServer>(simulator, options);
    std::string error;
    // EXPECT is used because the fatal ASSERT macros return without a value, which does not
    // compile in a function that returns the server.
    EXPECT_TRUE(server->Start(error)) << error;
    return server;
  }
};

// Only the ids are set. Path and frame gap keep their defaults, since the tests here check which
// transport is open and not how fast reports arrive.
dspsim::HidEndpointOptions HidDevice() {
  dspsim::HidEndpointOptions options;
  options.VendorId = HID_VENDOR_ID;
  options.ProductId = HID_PRODUCT_ID;
  options.UpgradeProductId = HID_UPGRADE_PRODUCT_ID;
  return options;
}

TEST_F(TcpLinkTest, ConnectsIdentifiesAndReadsTheDeviceWithoutLosingAFrame) {
  dspsim::Simulator simulator(PatternedDevice("DSG-3.00.00042"));
  auto server = Serve(simulator);
  StartLink(server->Port());

  // The system block is the last item of the connect-time read, so once one is recorded the
  // identification and image checks below need no waits of their own.
  ASSERT_TRUE(PollUntil([&] { return static_cast<int>(Host.BlocksRead.size()) == 1; }));
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kConnected);
  EXPECT_EQ(UsbConnected, 0);
  EXPECT_EQ(Host.Identified, 1);
  EXPECT_EQ(Model.ModelCode, DeviceModel::kG);
  const auto version = Model.MediaVersionText.Get();
  // "V2.01-e2e" is nine characters long; whatever follows it in the fixed-size text is not
  // compared.
  EXPECT_EQ(std::string(version.data(), 9), "V2.01-e2e");
  ASSERT_EQ(static_cast<int>(Host.ImagesRead.size()), 1);
  const auto device = simulator.State();
  // This form of std::equal takes its length from the device's image alone, so the host's copy
  // must be at least as long.
  EXPECT_TRUE(std::equal(device.Image.begin(), device.Image.end(), Host.ImagesRead[0].begin()));
  EXPECT_TRUE(std::equal(device.Block.begin(), device.Block.end(), Host.BlocksRead[0].begin()));
}

TEST_F(TcpLinkTest, ReconnectsAboutASecondAfterTheDeviceClosesTheConnection) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  auto server = Serve(simulator);
  StartLink(server->Port());
  // Both ends must have seen the connection before it is closed, as the server can only close one
  // it has accepted.
  ASSERT_TRUE(WaitFor([&] { return server->Connected(); }));
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));

  server->CloseConnection();
  // The drop has to be seen first. Without this wait the next one could succeed at once on the old
  // connection, and the measured time would mean nothing.
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kNone; }));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  const auto after = std::chrono::steady_clock::now() - closed;
  // The clock starts when the wait notices the drop, which is a little after it happened, so the
  // measured time can be shorter than the real pause. Half a second allows for that and still
  // rules out an immediate retry.
  EXPECT_GE(after, std::chrono::milliseconds(500)) << "the next attempt waits about a second";
  EXPECT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; })) << "the new connection works";
}

TEST_F(TcpLinkTest, TheSocketSendsSmallFramesAtOnceAndNoticesAHostThatHasGone) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  auto server = Serve(simulator);
  StartLink(server->Port());
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  struct Case {
    const char* What;
    int Level;
    int Name;
    DWORD Value;
  };
  // Together the keep-alive values give up on a vanished host after about 2 + 3 x 1 = 5 seconds of
  // idle time, the same as the limit on unacknowledged data. Keep-alive covers an idle connection,
  // and the last entry covers one with data under way.
  const Case cases[] = {
      {"no Nagle delay", IPPROTO_TCP, TCP_NODELAY, 1},
      {"keep-alive probes", SOL_SOCKET, SO_KEEPALIVE, 1},
      {"after two idle seconds", IPPROTO_TCP, TCP_KEEPIDLE, 2},
      {"one a second", IPPROTO_TCP, TCP_KEEPINTVL, 1},
      {"three unanswered end it", IPPROTO_TCP, TCP_KEEPCNT, 3},
      {"data unacknowledged for five seconds ends it", IPPROTO_TCP, TCP_MAXRT, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Zeroed for each option, so a call that fills in fewer than four bytes leaves no stale bytes
    // in the comparison.
    DWORD value = 0;
    int length = sizeof(value);
    ASSERT_EQ(
        getsockopt(LinkClient.GetTcpSocket(), c.Level, c.Name, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, c.Value);
  }
}

TEST_F(TcpLinkTest, ADeviceThatFallsSilentWithItsConnectionOpenIsLetGoAndFoundAgain) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  auto server = Serve(simulator);
  StartLink(server->Port());
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; }));

  // The device hangs: it answers nothing more and keeps the connection open.
  dspsim::FaultRule silence;
  silence.Action = dspsim::FaultAction::kStall;
  simulator.AddFault(silence);
  // The server's socket still acknowledges data and keep-alive probes, so the socket options
  // cannot end this connection. Only the missing answers to the link's own frames show that the
  // device hangs.
  EXPECT_TRUE(PollUntil([] { return LinkClient.GetTcpState() == TcpClient::kNone; }))
      << "a device that stays silent while it is polled counts as gone";
  EXPECT_TRUE(PollUntil([] { return DeviceIdentified.load() == 0; })) << "the link went down";

  // The fault has to go before the reconnect can succeed: a new connection to a silent device
  // would open but never be identified.
  simulator.ClearFaults();
  EXPECT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; })) << "the device is found again";
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kConnected);
}

TEST_F(TcpLinkTest, AReceiveResetClosesTheConnectionAndTheLinkTriesAgain) {
  ResettingServer server;
  ASSERT_NE(server.Port(), 0);
  StartLink(server.Port());
  // The first accept is the initial attempt, and the second shows that the link came back after
  // the reset. More may follow between two checks, hence "at least".
  EXPECT_TRUE(WaitFor([&] { return server.Accepted() >= 2; }))
      << "the reset connection was closed and redone";
}

TEST_F(TcpLinkTest, TheCloseWakesAConnectThatGetsNoAnswer) {
  StalledListener device;
  ASSERT_NE(device.Port(), 0);
  // Without this precondition the connect might be answered at once, and the close would then have
  // no hanging call to wake.
  ASSERT_TRUE(device.Stalls(300)) << "the listener must hold a connect without an answer";
  StartLink(device.Port());
  // The first attempt starts a second after the start and then hangs.
  Sleep(1500);
  // About half a second into the attempt, a connect still in progress must not count as a
  // connection.
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kNone);

  const auto before = std::chrono::steady_clock::now();
  StopLink();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10))
      << "a connect left to time out would hold the close for minutes";
}

TEST_F(TcpLinkTest, ReceiveErrorsThatMeanTheConnectionIsGone) {
  struct Case {
    int Error;
    bool Gone;
  };
  // The three false cases concern a single call, not the connection: no data yet, a bad argument,
  // a buffer too small. Ending the link on them would drop a connection that still works.
  for (const Case& c : {Case{WSAECONNRESET, true}, Case{WSAETIMEDOUT, true}, Case{WSAENETDOWN, true},
                        Case{WSAECONNABORTED, true}, Case{WSAENETRESET, true}, Case{WSAENOTCONN, true},
                        Case{WSAEWOULDBLOCK, false}, Case{WSAEINVAL, false}, Case{WSAEMSGSIZE, false}}) {
    EXPECT_EQ(ReceiveErrorEndsConnection(c.Error), c.Gone) << c.Error;
  }
}

TEST_F(TcpLinkTest, ADroppedConnectionDiscardsTheFramesWaitingToBeSent) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  auto server = Serve(simulator);
  // The link threads are not started here, so nothing drains the ring and its content depends only
  // on the calls below.
  Settings.TcpPort = server->Port();
  LinkClient.InitTcpClient();
  ASSERT_EQ(LinkClient.TcpConnect(Settings), 1);
  ASSERT_TRUE(RequestDeviceInfo());
  ASSERT_TRUE(RequestDeviceInfo());
  ASSERT_FALSE(TcpOutRing.Empty());

  LinkClient.TcpDisconnect();
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kNone);
  EXPECT_TRUE(TcpOutRing.Empty());
  // This frame is queued after the disconnect has emptied the ring, so only the clearing done by
  // the next TcpConnect() can remove it.
  ASSERT_TRUE(RequestDeviceInfo());
  ASSERT_FALSE(TcpOutRing.Empty());
  ASSERT_EQ(LinkClient.TcpConnect(Settings), 1);
  EXPECT_TRUE(TcpOutRing.Empty()) << "a frame queued with no link up is dropped by the next connection";
}

// A frame queued while no device was connected (here the input source) is for no device: the
// device that connects later never gets it, and the frames queued once it is there reach it.
TEST_F(TcpLinkTest, AFrameQueuedWithNoLinkUpNeverReachesTheDeviceThatConnectsLater) {
  dspsim::Simulator simulator(PatternedDevice("DS8-1.00.00003"));
  const int sourceBefore = simulator.State().InputSource;
  auto server = Serve(simulator);
  // The chosen source must differ from the device's own, or a frame that slipped through would
  // change nothing. A device on 5 gets 3, and a device on any other source gets 5.
  Model.InputSource = sourceBefore == 5 ? 3 : 5;
  ASSERT_TRUE(SendInputSource());
  StartLink(server->Port());
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  // The poll goes after anything that was still waiting: its answer comes after that was taken.
  ASSERT_TRUE(RequestDeviceInfo());
  EXPECT_TRUE(WaitFor([] { return DeviceIdentified.load() == 1; }));
  EXPECT_EQ(Model.ModelCode, DeviceModel::kEight);
  EXPECT_EQ(simulator.State().InputSource, sourceBefore)
      << "the source chosen with no device never reached it";
}

TEST_F(TcpLinkTest, TcpMakesNoConnectionWhileTheUsbDeviceIsOpen) {
  dspsim::Simulator usbDevice(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(usbDevice, HidDevice());
  ASSERT_TRUE(endpoint.Plug());
  dspsim::Simulator tcpDevice(PatternedDevice("DSA-1.00.00002"));
  auto server = Serve(tcpDevice);
  StartLink(server->Port());
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));

  // Connection attempts are about a second apart, so 2.5 seconds leaves time for at least two that
  // must not happen.
  Sleep(2500);
  EXPECT_FALSE(server->Connected());
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kNone);

  endpoint.Unplug();
  EXPECT_TRUE(WaitFor([&] { return server->Connected(); })) << "TCP connects once USB is gone";
}

TEST_F(TcpLinkTest, TheUsbDeviceIsNotOpenedWhileTcpIsUp) {
  dspsim::Simulator tcpDevice(PatternedDevice("DSA-1.00.00002"));
  auto server = Serve(tcpDevice);
  StartLink(server->Port());
  // TCP must be up before the USB device is plugged in; otherwise the USB search could open the
  // device first.
  ASSERT_TRUE(WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; }));
  dspsim::Simulator usbDevice(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(usbDevice, HidDevice());
  ASSERT_TRUE(endpoint.Plug());

  Sleep(1000);
  EXPECT_EQ(UsbConnected, 0);
  EXPECT_EQ(HidPathName(), L"");

  server->Stop();
  EXPECT_TRUE(WaitFor([] { return UsbConnected.load() == 1; })) << "USB is searched once TCP is down";
}

TEST_F(TcpLinkTest, CloseJoinsTheThreadsWhileTheTcpDispatcherIsInsideASentMessage) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  auto server = Serve(simulator);
  StartLink(server->Port());
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; }));
  // With false the window stops handling its messages, so the dispatcher is still blocked in its
  // sent image message when the close begins.
  ASSERT_TRUE(PollUntil([&] { return Host.InsideImageRead.load(); }, false));

  StopLink();
  // The dispatcher cannot end before its sent message is answered. One recorded image together
  // with nine joined threads shows that StopLink() answered it while it waited.
  EXPECT_EQ(Host.ImagesRead.size(), 1u);
  EXPECT_EQ(Host.Joined.size(), 9u);
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kNone);
}

}  // namespace
}  // namespace link_e2e
