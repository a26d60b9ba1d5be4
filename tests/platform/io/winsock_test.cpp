/*
 * Checks the Winsock layer against a real TCP server on the loopback interface. Most tests use a
 * fixture that starts Winsock and cleans up around each test, and get their socket from ConnectTo;
 * the startup tests count starts and cleanups themselves. Blocking calls run in a second thread
 * while the test's own thread stops them. The rest covers error codes, address parsing, socket
 * options and the check for a live network.
 */
#include "platform/winsock.h"
#include "platform/netalive.h"

#include "network_interfaces.h"
#include "tcp_test_server.h"
#include "test_patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

// Gives a thread the chance to block in its call before the test stops it. The outcome is
// checked whichever came first, so this is no timing assumption.
void LetItBlock() {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

sockaddr_in LoopbackAddress(USHORT port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  return address;
}

int Connect(SOCKET s, USHORT port) {
  sockaddr_in address = LoopbackAddress(port);
  return connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

class Winsock : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { WSACleanup(); }

  // A socket connected to the server, which has accepted it.
  SOCKET ConnectTo(TcpTestServer& server) {
    // EXPECT and not ASSERT, since an ASSERT cannot return from a function with a result. The
    // caller closes the socket.
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(Connect(s, server.Port()), 0);
    EXPECT_TRUE(server.Accept());
    return s;
  }
};

}  // namespace

TEST(WinsockStartup, ReportsTheVersionAskedForUpToTwoTwo) {
  struct Case {
    WORD Requested;
    int Result;
    WORD Version;
  };
  // The version is granted as asked up to 2.2 and capped there, so 2.5 and 3.0 both give 2.2.
  // MAKEWORD takes the major number first, in the low byte; 0.9 is older than 1.0 and is refused.
  const Case cases[] = {
      {MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},     {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
      {MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},     {MAKEWORD(2, 5), 0, MAKEWORD(2, 2)},
      {MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Requested);
    WSADATA data{};
    ASSERT_EQ(WSAStartup(c.Requested, &data), c.Result);
    // A refused start is not counted and must not be paired with a cleanup.
    if (c.Result != 0) continue;
    EXPECT_EQ(data.wVersion, c.Version);
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    EXPECT_EQ(WSACleanup(), 0);
  }
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
}

TEST(WinsockStartup, NothingWorksBeforeStartupOrAfterTheLastCleanup) {
  // Needs a start count of zero, so this is a plain TEST and other tests must leave their starts
  // and cleanups balanced.
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(WSACleanup(), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(s, INVALID_SOCKET);  // one start is still counted
  EXPECT_EQ(WSACleanup(), 0);
  // The second cleanup took the count from 1 to 0. The missing start is then reported, not an
  // unknown socket.
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(Winsock, ReceivesByteByByteAndZeroWhenThePeerCloses) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  // The length is given because the first byte is zero and would end a C string at once.
  const std::string frame("\x00\xA5\x02\x01\x8A\x8B", 6);
  ASSERT_TRUE(server.Send(frame));
  std::string received;
  for (size_t i = 0; i < frame.size(); ++i) {
    char byte = 0;
    ASSERT_EQ(recv(s, &byte, 1, 0), 1);
    received += byte;
  }
  EXPECT_EQ(received, frame);
  server.CloseClient(/*reset=*/false);
  char byte = 0;
  // An orderly close is reported as 0 bytes, not as an error.
  EXPECT_EQ(recv(s, &byte, 1, 0), 0);
  EXPECT_EQ(closesocket(s), 0);
}

TEST_F(Winsock, SendDeliversEveryByte) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  std::string frame(518, '\0');
  // The values repeat after 256 bytes and neighbours differ by 7, so a lost or swapped byte shows:
  // byte 36 is 252 and byte 37 is 259 - 256 = 3.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7);
  ASSERT_EQ(send(s, frame.data(), static_cast<int>(frame.size()), 0), 518);
  EXPECT_EQ(server.Receive(frame.size()), frame);
  closesocket(s);
}

TEST_F(Winsock, SendAfterThePeerClosedFailsWithoutASignal) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  server.CloseClient(/*reset=*/false);
  char byte = 0;
  // Waits until the close has arrived, so the sends below surely come after it.
  ASSERT_EQ(recv(s, &byte, 1, 0), 0);
  // The first send may still be taken by the kernel; the peer answers it with a reset.
  int result = 0;
  // The number of tries is bounded so that a layer that never reports the error fails the test
  // instead of hanging it.
  for (int attempt = 0; attempt < 1000 && result != SOCKET_ERROR; ++attempt) result = send(s, "\x5A", 1, 0);
  EXPECT_EQ(result, SOCKET_ERROR);
  int error = WSAGetLastError();
  EXPECT_TRUE(error == WSAECONNRESET || error == WSAECONNABORTED) << error;
  closesocket(s);
}

