// The simulator over a real loopback TCP connection, driven by a client that frames its
// commands and reads the replies with the program's own link code.
#include "dspsim/tcp_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "paused_read.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/image_layout.h"
#include "reply_fields.h"

namespace dspsim {
namespace {

// Generous: only a broken simulator takes this long.
constexpr auto kPatience = std::chrono::seconds(10);

// Holds one blocking connection. TCP may split a reply over several reads or join several in one,
// so the parser and the unread bytes are kept between calls of Next().
class Client {
 public:
  // A receive buffer size other than 0 is set before connecting.
  explicit Client(uint16_t port, int receiveBuffer = 0) {
    Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The buffer size influences the window settled in the handshake, hence its place before
    // connect().
    if (receiveBuffer != 0) ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // Kept for the test to check, since the fatal ASSERT macros cannot be used in a constructor.
    IsConnected = ::connect(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(Fd); }

  bool Connected() const { return IsConnected; }

  // A failed ASSERT leaves just this function; a caller that must stop has to ask for the failure
  // itself.
  void SendRaw(std::span<const uint8_t> bytes) {
    ASSERT_EQ(::send(Fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
  }
  void Send(const CommandPayload& payload) {
    std::array<uint8_t, kTcpOutFrameSize> frame{};
    const int length = FrameTcpOut(frame, payload.View());
    ASSERT_GT(length, 0);
    // The array has room for the largest frame, but only the bytes that were framed may go out.
    SendRaw(std::span<const uint8_t>(frame.data(), static_cast<size_t>(length)));
  }

  // The next good reply payload; empty when the connection closed or nothing came in time.
  std::vector<uint8_t> Next() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      while (Offset < Buffered.size()) {
        // Feed() returns true at the byte that completes a good frame. Offset is already past it,
        // so if one read brought two replies, the second is found by the next call without
        // touching the socket.
        if (Parser.Feed(Buffered[Offset++])) {
          const auto payload = Parser.Payload();
          return {payload.begin(), payload.end()};
        }
      }
      if (!Fill(deadline)) return {};
    }
    return {};
  }

  // True when the server closed the connection; replies still on their way are skipped.
  bool ClosedByPeer() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    uint8_t chunk[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd = {Fd, POLLIN, 0};
      // The short timeout merely brings the loop back to its deadline check; silence is not taken
      // for a close.
      if (::poll(&fd, 1, 100) != 1) continue;
      const ssize_t n = ::recv(Fd, chunk, sizeof chunk, 0);
      // Zero is an orderly close. A reset counts as well, because a server that closes with unread
      // input can cause one.
      if (n <= 0) return n == 0 || errno == ECONNRESET;
    }
    return false;
  }

 private:
  // Waits for more bytes and replaces the buffer with them, so it may be called only when all the
  // buffered bytes have been fed to the parser. False means timeout, error or closed connection.
  bool Fill(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd = {Fd, POLLIN, 0};
    // poll() takes a negative timeout as no limit, so a deadline that has just passed must be
    // raised to 1 ms.
    if (::poll(&fd, 1, static_cast<int>(std::max<int64_t>(left.count(), 1))) != 1) return false;
    uint8_t chunk[4096];
    const ssize_t n = ::recv(Fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    Buffered.assign(chunk, chunk + n);
    Offset = 0;
    return true;
  }

  int Fd = -1;
  bool IsConnected = false;
  TcpFrameParser Parser{kTcpInSync, kTcpInMaxPayload};
  std::vector<uint8_t> Buffered;
  size_t Offset = 0;
};

class OverTcp : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Server.Start(error)) << error;
    ASSERT_NE(Server.Port(), 0);
  }

  // Declared before the server that uses it: members are destroyed in reverse order, so the
  // simulator outlives the server.
  Simulator Sim{FactoryState("VD2-DSP12", "V1.00")};
  TcpServer Server{Sim, TcpServerOptions{0, 0}};
};

TEST_F(OverTcp, ConnectTimeReadDeliversTheWholeImageAndBlock) {
  Client client(Server.Port());
  ASSERT_TRUE(client.Connected());
  client.Send(BuildDeviceInfoRequest());
  const std::vector<uint8_t> info = client.Next();
  ASSERT_EQ(info.size(), 20u);
  EXPECT_EQ(info[0], CMD_GET_INFO);
  // One info request brings two replies; the second must be read too, or it would be taken for the
  // first image packet below.
  EXPECT_EQ(CommandOf(client.Next()), CMD_MEDIA_VERSION);

  client.Send(BuildParamImageRequest(kCurrentParamsSlot));
  std::vector<uint8_t> image;
  for (int i = 0; i < kParamPacketCount; ++i) {
    const std::vector<uint8_t> packet = client.Next();
    ASSERT_GE(packet.size(), 2u);
    ASSERT_EQ(packet[0], CMD_IMAGE_PACKET);
    ASSERT_EQ(packet[1], i);
    // The first two bytes are command and index; the rest are image bytes. Joined in index order
    // they must give the image exactly, with no padding left over.
    image.insert(image.end(), packet.begin() + 2, packet.end());
  }
  std::vector<uint8_t> block;
  // The one image request is also answered with the system block, straight after the last image
  // packet.
  for (int i = 0; i < kSystemPacketCount; ++i) {
    const std::vector<uint8_t> packet = client.Next();
    ASSERT_GE(packet.size(), 2u);
    ASSERT_EQ(packet[0], CMD_SYSTEM_PACKET);
    block.insert(block.end(), packet.begin() + 2, packet.end());
  }
  const DeviceState state = Sim.State();
  EXPECT_EQ(image, std::vector<uint8_t>(state.Image.begin(), state.Image.end()));
  EXPECT_EQ(block, std::vector<uint8_t>(state.Block.begin(), state.Block.end()));
}

