// The Winsock 2 TCP client calls over POSIX sockets.
//
// A SOCKET is the layer's own number, never a descriptor: closesocket from one thread
// wakes a call blocked on the socket in another (it fails with WSAEINTR) and the
// descriptor is released only after that call has left, so it is never reused under it.
// connect blocks as the program expects but is woken by shutdown or closesocket. send
// never raises SIGPIPE and sends everything or reports an error.
//
// These names clash with the system's socket headers: a source file uses one or the other.
#pragma once

#include "platform/wintypes.h"

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// Option levels and names for setsockopt and getsockopt; every value is a DWORD.
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_KEEPALIVE = 0x0008;  // BOOL: keep-alive probes on an idle connection
constexpr int TCP_NODELAY = 0x0001;   // BOOL: small segments are sent at once (no Nagle)
constexpr int TCP_KEEPIDLE = 3;       // seconds idle before the first keep-alive probe
constexpr int TCP_MAXRT = 5;          // seconds sent data may go unacknowledged before the connection fails
constexpr int TCP_KEEPCNT = 16;       // unanswered keep-alive probes after which the connection fails
constexpr int TCP_KEEPINTVL = 17;     // seconds between keep-alive probes

constexpr ULONG INADDR_ANY = 0x00000000u;
constexpr ULONG INADDR_NONE = 0xFFFFFFFFu;

struct in_addr {
  union {
    ULONG s_addr;
    union {
      struct {
        UCHAR s_b1, s_b2, s_b3, s_b4;
      } S_un_b;
      ULONG S_addr;
    } S_un;
  };
};

struct sockaddr {
  USHORT sa_family;
  CHAR sa_data[14];
};

struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;   // network byte order
  in_addr sin_addr;  // network byte order
  CHAR sin_zero[8];
};

using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using LPWSADATA = WSADATA*;

// Winsock error codes.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSASYSCALLFAILURE = 10107;

// Starts Winsock use; counted, each start needs its WSACleanup. Gives the version asked for
// up to 2.2 in wVersion, 2.2 in wHighVersion. Returns 0 or the error (WSAVERNOTSUPPORTED
// below 1.0, WSAEFAULT without data).
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
// The error of the calling thread's last failed call.
int WSAGetLastError();
void WSASetLastError(int error);

// Only IPv4 TCP stream sockets (AF_INET, SOCK_STREAM, protocol 0 or IPPROTO_TCP).
SOCKET socket(int family, int type, int protocol);
int connect(SOCKET s, const sockaddr* address, int length);
// Sends all length bytes and returns length, or SOCKET_ERROR; flags must be 0.
int send(SOCKET s, const char* buffer, int length, int flags);
// Up to length bytes as they arrive; 0 when the peer closed or the socket's receiving was
// shut down; flags must be 0.
int recv(SOCKET s, char* buffer, int length, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
// The options above (level SOL_SOCKET or IPPROTO_TCP). The value is a DWORD: optlen at least
// 4 (WSAEFAULT otherwise); getsockopt sets *optlen to 4. A flag reads back as 0 or 1. Another
// level gives WSAEINVAL, another option WSAENOPROTOOPT.
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);

// A dotted IPv4 address ("a.b.c.d", decimal) in network byte order; INADDR_NONE otherwise.
ULONG inet_addr(const char* text);
USHORT htons(USHORT value);
USHORT ntohs(USHORT value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);
