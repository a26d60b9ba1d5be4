/*
 * Offers the Winsock calls on top of the socket table. Each socket call first requires a
 * successful WSAStartup, then checks its arguments, hands the work to platform::net and turns a
 * returned errno value into a Winsock code kept per thread for WSAGetLastError. Startups are
 * counted, and the cleanup that brings the count to zero closes the sockets still open. Address
 * parsing and byte order conversion work without a startup.
 */
#include "platform/winsock.h"

#include "socket_table.h"

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// One value per thread, so a failure elsewhere does not overwrite it. Successful calls leave it as
// it was.
thread_local int LastSocketError = 0;
std::atomic<int> Startups{0};

// The size must equal the number of rows: with fewer rows the rest would be {0, 0} pairs, with
// more it does not compile. Some Winsock codes stand for two errno values, so the table cannot be
// read backwards.
constexpr std::array<std::pair<int, int>, 38> kErrnoToWinsock{{
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},  // the peer has gone: as Winsock reports a send to a reset connection
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
}};

int WinsockError(int error) {
  // EAGAIN is tested apart because POSIX lets it differ from EWOULDBLOCK, and the table holds only
  // the latter.
  if (error == EAGAIN) return WSAEWOULDBLOCK;
  for (const auto& [posix, winsock] : kErrnoToWinsock)
    if (posix == error) return winsock;
  return WSASYSCALLFAILURE;
}

// Returns SOCKET_ERROR so that a caller can record the error and return in one statement; socket()
// drops the result and returns INVALID_SOCKET.
int Fail(int winsockError) {
  LastSocketError = winsockError;
  return SOCKET_ERROR;
}

int FailErrno(int error) {
  return Fail(WinsockError(error));
}

bool Started() {
  return Startups.load() > 0;
}

template <typename T>
T Swap(T value) {
  // Host and network order are the same on a big-endian machine. Elsewhere the loop takes bytes
  // from the low end and pushes them in from the right: 0x1234 gives 0x34, then 0x3412.
  if constexpr (std::endian::native == std::endian::big) return value;
  T result = 0;
  for (size_t i = 0; i < sizeof(T); ++i) result = static_cast<T>((result << 8) | ((value >> (8 * i)) & 0xFF));
  return result;
}

// Ties the level and name a Winsock caller passes to the option of the socket table.
struct OptionName {
  int Level;
  int Name;
  platform::net::Option Option;
  // System value per Winsock value: TCP_MAXRT is in seconds, the system's time-out in ms.
  int Scale;
};

constexpr OptionName kOptions[] = {
    {SOL_SOCKET, SO_KEEPALIVE, platform::net::Option::kKeepAlive, 1},
    {IPPROTO_TCP, TCP_NODELAY, platform::net::Option::kNoDelay, 1},
    {IPPROTO_TCP, TCP_KEEPIDLE, platform::net::Option::kKeepIdleSeconds, 1},
    {IPPROTO_TCP, TCP_KEEPINTVL, platform::net::Option::kKeepIntervalSeconds, 1},
    {IPPROTO_TCP, TCP_KEEPCNT, platform::net::Option::kKeepCount, 1},
    {IPPROTO_TCP, TCP_MAXRT, platform::net::Option::kUserTimeoutMs, 1000},
};

// The option of a level and name, or the Winsock error that refuses them.
const OptionName* FindOption(int level, int name, int* error) {
  // An unknown level is refused with WSAEINVAL, an unknown name at a known level with
  // WSAENOPROTOOPT.
  if (level != SOL_SOCKET && level != IPPROTO_TCP) {
    *error = WSAEINVAL;
    return nullptr;
  }
  for (const OptionName& option : kOptions)
    if (option.Level == level && option.Name == name) return &option;
  *error = WSAENOPROTOOPT;
  return nullptr;
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  // Errors of this call are returned directly and not stored for WSAGetLastError.
  if (data == nullptr) return WSAEFAULT;
  BYTE major = LOBYTE(versionRequested);
  BYTE minor = HIBYTE(versionRequested);
  if (major < 1) return WSAVERNOTSUPPORTED;
  WORD highest = MAKEWORD(2, 2);
  // The major version is in the low byte. A request for 1.1 or 2.2 is granted as it stands, while
  // 2.3 or 3.0 is answered with 2.2.
  bool aboveHighest = major > 2 || (major == 2 && minor > 2);
  // The zeroes also end the two strings below, since strncpy writes no terminator when it fills
  // its limit.
  std::memset(data, 0, sizeof(*data));
  data->wVersion = aboveHighest ? highest : versionRequested;
  data->wHighVersion = highest;
  std::strncpy(data->szDescription, "WinSock 2.0 over POSIX sockets", WSADESCRIPTION_LEN);
  std::strncpy(data->szSystemStatus, "Running", WSASYS_STATUS_LEN);
  ++Startups;
  return 0;
}

int WSACleanup() {
  int remaining = Startups.load();
  // Lowers the count only while it is above zero, so surplus cleanups cannot make it negative. A
  // failed exchange reloads remaining and the check runs again.
  do {
    if (remaining <= 0) return Fail(WSANOTINITIALISED);
  } while (!Startups.compare_exchange_weak(remaining, remaining - 1));
  // The value before the decrement was 1, so this was the last user. Calls still waiting on a
  // socket end with WSAEINTR.
  if (remaining == 1) platform::net::CloseAll();
  return 0;
}