TEST_F(OverTcp, ChunkWriteReachesTheDeviceState) {
  Client client(Server.Port());
  ParamImage edited = Sim.State().Image;
  edited[81] = 0x00;
  edited[82] = 0x64;
  client.Send(BuildChunkWrite(CMD_WRITE_IMAGE, edited, 55, 56));
  // A poll after the write: its answer shows the write was handled before it.
  client.Send(BuildDeviceInfoRequest());
  ASSERT_EQ(CommandOf(client.Next()), CMD_GET_INFO);
  EXPECT_EQ(Sim.State().Image, edited);
}

TEST_F(OverTcp, APausedDeviceKeepsTheFramesAndCarriesThemOutInOrderWhenItResumes) {
  Client client(Server.Port());
  ExpectAPausedReadToGoOnInOrder(
      Sim,
      [&](const CommandPayload& payload) {
        client.Send(payload);
        // Send() returns nothing and reports trouble as a fatal failure, so that is turned into
        // the yes or no the shared check expects.
        return !::testing::Test::HasFatalFailure();
      },
      [&] { return client.Next(); });
}

TEST_F(OverTcp, MalformedFramesAreCountedAndTheSimulatorGoesOn) {
  Client client(Server.Port());
  // The payload adds up to 0x8B, but 0x8C is sent.
  const uint8_t badSum[] = {0x5A, 0x02, 0x01, 0x8A, 0x8C};
  // A payload length of zero.
  const uint8_t badLength[] = {0x5A, 0x00};
  client.SendRaw(badSum);
  client.SendRaw(badLength);
  // Framed correctly, yet counted as an error for its command code.
  client.Send(BuildSimpleCommand(0x42));
  client.Send(BuildDeviceInfoRequest());
  ASSERT_EQ(CommandOf(client.Next()), CMD_GET_INFO);
  // One for each of the three bad inputs. The answered info request before this shows that the
  // parser found its way back to good frames.
  EXPECT_EQ(Sim.Counters().ProtocolErrors, 3u);
}

TEST_F(OverTcp, AFrameLeftHalfSentWhenTheClientClosesIsAProtocolError) {
  std::array<uint8_t, kTcpOutFrameSize> frame{};
  const int length = FrameTcpOut(frame, BuildDeviceInfoRequest().View());
  // Keeps the three cases below apart: with more than 3 bytes, all but the checksum is still
  // longer than the sync byte alone.
  ASSERT_GT(length, 3);
  // The server notices connects and closes in its own time, so its state is polled until it
  // matches or the patience runs out.
  const auto waitFor = [&](bool connected) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (Server.Connected() != connected && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Server.Connected() == connected;
  };
  struct Case {
    const char* Name;
    int Sent;  // bytes of the frame sent before the close
    uint64_t Errors;
  } cases[] = {
      {"the whole frame", length, 0},
      {"its sync byte alone", 1, 1},
      {"all but its checksum", length - 1, 1},
  };
  for (const Case& c : cases) {
    // The counter runs on through the cases, so each one is judged by its increase.
    const uint64_t before = Sim.Counters().ProtocolErrors;
    {
      Client client(Server.Port());
      // Without this wait, the later wait for a disconnect could succeed before the server had
      // even taken the client.
      ASSERT_TRUE(waitFor(true)) << c.Name;
      client.SendRaw(std::span<const uint8_t>(frame.data(), static_cast<size_t>(c.Sent)));
      // Reading the reply makes sure the complete frame was handled before the close, which comes
      // when the client leaves this block.
      if (c.Sent == length) {
        ASSERT_EQ(CommandOf(client.Next()), CMD_GET_INFO) << c.Name;
      }
    }
    ASSERT_TRUE(waitFor(false)) << c.Name;
    // Checked after the server has dropped the client, when the unfinished frame has been counted.
    EXPECT_EQ(Sim.Counters().ProtocolErrors - before, c.Errors) << c.Name;
  }
}

TEST_F(OverTcp, CloseFaultEndsTheConnectionAndANewClientIsServed) {
  // The fault strikes at packet index 40, so the 40 packets 0 to 39 still arrive before the close.
  Sim.AddFault(FaultRule{FaultAction::kClose, CMD_IMAGE_PACKET, 40u, 1, 0});
  {
    Client client(Server.Port());
    client.Send(BuildParamImageRequest(kCurrentParamsSlot));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(IndexOf(client.Next()), i);
    EXPECT_TRUE(client.ClosedByPeer());
  }
  // The first client is gone by now, which matters because the server turns away a second one
  // while it serves another.
  Client again(Server.Port());
  again.Send(BuildDeviceInfoRequest());
  EXPECT_EQ(CommandOf(again.Next()), CMD_GET_INFO);
}

