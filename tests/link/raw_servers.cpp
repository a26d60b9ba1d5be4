/*
 * Provides two loopback listeners for connection tests, both opened through Listen.
 * ResettingServer accepts on a thread of its own and drops each client with a reset.
 * StalledListener has no thread: it fills its queue in the constructor and holds those connections
 * until it is destroyed.
 */
#include "raw_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace link_e2e {
namespace {

// A socket bound to a free port of 127.0.0.1 and listening; -1 on failure.
int Listen(int backlog, std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the system picks a free one; getsockname then reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    // The caller's port is left untouched, so it still reads 0.
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

ResettingServer::ResettingServer() {
  ListenFd = Listen(4, BoundPort);
  // Started last, when the descriptor and port are already set.
  if (ListenFd >= 0) Thread = std::thread([this] { Run(); });
}

// The thread is joined before the descriptor it polls is closed. It notices Stop within about one
// 20 ms poll.
ResettingServer::~ResettingServer() {
  Stop = true;
  if (Thread.joinable()) Thread.join();
  if (ListenFd >= 0) ::close(ListenFd);
}

void ResettingServer::Run() {
  while (!Stop) {
    pollfd waiting{ListenFd, POLLIN, 0};
    if (::poll(&waiting, 1, 20) != 1) continue;
    const int client = ::accept(ListenFd, nullptr, nullptr);
    if (client < 0) continue;
    // Counted before the close, so a client that sees the reset finds itself counted.
    ++AcceptedCount;
    // Closing with a zero linger time sends a reset rather than an orderly end.
    linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(client);
  }
}

StalledListener::StalledListener() {
  ListenFd = Listen(0, BoundPort);
  if (ListenFd < 0) return;
  for (int& filler : Fillers) filler = Connect();
}

StalledListener::~StalledListener() {
  for (int filler : Fillers)
    if (filler >= 0) ::close(filler);
  if (ListenFd >= 0) ::close(ListenFd);
}

// Non-blocking, so a connect that gets no answer returns at once. The caller owns the descriptor.
int StalledListener::Connect() const {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(BoundPort);
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

bool StalledListener::Stalls(int milliseconds) const {
  const int probe = Connect();
  if (probe < 0) return false;
  pollfd waiting{probe, POLLOUT, 0};
  // A connect that completes or fails makes the socket writable; a timeout means no answer came.
  const bool answered = ::poll(&waiting, 1, milliseconds) == 1;
  ::close(probe);
  return !answered;
}

}  // namespace link_e2e
