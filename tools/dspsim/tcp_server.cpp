#include "tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dspsim {

namespace {

constexpr char kWakeQuit = 'q';
constexpr char kWakeClose = 'c';
constexpr time_t kSendTimeoutSeconds = 2;

bool SendAll(int fd, std::span<const uint8_t> bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TcpServer::TcpServer(Simulator& simulator, TcpServerOptions options)
    : simulator_(simulator), options_(options), replies_(options.frame_gap_ms) {}

TcpServer::~TcpServer() {
  Stop();
}

bool TcpServer::Start(std::string& error) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(options_.port);
  socklen_t length = sizeof address;
  int pipe_fds[2];
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 4) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(errno);
    ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void TcpServer::Stop() {
  if (!thread_.joinable()) return;
  Wake(kWakeQuit);
  thread_.join();
  if (client_fd_ >= 0) ::close(client_fd_);
  ::close(listen_fd_);
  ::close(wake_read_);
  ::close(wake_write_);
  client_fd_ = listen_fd_ = wake_read_ = wake_write_ = -1;
  connected_ = false;
}

void TcpServer::CloseConnection() {
  Wake(kWakeClose);
}

void TcpServer::Wake(char command) {
  if (wake_write_ >= 0) (void)!::write(wake_write_, &command, 1);
}

void TcpServer::Run() {
  for (;;) {
    pollfd fds[3] = {{wake_read_, POLLIN, 0}, {listen_fd_, POLLIN, 0}, {client_fd_, POLLIN, 0}};
    const nfds_t count = client_fd_ >= 0 ? 3 : 2;
    if (::poll(fds, count, PollTimeoutMs()) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      char commands[16];
      const ssize_t n = ::read(wake_read_, commands, sizeof commands);
      for (ssize_t i = 0; i < n; ++i) {
        if (commands[i] == kWakeQuit) return;
        if (commands[i] == kWakeClose && client_fd_ >= 0) DropClient("connection closed on command");
      }
    }
    if (fds[1].revents & POLLIN) AcceptClient();
    if (count == 3 && client_fd_ >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) ReadClient();
    SendDue();
  }
}

void TcpServer::AcceptClient() {
  const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  if (client_fd_ >= 0) {
    // The device serves one client at a time; a second one is turned away.
    simulator_.Note("tcp", "second client refused");
    ::close(fd);
    return;
  }
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // A client that stops reading is dropped rather than holding the server up for good.
  const timeval send_limit = {kSendTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
  client_fd_ = fd;
  connected_ = true;
  parser_.Reset();
  simulator_.Note("tcp", "client connected");
}

void TcpServer::ReadClient() {
  uint8_t buffer[4096];
  const ssize_t n = ::recv(client_fd_, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    DropClient("client disconnected");
    return;
  }
  parser_.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)),
               [this](InboundFrame frame) { replies_.Add(simulator_.Receive(frame, Link::kTcp)); });
}

void TcpServer::SendDue() {
  if (client_fd_ < 0) return;
  bool failed = false;
  const AfterDelivery after = replies_.SendDue([&](const std::vector<uint8_t>& bytes) {
    failed = !SendAll(client_fd_, bytes);
    if (!failed) simulator_.NoteSent(Link::kTcp, bytes);
    return !failed;
  });
  if (failed)
    DropClient("send failed");
  else if (after != AfterDelivery::kNothing)
    DropClient(after == AfterDelivery::kRestart ? "device restarts" : "connection closed by a fault");
}

void TcpServer::DropClient(const char* reason) {
  ::close(client_fd_);
  client_fd_ = -1;
  connected_ = false;
  replies_.Clear();
  parser_.Reset();
  simulator_.Note("tcp", reason);
}

int TcpServer::PollTimeoutMs() const {
  const auto wait = replies_.TimeToNext();
  if (client_fd_ < 0 || !wait) return -1;
  return static_cast<int>(wait->count());
}

}  // namespace dspsim
