/*
 * Plays the remote end for the Winsock tests with plain POSIX sockets. The constructor binds and
 * listens at once, so clients can connect before Accept is called. Accept must succeed before
 * Send, Receive or CloseClient, which work on the one accepted client.
 */
#include "tcp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// After a bind to port 0 the kernel has picked a free port, and getsockname tells which.
std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

}  // namespace

TcpTestServer::TcpTestServer(int backlog) {
  Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  ::bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::listen(Listener, backlog);
  ListenPort = BoundPort(Listener);
}

TcpTestServer::~TcpTestServer() {
  if (Client >= 0) ::close(Client);
  if (Idle >= 0) ::close(Idle);
  ::close(Listener);
}

bool TcpTestServer::Accept() {
  Client = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
  return Client >= 0;
}

bool TcpTestServer::Send(const std::string& bytes) {
  return ::send(Client, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string TcpTestServer::Receive(size_t count) {
  std::string bytes;
  // TCP may deliver the bytes in pieces, so the loop goes on until count is reached, the peer
  // closes or an error occurs.
  while (bytes.size() < count) {
    char buffer[256];
    ssize_t got = ::recv(Client, buffer, std::min(sizeof(buffer), count - bytes.size()), 0);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

void TcpTestServer::CloseClient(bool reset) {
  if (reset) {
    // Lingering for zero seconds makes close send a reset.
    linger abort{1, 0};
    ::setsockopt(Client, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
  }
  ::close(Client);
  Client = -1;
}

bool TcpTestServer::QueueIdleClient() {
  Idle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(ListenPort);
  // The kernel completes the connection without an accept, which fills the queue.
  return ::connect(Idle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

std::uint16_t UnusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  // Read before the close; the port then stays free until some other socket takes it.
  std::uint16_t port = BoundPort(fd);
  ::close(fd);
  return port;
}
