#include "socket_table.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::net {

namespace {

struct Record {
  Record(int fd, int wakeFd) : fd(fd), wakeFd(wakeFd) {}
  ~Record() {
    ::close(fd);
    ::close(wakeFd);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  const int fd;
  const int wakeFd;  // readable once the socket was shut down or closed
  std::mutex mutex;
  bool closed = false;
  bool shutReceive = false;
  bool shutSend = false;
  bool connecting = false;
  bool connected = false;
  bool peerIsLoopback = false;
};

std::mutex tableMutex;
std::unordered_map<SocketId, std::shared_ptr<Record>>& Table() {
  static auto* table = new std::unordered_map<SocketId, std::shared_ptr<Record>>;
  return *table;
}
SocketId nextId = 0x100;

std::shared_ptr<Record> Find(SocketId socket) {
  std::lock_guard lock(tableMutex);
  auto found = Table().find(socket);
  return found == Table().end() ? nullptr : found->second;
}

void Wake(Record& record) {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(record.wakeFd, &one, sizeof(one));
}

enum class Waited { kReady, kWoken };

// Waits for events on the socket. The wake descriptor is watched only until some shutdown
// has been seen: after that, the shutdown of the descriptor itself wakes the kernel's wait.
Waited WaitFor(Record& record, short events, bool watchWake) {
  pollfd fds[2] = {{record.fd, events, 0}, {record.wakeFd, POLLIN, 0}};
  while (::poll(fds, watchWake ? 2 : 1, -1) < 0 && errno == EINTR) {
  }
  return (watchWake && (fds[1].revents & POLLIN) != 0) ? Waited::kWoken : Waited::kReady;
}

bool AnyShutdown(Record& record) {
  std::lock_guard lock(record.mutex);
  return record.closed || record.shutReceive || record.shutSend;
}

void CloseRecord(Record& record) {
  {
    std::lock_guard lock(record.mutex);
    record.closed = true;
  }
  ::shutdown(record.fd, SHUT_RDWR);
  Wake(record);
}

}  // namespace

SocketId OpenTcpSocket(int* error) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    *error = errno;
    return kNoSocket;
  }
  int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    *error = errno;
    ::close(fd);
    return kNoSocket;
  }
  std::lock_guard lock(tableMutex);
  SocketId id = nextId++;
  Table()[id] = std::make_shared<Record>(fd, wakeFd);
  return id;
}

int Connect(SocketId socket, std::uint32_t address, std::uint16_t port) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  {
    std::lock_guard lock(record->mutex);
    if (record->connected) return EISCONN;
    if (record->connecting) return EALREADY;
    if (record->shutReceive || record->shutSend) return ESHUTDOWN;
    record->connecting = true;
  }
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = port;
  target.sin_addr.s_addr = address;
  int result = 0;
  if (::connect(record->fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
    result = errno;
    while (result == EINPROGRESS || result == EINTR) {
      if (WaitFor(*record, POLLOUT, true) == Waited::kWoken) {
        result = EINTR;
        break;
      }
      socklen_t length = sizeof(result);
      if (::getsockopt(record->fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) result = errno;
    }
  }
  std::lock_guard lock(record->mutex);
  record->connecting = false;
  // A stop ends the connect whatever the kernel made of it meanwhile.
  if (record->closed || record->shutReceive || record->shutSend) result = EINTR;
  if (result == 0) {
    record->connected = true;
    record->peerIsLoopback = (ntohl(address) >> 24) == 127;
  }
  return result;
}

long Send(SocketId socket, const void* data, size_t size, int* error) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) {
    *error = ENOTSOCK;
    return -1;
  }
  auto fail = [&](int cause) {
    std::lock_guard lock(record->mutex);
    *error = record->closed ? EINTR : record->shutSend ? ESHUTDOWN : cause;
    return -1L;
  };
  {
    std::lock_guard lock(record->mutex);
    int refusal = record->closed ? EINTR : record->shutSend ? ESHUTDOWN : !record->connected ? ENOTCONN : 0;
    if (refusal != 0) {
      *error = refusal;
      return -1;
    }
  }
  auto* bytes = static_cast<const char*>(data);
  size_t sent = 0;
  while (sent < size) {
    ssize_t done = ::send(record->fd, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (done > 0) {
      sent += static_cast<size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      bool watchWake = !AnyShutdown(*record);
      if (WaitFor(*record, POLLOUT, watchWake) == Waited::kWoken) {
        std::lock_guard lock(record->mutex);
        if (record->closed || record->shutSend) {
          *error = record->closed ? EINTR : ESHUTDOWN;
          return -1;
        }
      }
      continue;
    }
    return fail(done < 0 ? errno : EPIPE);
  }
  return static_cast<long>(size);
}

