// TCP sockets over POSIX descriptors, numbered by the layer. Kept apart from the Winsock
// names, which clash with the system's socket headers. Errors are errno values; the layer's
// own are EINTR (woken by closesocket), ENOTSOCK (no such socket) and ESHUTDOWN.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::net {

using SocketId = std::uintptr_t;
constexpr SocketId kNoSocket = ~SocketId{0};

// A new non-blocking TCP socket, or kNoSocket with *error.
SocketId OpenTcpSocket(int* error);
// Connects and waits for the outcome; a shutdown or close of the socket ends the wait.
// Address and port in network byte order. Returns 0 or the error.
int Connect(SocketId socket, std::uint32_t address, std::uint16_t port);
// Sends every byte, waiting as needed; the size, or -1 with *error.
long Send(SocketId socket, const void* data, size_t size, int* error);
// Waits for data; the byte count, 0 at the end of the stream or after a receive shutdown,
// or -1 with *error.
long Receive(SocketId socket, void* buffer, size_t size, int* error);
// how: 0 receiving, 1 sending, 2 both. Wakes the calls waiting on it. Returns 0 or the error.
int Shutdown(SocketId socket, int how);
// The socket options the layer passes on to the system's socket.
enum class Option {
  kKeepAlive,        // 0/1: keep-alive probes on an idle connection
  kKeepIdleSeconds,  // idle time before the first probe
  kKeepIntervalSeconds,
  kKeepCount,      // unanswered probes after which the connection fails
  kUserTimeoutMs,  // how long sent data may stay unacknowledged before the connection fails
  kNoDelay,        // 0/1: small segments leave at once instead of waiting for an acknowledgement
};
// Sets or reads one option as an int. Return 0 or the error.
int SetOption(SocketId socket, Option option, int value);
int GetOption(SocketId socket, Option option, int* value);
// Forgets the socket; calls still running on it end with EINTR, and its descriptor is closed
// when the last of them has left. Returns 0 or ENOTSOCK.
int Close(SocketId socket);
// Closes every socket.
void CloseAll();
// Whether some socket is connected to a 127.x.x.x address.
bool AnyConnectedToLoopback();

}  // namespace platform::net