TEST_F(Winsock, AResetConnectionReportsConnReset) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  server.CloseClient(/*reset=*/true);
  char byte = 0;
  EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  // The reset must still be reported by the next call, although the receive has already returned
  // it once.
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  closesocket(s);
}

TEST_F(Winsock, ShutdownWakesABlockedReceive) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  // Starts at 1, which is neither the expected 0 nor SOCKET_ERROR, so a result from the call can
  // be told from the start value.
  std::atomic<int> result{1};
  std::thread receiver([&] {
    char byte = 0;
    result = recv(s, &byte, 1, 0);
  });
  LetItBlock();
  EXPECT_EQ(shutdown(s, SD_BOTH), 0);
  receiver.join();
  EXPECT_EQ(result.load(), 0);
  closesocket(s);
}

TEST_F(Winsock, ClosesocketWakesABlockedReceive) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  std::atomic<int> result{1};
  std::atomic<int> error{0};
  std::thread receiver([&] {
    char byte = 0;
    result = recv(s, &byte, 1, 0);
    // Read in the receiving thread, because the last error is kept per thread.
    error = WSAGetLastError();
  });
  LetItBlock();
  EXPECT_EQ(closesocket(s), 0);
  receiver.join();
  EXPECT_EQ(result.load(), SOCKET_ERROR);
  // Interrupted while waiting, or refused when the close came first.
  EXPECT_TRUE(error == WSAEINTR || error == WSAENOTSOCK) << error;
  // The handle stays unknown after the close, even for a receive of no bytes.
  EXPECT_EQ(recv(s, nullptr, 0, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(Winsock, StopWakesAnUnansweredConnect) {
  // A listen queue of one that is already full: further connection requests go unanswered.
  TcpTestServer server(/*backlog=*/0);
  // This client is never accepted, so it holds the queue's one place for both rounds of the loop.
  ASSERT_TRUE(server.QueueIdleClient());
  for (bool useClose : {false, true}) {
    SCOPED_TRACE(useClose ? "closesocket" : "shutdown");
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    std::atomic<int> result{0};
    std::atomic<int> error{0};
    std::thread connecting([&] {
      result = Connect(s, server.Port());
      error = WSAGetLastError();
    });
    LetItBlock();
    if (useClose)
      closesocket(s);
    else
      shutdown(s, SD_BOTH);
    connecting.join();
    EXPECT_EQ(result.load(), SOCKET_ERROR);
    // Which code arrives depends on whether the stop came before the connect or during it.
    EXPECT_TRUE(error == WSAEINTR || error == WSAENOTSOCK || error == WSAESHUTDOWN) << error;
    // A shutdown ends the connect but leaves the handle open, so it still has to be closed here.
    if (!useClose) closesocket(s);
  }
}

TEST_F(Winsock, ErrorsMapToWinsockCodes) {
  TcpTestServer server;
  SOCKET connected = ConnectTo(server);
  SOCKET fresh = socket(AF_INET, SOCK_STREAM, 0);
  // Nothing listens on this port, so connecting to it is refused at once.
  USHORT unused = UnusedLoopbackPort();
  char byte = 0;
  struct Case {
    const char* What;
    std::function<int()> Call;
    int Error;
  };
  // The order counts, as the cases share two sockets. Connecting again must come before the
  // shutdown case, which ends sending on the connected socket for good. That case returns 0 if the
  // shutdown itself fails, which then fails the check.
  const Case cases[] = {
      {"connection refused", [&] { return Connect(fresh, unused); }, WSAECONNREFUSED},
      {"receive unconnected", [&] { return recv(fresh, &byte, 1, 0); }, WSAENOTCONN},
      {"send unconnected", [&] { return send(fresh, "x", 1, 0); }, WSAENOTCONN},
      {"unknown socket", [&] { return recv(INVALID_SOCKET, &byte, 1, 0); }, WSAENOTSOCK},
      {"close unknown socket", [&] { return closesocket(12345); }, WSAENOTSOCK},
      {"short address", [&] { return connect(fresh, nullptr, 0); }, WSAEFAULT},
      {"negative length", [&] { return send(connected, "x", -1, 0); }, WSAEFAULT},
      {"flags", [&] { return recv(connected, &byte, 1, 1); }, WSAEOPNOTSUPP},
      {"already connected", [&] { return Connect(connected, server.Port()); }, WSAEISCONN},
      {"bad shutdown", [&] { return shutdown(connected, 7); }, WSAEINVAL},
      {"send after shutdown",
       [&] { return shutdown(connected, SD_SEND) == 0 ? send(connected, "x", 1, 0) : 0; }, WSAESHUTDOWN},
      {"IPv6", [&] { return socket(23, SOCK_STREAM, 0) == INVALID_SOCKET ? SOCKET_ERROR : 0; },
       WSAEAFNOSUPPORT},
      {"datagram", [&] { return socket(AF_INET, 2, 0) == INVALID_SOCKET ? SOCKET_ERROR : 0; },
       WSAESOCKTNOSUPPORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Clears the code of the case before, so that a call that fails without setting one is
    // noticed.
    WSASetLastError(0);
    EXPECT_EQ(c.Call(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), c.Error);
  }
  closesocket(fresh);
  closesocket(connected);
}

TEST(WinsockAddresses, DottedAddressesAndByteOrder) {
  struct Case {
    const char* Text;
    ULONG Expected;  // in network order, as bytes in memory
  };
  // Copying the bytes gives the value whose memory holds them in this order, whatever the byte
  // order of the host.
  auto bytes = [](BYTE a, BYTE b, BYTE c, BYTE d) {
    BYTE parts[4] = {a, b, c, d};
    ULONG value;
    std::memcpy(&value, parts, 4);
    return value;
  };
  // Exactly four decimal parts are accepted. Short forms such as 1.2.3, a trailing space and a
  // part of four digits are refused.
  const Case cases[] = {
      {"127.0.0.1", bytes(127, 0, 0, 1)},
      {"192.168.1.250", bytes(192, 168, 1, 250)},
      {"0.0.0.0", bytes(0, 0, 0, 0)},
      {"256.0.0.1", INADDR_NONE},
      {"1.2.3", INADDR_NONE},
      {"1.2.3.4.5", INADDR_NONE},
      {"1.2.3.4 ", INADDR_NONE},
      {"a.b.c.d", INADDR_NONE},
      {"", INADDR_NONE},
      {"0001.2.3.4", INADDR_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(inet_addr(c.Text), c.Expected);
  }
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
  // 6000 is 0x1770, so the bytes in network order are 0x17 and 0x70.
  USHORT port = htons(6000);
  BYTE portBytes[2];
  std::memcpy(portBytes, &port, 2);
  EXPECT_EQ(portBytes[0], 0x17);
  EXPECT_EQ(portBytes[1], 0x70);
  EXPECT_EQ(ntohs(port), 6000);
  EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
}

TEST(NetworkAlive, FromTheInterfaceList) {
  using platform::net::InterfaceState;
  // ethernet has what a live network needs. cableOut and noAddress each differ from it in a single
  // flag, which shows that neither flag can be missing.
  InterfaceState loopback{"lo", true, true, true, true};
  InterfaceState ethernet{"eth0", true, true, false, true};
  InterfaceState down{"eth1", false, false, false, true};
  InterfaceState cableOut{"eth2", true, false, false, true};
  InterfaceState noAddress{"wlan0", true, true, false, false};
  struct Case {
    const char* What;
    std::vector<InterfaceState> Interfaces;
    bool LoopbackInUse;
    bool Alive;
  };
  // Loopback counts just when a connection uses it, and it must be in the list even then: the
  // empty list is not alive although LoopbackInUse is true.
  const Case cases[] = {
      {"ethernet up", {loopback, ethernet}, false, true},
      {"only loopback", {loopback}, false, false},
      {"loopback in use", {loopback}, true, true},
      {"interfaces down or without cable or address", {loopback, down, cableOut, noAddress}, false, false},
      {"nothing", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(platform::net::NetworkAliveFrom(c.Interfaces, c.LoopbackInUse), c.Alive);
  }
}

TEST_F(Winsock, AConnectionToLoopbackCountsAsANetwork) {
  TcpTestServer server;
  // The open loopback connection makes the answer independent of whether the machine has a
  // network.
  SOCKET s = ConnectTo(server);
  DWORD flags = 0;
  EXPECT_TRUE(IsNetworkAlive(&flags));
  EXPECT_EQ(flags, NETWORK_ALIVE_LAN);
  closesocket(s);
}

TEST_F(Winsock, OptionsSetOnASocketReadBackAsSet) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  struct Case {
    const char* What;
    int Level;
    int Name;
    DWORD Value;
  };
  // All cases run on one socket. Each switch is turned on and then off, so the off case has
  // something to undo.
  const Case cases[] = {
      {"keep-alive on", SOL_SOCKET, SO_KEEPALIVE, 1}, {"keep-alive off", SOL_SOCKET, SO_KEEPALIVE, 0},
      {"no delay on", IPPROTO_TCP, TCP_NODELAY, 1},   {"no delay off", IPPROTO_TCP, TCP_NODELAY, 0},
      {"idle seconds", IPPROTO_TCP, TCP_KEEPIDLE, 2}, {"probe interval", IPPROTO_TCP, TCP_KEEPINTVL, 1},
      {"probe count", IPPROTO_TCP, TCP_KEEPCNT, 3},   {"unacknowledged seconds", IPPROTO_TCP, TCP_MAXRT, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(setsockopt(s, c.Level, c.Name, reinterpret_cast<const char*>(&c.Value), sizeof(c.Value)), 0)
        << WSAGetLastError();
    // Differs from each value set above, so a call that succeeds without writing the result is
    // caught.
    DWORD read = 0xFFFF;
    int length = sizeof(read);
    ASSERT_EQ(getsockopt(s, c.Level, c.Name, reinterpret_cast<char*>(&read), &length), 0);
    EXPECT_EQ(read, c.Value);
    EXPECT_EQ(length, static_cast<int>(sizeof(DWORD)));
  }
  closesocket(s);
}

TEST_F(Winsock, OptionsThatCannotBeSetAreRefusedWithTheirError) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  const DWORD on = 1;
  const char* value = reinterpret_cast<const char*>(&on);
  struct Case {
    const char* What;
    SOCKET Socket;
    int Level;
    int Name;
    int Length;
    int Error;
  };
  // Each case differs from a valid call in one argument, so the code it gets can be traced to that
  // argument.
  const Case cases[] = {
      {"another level", s, 41, TCP_NODELAY, 4, WSAEINVAL},
      {"another option", s, IPPROTO_TCP, 0x7777, 4, WSAENOPROTOOPT},
      {"a value shorter than a DWORD", s, IPPROTO_TCP, TCP_NODELAY, 1, WSAEFAULT},
      {"an unknown socket", 12345, IPPROTO_TCP, TCP_NODELAY, 4, WSAENOTSOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WSASetLastError(0);
    EXPECT_EQ(setsockopt(c.Socket, c.Level, c.Name, value, c.Length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), c.Error);
  }
  closesocket(s);
}

TEST_F(Winsock, MaxRtFailsASendWhosePeerTakesNothingWithATimeOut) {
  TcpTestServer server;
  SOCKET s = ConnectTo(server);
  // TCP_MAXRT counts in seconds.
  const DWORD seconds = 1;
  ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_MAXRT, reinterpret_cast<const char*>(&seconds), sizeof(seconds)),
            0);
  // The server never reads: the buffers fill, the sender's probes of the closed window go
  // unanswered with data, and after a second the connection fails.
  std::atomic<int> error{0};
  std::atomic<bool> failed{false};
  std::thread sender([&] {
    const std::string chunk(64 * 1024, 'x');
    // The bound of 100000 chunks of 64 KiB, about 6.5 billion bytes, is far more than the buffers
    // hold, yet it ends the thread if sends never fail.
    for (int i = 0; i < 100000; ++i) {
      if (send(s, chunk.data(), static_cast<int>(chunk.size()), 0) == SOCKET_ERROR) {
        // Stored before failed is set, so whoever sees failed as true also sees the code.
        error = WSAGetLastError();
        failed = true;
        return;
      }
    }
  });
  // Limits the wait for the option to act, so a connection that never times out cannot hold up the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (!failed && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!failed) closesocket(s);  // wakes a sender the option did not stop
  sender.join();
  EXPECT_TRUE(failed.load());
  EXPECT_EQ(error.load(), WSAETIMEDOUT);
  if (failed) closesocket(s);
}
