/*
 * Gives blocking TCP calls over non-blocking descriptors, so that another thread can end a wait. A
 * table maps ids to shared records. Connect, Send and Receive look up the record, hold it through
 * the shared pointer and test its flags under the record's own mutex around their system calls.
 * When the kernel would block, they sleep in poll on the socket and, until a shutdown has been
 * seen, on a wake descriptor that Shutdown and Close write to. The table mutex and a record mutex
 * are never held together.
 */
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

// Owns both descriptors and closes them when the last shared pointer goes. Until then the kernel
// cannot give the same descriptor number to another socket, so a call still running after Close
// cannot reach a stranger's connection.
struct Record {
  Record(int fd, int wakeFd) : Fd(fd), WakeFd(wakeFd) {}
  ~Record() {
    ::close(Fd);
    ::close(WakeFd);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  const int Fd;
  const int WakeFd;  // readable once the socket was shut down or closed
  // Guards the flags below; the two descriptors are constant and are read without it.
  std::mutex Mutex;
  bool Closed = false;
  bool ShutReceive = false;
  bool ShutSend = false;
  bool Connecting = false;
  // Set by a successful Connect and never cleared, so Send and Receive test Closed and their
  // shutdown flag before it.
  bool Connected = false;
  bool PeerIsLoopback = false;
};

std::mutex TableMutex;
std::unordered_map<SocketId, std::shared_ptr<Record>>& Table() {
  // Allocated once and never freed, so the map outlives the destruction of static objects at exit.
  static auto* table = new std::unordered_map<SocketId, std::shared_ptr<Record>>;
  return *table;
}
// Guarded by TableMutex. Ids only count up and are not reused: a stale id ends in ENOTSOCK instead
// of naming a newer socket.
SocketId NextId = 0x100;

std::shared_ptr<Record> Find(SocketId socket) {
  std::lock_guard lock(TableMutex);
  auto found = Table().find(socket);
  return found == Table().end() ? nullptr : found->second;
}

// Nothing reads the counter back, so the descriptor stays readable for good and ends present and
// later waits that watch it.
void Wake(Record& record) {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(record.WakeFd, &one, sizeof(one));
}

enum class Waited { kReady, kWoken };

// Waits for events on the socket. The wake descriptor is watched only until some shutdown
// has been seen: after that, the shutdown of the descriptor itself wakes the kernel's wait.
Waited WaitFor(Record& record, short events, bool watchWake) {
  pollfd fds[2] = {{record.Fd, events, 0}, {record.WakeFd, POLLIN, 0}};
  while (::poll(fds, watchWake ? 2 : 1, -1) < 0 && errno == EINTR) {
  }
  // A wake wins when both descriptors are ready. A poll error other than EINTR counts as ready
  // too; the caller then turns to the kernel again and learns the cause there.
  return (watchWake && (fds[1].revents & POLLIN) != 0) ? Waited::kWoken : Waited::kReady;
}

bool AnyShutdown(Record& record) {
  std::lock_guard lock(record.Mutex);
  return record.Closed || record.ShutReceive || record.ShutSend;
}

void CloseRecord(Record& record) {
  {
    // The flag is set before the wake, because a woken call looks at it to tell why it woke.
    std::lock_guard lock(record.Mutex);
    record.Closed = true;
  }
  ::shutdown(record.Fd, SHUT_RDWR);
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
  std::lock_guard lock(TableMutex);
  SocketId id = NextId++;
  Table()[id] = std::make_shared<Record>(fd, wakeFd);
  return id;
}

int Connect(SocketId socket, std::uint32_t address, std::uint16_t port) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  {
    std::lock_guard lock(record->Mutex);
    if (record->Connected) return EISCONN;
    if (record->Connecting) return EALREADY;
    if (record->ShutReceive || record->ShutSend) return ESHUTDOWN;
    record->Connecting = true;
  }
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = port;
  target.sin_addr.s_addr = address;
  int result = 0;
  if (::connect(record->Fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
    result = errno;
    // A non-blocking connect usually starts with EINPROGRESS. Once the socket is writable,
    // SO_ERROR gives the outcome, 0 or an errno value, which replaces result and ends the loop. An
    // interrupted connect goes on in the kernel, so it is waited for and not called again.
    while (result == EINPROGRESS || result == EINTR) {
      if (WaitFor(*record, POLLOUT, true) == Waited::kWoken) {
        result = EINTR;
        break;
      }
      socklen_t length = sizeof(result);
      if (::getsockopt(record->Fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) result = errno;
    }
  }
  std::lock_guard lock(record->Mutex);
  record->Connecting = false;
  // A stop ends the connect whatever the kernel made of it meanwhile.
  if (record->Closed || record->ShutReceive || record->ShutSend) result = EINTR;
  if (result == 0) {
    record->Connected = true;
    record->PeerIsLoopback = (ntohl(address) >> 24) == 127;
  }
  return result;
}

long Send(SocketId socket, const void* data, size_t size, int* error) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) {
    *error = ENOTSOCK;
    return -1;
  }
  // A local close or shutdown takes precedence over the kernel's error: a send cut off by Close on
  // another thread may fail with EPIPE but is reported as EINTR.
  auto fail = [&](int cause) {
    std::lock_guard lock(record->Mutex);
    *error = record->Closed ? EINTR : record->ShutSend ? ESHUTDOWN : cause;
    return -1L;
  };
  {
    std::lock_guard lock(record->Mutex);
    int refusal = record->Closed ? EINTR : record->ShutSend ? ESHUTDOWN : !record->Connected ? ENOTCONN : 0;
    if (refusal != 0) {
      *error = refusal;
      return -1;
    }
  }
  auto* bytes = static_cast<const char*>(data);
  size_t sent = 0;
  while (sent < size) {
    // Without MSG_NOSIGNAL a send on a broken connection would raise SIGPIPE, which by default
    // ends the process.
    ssize_t done = ::send(record->Fd, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (done > 0) {
      sent += static_cast<size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A shutdown between this check and the poll is not lost, since its wake stays readable.
      bool watchWake = !AnyShutdown(*record);
      if (WaitFor(*record, POLLOUT, watchWake) == Waited::kWoken) {
        std::lock_guard lock(record->Mutex);
        // A receive shutdown wakes this wait too but does not stop sending, so the loop goes on.
        // AnyShutdown is true from then on and the wake descriptor is left out; watching it still
        // would make the loop spin.
        if (record->Closed || record->ShutSend) {
          *error = record->Closed ? EINTR : ESHUTDOWN;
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
  // The flags are tested again on each turn, so a wait ended by Close or by a receive shutdown
  // finds its result at the top of the loop.
  while (true) {
    {
      std::lock_guard lock(record->Mutex);
      if (record->Closed) {
        *error = EINTR;
        return -1;
      }
      if (record->ShutReceive) return 0;
      if (!record->Connected) {
        *error = ENOTCONN;
        return -1;
      }
    }
    // Comes after the state checks, so an empty read on an unconnected socket still fails.
    if (size == 0) return 0;
    ssize_t got = ::recv(record->Fd, buffer, size, 0);
    if (got > 0) return static_cast<long>(got);
    if (got == 0) {
      // The end of the stream, or the local shutdown of a close.
      std::lock_guard lock(record->Mutex);
      if (!record->Closed) return 0;
      *error = EINTR;
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(*record, POLLIN, !AnyShutdown(*record));
      continue;
    }
    // Saved before the lock is taken, as later calls may change errno.
    int cause = errno;
    std::lock_guard lock(record->Mutex);
    *error = record->Closed ? EINTR : cause;
    return -1;
  }
}

int Shutdown(SocketId socket, int how) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  if (how < 0 || how > 2) return EINVAL;
  bool connecting = false;
  {
    std::lock_guard lock(record->Mutex);
    // 0 sets the first flag, 1 the second and 2 both. They are set before the system call and the
    // wake, so that a woken call sees the reason.
    if (how != 1) record->ShutReceive = true;
    if (how != 0) record->ShutSend = true;
    connecting = record->Connecting;
  }
  static constexpr int kHow[3] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  int result = ::shutdown(record->Fd, kHow[how]) == 0 ? 0 : errno;
  Wake(*record);
  // A connect under way is ended by the shutdown; that is what it was asked for.
  if (result == ENOTCONN && connecting) result = 0;
  return result;
}

namespace {

struct SystemOption {
  int Level;
  int Name;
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
  // Reached only by a value outside the enumeration.
  return {SOL_SOCKET, SO_KEEPALIVE};
}

}  // namespace

int SetOption(SocketId socket, Option option, int value) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  const SystemOption system = SystemOptionOf(option);
  return ::setsockopt(record->Fd, system.Level, system.Name, &value, sizeof(value)) == 0 ? 0 : errno;
}

int GetOption(SocketId socket, Option option, int* value) {
  std::shared_ptr<Record> record = Find(socket);
  if (!record) return ENOTSOCK;
  const SystemOption system = SystemOptionOf(option);
  socklen_t length = sizeof(*value);
  if (::getsockopt(record->Fd, system.Level, system.Name, value, &length) != 0) return errno;
  // The system reports a set flag as any non-zero value.
  if ((option == Option::kKeepAlive || option == Option::kNoDelay) && *value != 0) *value = 1;
  return 0;
}

int Close(SocketId socket) {
  std::shared_ptr<Record> record;
  {
    std::lock_guard lock(TableMutex);
    auto found = Table().find(socket);
    if (found == Table().end()) return ENOTSOCK;
    // Taken out under the table lock, so of two concurrent closes one gets the record and the
    // other ENOTSOCK.
    record = std::move(found->second);
    Table().erase(found);
  }
  CloseRecord(*record);
  return 0;
}

void CloseAll() {
  std::vector<std::shared_ptr<Record>> records;
  {
    std::lock_guard lock(TableMutex);
    // The moved-from entries are null, so the map must be cleared under the same lock, before Find
    // can see them.
    for (auto& [id, record] : Table()) records.push_back(std::move(record));
    Table().clear();
  }
  for (const auto& record : records) CloseRecord(*record);
}

bool AnyConnectedToLoopback() {
  std::vector<std::shared_ptr<Record>> records;
  {
    // Copies the pointers first, so that no record mutex is taken under the table's.
    std::lock_guard lock(TableMutex);
    for (const auto& [id, record] : Table()) records.push_back(record);
  }
  for (const auto& record : records) {
    std::lock_guard lock(record->Mutex);
    if (record->Connected && record->PeerIsLoopback && !record->Closed) return true;
  }
  return false;
}

}  // namespace platform::net
