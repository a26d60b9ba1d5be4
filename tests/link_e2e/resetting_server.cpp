/*
 * Binds and listens on the constructing thread, then lets a worker poll, accept and reset clients
 * until the destructor stops it. The port is read back with getsockname because binding to port 0
 * lets the system choose. The thread starts last, so a failed setup leaves nothing to join.
 */
#include "resetting_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace link_e2e {

ResettingServer::ResettingServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 4) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

ResettingServer::~ResettingServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void ResettingServer::Run() {
  while (!stop_) {
    pollfd waiting{listen_fd_, POLLIN, 0};
    // The 20 ms limit lets an idle loop look at stop_ again, which the destructor's join relies
    // on.
    if (::poll(&waiting, 1, 20) != 1) continue;
    const int client = ::accept(listen_fd_, nullptr, nullptr);
    if (client < 0) continue;
    ++accepted_;
    // Closing with a zero linger time sends a reset rather than an orderly end.
    linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(client);
  }
}

}  // namespace link_e2e