int WSAGetLastError() {
  return LastSocketError;
}
void WSASetLastError(int error) {
  LastSocketError = error;
}

SOCKET socket(int family, int type, int protocol) {
  if (!Started()) {
    Fail(WSANOTINITIALISED);
    return INVALID_SOCKET;
  }
  if (family != AF_INET) {
    Fail(WSAEAFNOSUPPORT);
    return INVALID_SOCKET;
  }
  // Protocol 0 means the default of the type, which is TCP for a stream socket.
  if (type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP)) {
    Fail(WSAESOCKTNOSUPPORT);
    return INVALID_SOCKET;
  }
  int error = 0;
  platform::net::SocketId id = platform::net::OpenTcpSocket(&error);
  if (id == platform::net::kNoSocket) {
    FailErrno(error);
    return INVALID_SOCKET;
  }
  return id;
}

int connect(SOCKET s, const sockaddr* address, int length) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) return Fail(WSAEFAULT);
  sockaddr_in target;
  // Copied because the caller's pointer need not be aligned for a sockaddr_in. Address and port
  // stay in network byte order, as Connect expects.
  std::memcpy(&target, address, sizeof(target));
  if (target.sin_family != AF_INET) return Fail(WSAEAFNOSUPPORT);
  int error = platform::net::Connect(s, target.sin_addr.s_addr, target.sin_port);
  return error == 0 ? 0 : FailErrno(error);
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  if (flags != 0) return Fail(WSAEOPNOTSUPP);
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  int error = 0;
  long sent = platform::net::Send(s, buffer, static_cast<size_t>(length), &error);
  // The cast cannot overflow: the count is at most length, which came in as an int.
  return sent < 0 ? FailErrno(error) : static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length, int flags) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  if (flags != 0) return Fail(WSAEOPNOTSUPP);
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  int error = 0;
  long got = platform::net::Receive(s, buffer, static_cast<size_t>(length), &error);
  return got < 0 ? FailErrno(error) : static_cast<int>(got);
}

int shutdown(SOCKET s, int how) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  int error = platform::net::Shutdown(s, how);
  return error == 0 ? 0 : FailErrno(error);
}

int closesocket(SOCKET s) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  int error = platform::net::Close(s);
  return error == 0 ? 0 : FailErrno(error);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  if (optval == nullptr || optlen < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
  int refusal = 0;
  const OptionName* option = FindOption(level, optname, &refusal);
  if (option == nullptr) return Fail(refusal);
  DWORD value = 0;
  std::memcpy(&value, optval, sizeof(value));
  // Keeps the product below within an int. With a scale of 1000 the largest accepted value is
  // 2147483, which becomes 2147483000 ms; 2147484 is refused.
  if (value > static_cast<DWORD>(INT32_MAX / option->Scale)) return Fail(WSAEINVAL);
  const int error = platform::net::SetOption(s, option->Option, static_cast<int>(value) * option->Scale);
  return error == 0 ? 0 : FailErrno(error);
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  if (!Started()) return Fail(WSANOTINITIALISED);
  if (optval == nullptr || optlen == nullptr || *optlen < static_cast<int>(sizeof(DWORD)))
    return Fail(WSAEFAULT);
  int refusal = 0;
  const OptionName* option = FindOption(level, optname, &refusal);
  if (option == nullptr) return Fail(refusal);
  int value = 0;
  const int error = platform::net::GetOption(s, option->Option, &value);
  if (error != 0) return FailErrno(error);
  // Undoes the scale and drops the fraction: 30000 ms is reported as 30 seconds, 1500 ms as 1.
  const DWORD result = static_cast<DWORD>(value / option->Scale);
  std::memcpy(optval, &result, sizeof(result));
  *optlen = sizeof(result);
  return 0;
}

// Accepts exactly four decimal parts with dots between them and nothing after them; shorter forms,
// hexadecimal and blanks give INADDR_NONE. A leading zero does not mean octal, so 010 is 10.
ULONG inet_addr(const char* text) {
  if (text == nullptr) return INADDR_NONE;
  BYTE parts[4];
  const char* cursor = text;
  for (int i = 0; i < 4; ++i) {
    int value = 0;
    int digits = 0;
    // Reads up to four digits, so that a part such as 1234 is seen as too long while value stays
    // at 9999 or less.
    while (*cursor >= '0' && *cursor <= '9' && digits < 4) {
      value = value * 10 + (*cursor++ - '0');
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return INADDR_NONE;
    parts[i] = static_cast<BYTE>(value);
    // Steps over the dot after the first three parts; after the fourth the string must end.
    if (i < 3 && *cursor++ != '.') return INADDR_NONE;
  }
  if (*cursor != '\0') return INADDR_NONE;
  ULONG address;
  std::memcpy(&address, parts, sizeof(address));
  return address;
}

// Reversing the bytes is its own inverse, so both directions share Swap.
USHORT htons(USHORT value) {
  return Swap(value);
}
USHORT ntohs(USHORT value) {
  return Swap(value);
}
ULONG htonl(ULONG value) {
  return Swap(value);
}
ULONG ntohl(ULONG value) {
  return Swap(value);
}