TEST_F(OverTcp, CloseOnCommandDropsTheClient) {
  Client client(Server.Port());
  client.Send(BuildDeviceInfoRequest());
  // connect() can succeed before the server has accepted the client. A reply proves that it has,
  // so there is a connection to close.
  ASSERT_EQ(CommandOf(client.Next()), CMD_GET_INFO);
  Server.CloseConnection();
  EXPECT_TRUE(client.ClosedByPeer());
}

TEST_F(OverTcp, DelayedReplyComesNoSoonerThanAsked) {
  Sim.AddFault(FaultRule{FaultAction::kDelay, CMD_MEDIA_VERSION, std::nullopt, 1, 200});
  Client client(Server.Port());
  // Taken before the request goes out, so the measured time cannot be shorter than the delay. The
  // fault names no packet index, as the media version reply has none to match.
  const auto sent = std::chrono::steady_clock::now();
  client.Send(BuildDeviceInfoRequest());
  ASSERT_EQ(CommandOf(client.Next()), CMD_GET_INFO);
  ASSERT_EQ(CommandOf(client.Next()), CMD_MEDIA_VERSION);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(200));
}

TEST_F(OverTcp, FactoryResetRestartsTheDevice) {
  Client client(Server.Port());
  client.Send(BuildSimpleCommand(CMD_FACTORY_RESET));
  EXPECT_TRUE(client.ClosedByPeer());
}

TEST_F(OverTcp, FirmwareFrameIsTakenAsOneBlock) {
  Client client(Server.Port());
  client.Send(BuildSimpleCommand(CMD_ENTER_UPGRADE));
  ASSERT_EQ(client.Next(), std::vector<uint8_t>{CMD_UPGRADE_CHECKSUM});
  client.Send(BuildSimpleCommand(CMD_UPGRADE_START));
  // The device asks for blocks by number: 0, 0 is the first, and 0, 1 after it the second.
  ASSERT_EQ(client.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0, 0}));
  std::array<uint8_t, kFirmwareFrameSize> frame{};
  const std::vector<uint8_t> data(100, 0x21);
  FrameFirmwareBlock(frame, 0, 0, data);
  // The frame has a fixed size and goes out whole although it carries 100 data bytes; the data
  // compared at the end must be those 100 alone.
  client.SendRaw(frame);
  ASSERT_EQ(client.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0, 1}));
  // The checksum is the low byte of the sum: 100 * 0x21 = 3300 = 0x0CE4, so 0xE4. The reply 0xFF,
  // 0xFF takes the place of a block number once the data is accepted.
  client.Send(BuildFirmwareChecksum(static_cast<uint8_t>(100 * 0x21)));
  ASSERT_EQ(client.Next(), (std::vector<uint8_t>{CMD_UPGRADE_END, 0xFF, 0xFF}));
  EXPECT_EQ(Sim.Firmware().LastResult, 1);
  EXPECT_EQ(Sim.Firmware().Data, data);
}

TEST_F(OverTcp, AClientThatStopsReadingIsDroppedAndTheNextServed) {
  // The small receive buffer makes the replies back up sooner.
  Client stuck(Server.Port(), 4096);
  stuck.Send(BuildDeviceInfoRequest());
  ASSERT_EQ(CommandOf(stuck.Next()), CMD_GET_INFO) << "served before it stops reading";
  // Each request asks for a full set of packets and none is read, so the server's sends come to a
  // standstill.
  for (int i = 0; i < 2000; ++i) stuck.Send(BuildParamImageRequest(kCurrentParamsSlot));
  // The server first fills the kernel's buffers with megabytes of replies, which takes a while
  // in a sanitizer build; only then does its send time out.
  const auto deadline = std::chrono::steady_clock::now() + 6 * kPatience;
  while (Server.Connected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(Server.Connected());
  Client next(Server.Port());
  next.Send(BuildDeviceInfoRequest());
  EXPECT_EQ(CommandOf(next.Next()), CMD_GET_INFO);
}

TEST_F(OverTcp, ASecondClientIsTurnedAway) {
  Client first(Server.Port());
  first.Send(BuildDeviceInfoRequest());
  // The reply shows that the first client holds the connection before the second one tries.
  ASSERT_FALSE(first.Next().empty());
  Client second(Server.Port());
  EXPECT_TRUE(second.ClosedByPeer());
  first.Send(BuildDeviceInfoRequest());
  EXPECT_FALSE(first.Next().empty());
}

TEST(TcpServer, RefusesAPortThatIsTaken) {
  Simulator sim{FactoryState("VD2", "V1")};
  TcpServer first(sim, TcpServerOptions{0, 0});
  std::string error;
  ASSERT_TRUE(first.Start(error));
  // Asks for the very port the first server was given and still holds, so the start must fail and
  // say why.
  TcpServer second(sim, TcpServerOptions{first.Port(), 0});
  EXPECT_FALSE(second.Start(error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dspsim