long Receive(SocketId socket, void* buffer, size_t size, int* error) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) {
    *error = ENOTSOCK;
    return -1;
  }
  while (true) {
    {
      std::lock_guard lock(record->mutex);
      if (record->closed) {
        *error = EINTR;
        return -1;
      }
      if (record->shutReceive) return 0;
      if (!record->connected) {
        *error = ENOTCONN;
        return -1;
      }
    }
    if (size == 0) return 0;
    ssize_t got = ::recv(record->fd, buffer, size, 0);
    if (got > 0) return static_cast<long>(got);
    if (got == 0) {
      // The end of the stream, or the local shutdown of a close.
      std::lock_guard lock(record->mutex);
      if (!record->closed) return 0;
      *error = EINTR;
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(*record, POLLIN, !AnyShutdown(*record));
      continue;
    }
    int cause = errno;
    std::lock_guard lock(record->mutex);
    *error = record->closed ? EINTR : cause;
    return -1;
  }
}

int Shutdown(SocketId socket, int how) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  if (how < 0 || how > 2) return EINVAL;
  bool connecting = false;
  {
    std::lock_guard lock(record->mutex);
    if (how != 1) record->shutReceive = true;
    if (how != 0) record->shutSend = true;
    connecting = record->connecting;
  }
  static constexpr int kHow[3] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  int result = ::shutdown(record->fd, kHow[how]) == 0 ? 0 : errno;
  Wake(*record);
  // A connect under way is ended by the shutdown; that is what it was asked for.
  if (result == ENOTCONN && connecting) result = 0;
  return result;
}

namespace {

struct SystemOption {
  int level;
  int name;
};

SystemOption SystemOptionOf(Option option) {
  switch (option) {
    case Option::kKeepAlive:
      return {SOL_SOCKET, SO_KEEPALIVE};
    case Option::kKeepIdleSeconds:
      return {IPPROTO_TCP, TCP_KEEPIDLE};
    case Option::kKeepIntervalSeconds:
      return {IPPROTO_TCP, TCP_KEEPINTVL};
    case Option::kKeepCount:
      return {IPPROTO_TCP, TCP_KEEPCNT};
    case Option::kUserTimeoutMs:
      return {IPPROTO_TCP, TCP_USER_TIMEOUT};
    case Option::kNoDelay:
      return {IPPROTO_TCP, TCP_NODELAY};
  }
  return {SOL_SOCKET, SO_KEEPALIVE};
}

}  // namespace

int SetOption(SocketId socket, Option option, int value) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  const SystemOption system = SystemOptionOf(option);
  return ::setsockopt(record->fd, system.level, system.name, &value, sizeof(value)) == 0 ? 0 : errno;
}

int GetOption(SocketId socket, Option option, int* value) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  const SystemOption system = SystemOptionOf(option);
  socklen_t length = sizeof(*value);
  if (::getsockopt(record->fd, system.level, system.name, value, &length) != 0) return errno;
  // The system reports a set flag as any non-zero value.
  if ((option == Option::kKeepAlive || option == Option::kNoDelay) && *value != 0) *value = 1;
  return 0;
}

int Close(SocketId socket) {
  std::shared_ptr<Record> record;
  {
    std::lock_guard lock(tableMutex);
    auto found = Table().find(socket);
    if (found == Table().end()) return ENOTSOCK;
    record = std::move(found->second);
    Table().erase(found);
  }
  CloseRecord(*record);
  return 0;
}

void CloseAll() {
  std::vector<std::shared_ptr<Record>> records;
  {
    std::lock_guard lock(tableMutex);
    for (auto& [id, record] : Table()) records.push_back(std::move(record));
    Table().clear();
  }
  for (const auto& record : records) CloseRecord(*record);
}

bool AnyConnectedToLoopback() {
  std::vector<std::shared_ptr<Record>> records;
  {
    std::lock_guard lock(tableMutex);
    for (const auto& [id, record] : Table()) records.push_back(record);
  }
  for (const auto& record : records) {
    std::lock_guard lock(record->mutex);
    if (record->connected && record->peerIsLoopback && !record->closed) return true;
  }
  return false;
}

}  // namespace platform::net
