/*
 * Runs one thread that polls a wake pipe, the listening socket and the client, if there is one.
 * Bytes from the client go through Parser, whole frames to the simulator, and its deliveries into
 * Replies, from which SendDue writes what is due at the end of each round. Other threads steer the
 * loop by single bytes in the wake pipe, so ClientFd, Parser and Replies are used by the server
 * thread alone while it runs.
 */
#include "dspsim/tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dspsim {

namespace {

constexpr char kWakeQuit = 'q';
constexpr char kWakeClose = 'c';
constexpr time_t kSendTimeoutSeconds = 2;
// How often a paused device's server looks whether the pause is over.
constexpr int kPauseSliceMs = 20;

// Sends all bytes or returns false, possibly after part of them has gone out. MSG_NOSIGNAL turns a
// vanished client into an error instead of SIGPIPE, and a send that runs into the socket's time
// limit also ends here as false.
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
    : Served(simulator), Options(options), Replies(options.FrameGapMs) {}

TcpServer::~TcpServer() {
  Stop();
}

bool TcpServer::Start(std::string& error) {
  ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (ListenFd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  ::setsockopt(ListenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(Options.Port);
  socklen_t length = sizeof address;
  int pipeFds[2];
  if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(ListenFd, 4) != 0 ||
      ::getsockname(ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "127.0.0.1:" + std::to_string(Options.Port) + ": " + std::strerror(errno);
    ::close(ListenFd);
    ListenFd = -1;
    return false;
  }
  WakeRead = pipeFds[0];
  WakeWrite = pipeFds[1];
  // Read back from the socket, since with port 0 the system has only now chosen the number.
  BoundPort = ntohs(address.sin_port);
  // Started last, because Run uses the descriptors set above without checking them.
  Thread = std::thread([this] { Run(); });
  return true;
}

void TcpServer::Stop() {
  // Makes a second call, or one without a successful Start, do nothing; the destructor relies on
  // this after an explicit Stop.
  if (!Thread.joinable()) return;
  Wake(kWakeQuit);
  // The descriptors may be closed only after the join, as the loop polls them until it sees the
  // quit byte.
  Thread.join();
  if (ClientFd >= 0) ::close(ClientFd);
  ::close(ListenFd);
  ::close(WakeRead);
  ::close(WakeWrite);
  ClientFd = ListenFd = WakeRead = WakeWrite = -1;
  IsConnected = false;
}

void TcpServer::CloseConnection() {
  Wake(kWakeClose);
}

void TcpServer::Wake(char command) {
  // Before Start and after Stop there is no pipe, and the command is dropped.
  if (WakeWrite >= 0) (void)!::write(WakeWrite, &command, 1);
}

void TcpServer::Run() {
  for (;;) {
    pollfd fds[3] = {{WakeRead, POLLIN, 0}, {ListenFd, POLLIN, 0}, {ClientFd, POLLIN, 0}};
    const nfds_t count = ClientFd >= 0 ? 3 : 2;
    if (::poll(fds, count, PollTimeoutMs()) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      char commands[16];
      const ssize_t n = ::read(WakeRead, commands, sizeof commands);
      for (ssize_t i = 0; i < n; ++i) {
        if (commands[i] == kWakeQuit) return;
        if (commands[i] == kWakeClose && ClientFd >= 0) DropClient("connection closed on command");
      }
    }
    if (fds[1].revents & POLLIN) AcceptClient();
    if (count == 3 && ClientFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) ReadClient();
    // Nobody signals the end of a pause to this thread; each round asks for replies that have
    // become free.
    if (ClientFd >= 0) Replies.Add(Served.TakeResumed(Link::kTcp));
    SendDue();
  }
}

void TcpServer::AcceptClient() {
  const int fd = ::accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // The connection is accepted even to be refused: left waiting, it would keep the listening
  // socket readable and the loop spinning.
  if (ClientFd >= 0) {
    // The device serves one client at a time; a second one is turned away.
    Served.Note("tcp", "second client refused");
    ::close(fd);
    return;
  }
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // A client that stops reading is dropped rather than holding the server up for good.
  const timeval sendLimit = {kSendTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
  ClientFd = fd;
  IsConnected = true;
  Parser.Reset();
  Served.Note("tcp", "client connected");
}

void TcpServer::ReadClient() {
  uint8_t buffer[4096];
  const ssize_t n = ::recv(ClientFd, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // Only queues the replies; they leave in SendDue, so a delay never blocks the reading.
  const auto receive = [this](InboundFrame frame) { Replies.Add(Served.Receive(frame, Link::kTcp)); };
  if (n <= 0) {
    // Comes before DropClient, which resets the parser, so that a frame reported here still
    // reaches the simulator; replies to it are discarded with the queue.
    Parser.End(receive);
    DropClient("client disconnected");
    return;
  }
  Parser.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)), receive);
}

void TcpServer::SendDue() {
  if (ClientFd < 0) return;
  // Kept apart because the schedule returns kNothing for a failed send as well as for an ordinary
  // round.
  bool failed = false;
  const AfterDelivery after = Replies.SendDue([&](const std::vector<uint8_t>& bytes) {
    failed = !SendAll(ClientFd, bytes);
    if (!failed) Served.NoteSent(Link::kTcp, bytes);
    return !failed;
  });
  if (failed)
    DropClient("send failed");
  else if (after != AfterDelivery::kNothing)
    DropClient(after == AfterDelivery::kRestart ? "device restarts" : "connection closed by a fault");
}

void TcpServer::DropClient(const char* reason) {
  ::close(ClientFd);
  ClientFd = -1;
  IsConnected = false;
  Replies.Clear();
  // Lets the simulator discard what it holds for this client, so the next one does not receive
  // answers to questions it never asked.
  Served.ForgetReplies(Link::kTcp);
  Parser.Reset();
  Served.Note("tcp", reason);
}

int TcpServer::PollTimeoutMs() const {
  // Without a client nothing can be due, so poll sleeps until a connection or a wake byte comes.
  if (ClientFd < 0) return -1;
  const auto wait = Replies.TimeToNext();
  const int due = wait ? static_cast<int>(wait->count()) : -1;
  if (!Served.Pausing(Link::kTcp)) return due;
  // While paused, a wait of 500 ms becomes 20 and one of 5 stays 5. The -1 for no limit is handled
  // apart, as min would pick it and sleep through the end of the pause.
  return due < 0 ? kPauseSliceMs : std::min(due, kPauseSliceMs);
}

}  // namespace dspsim
