#include "link/tcp_link.h"

#include "link/firmware.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link_run.h"
#include "platform/netalive.h"
#include "worker_threads.h"

#include <algorithm>
#include <array>
#include <span>

TcpClient LinkClient;

namespace {

LinkRun Run;

constexpr DWORD kIdleWhileUsbMs = 2000;
constexpr DWORD kNetworkCheckMs = 300;
constexpr DWORD kReconnectMs = 1000;
constexpr DWORD kRoundMs = 5;
constexpr DWORD kWouldBlockMs = 10;
constexpr DWORD kRingFullMs = 1;

// Keep-alive: the first probe after 2 s idle, then one a second, three unanswered end it; data
// left unacknowledged for 5 s ends it too.
constexpr DWORD kKeepIdleSeconds = 2;
constexpr DWORD kKeepIntervalSeconds = 1;
constexpr DWORD kKeepCount = 3;
constexpr DWORD kUnacknowledgedSeconds = 5;

void SetOption(SOCKET s, int level, int name, DWORD value) {
  setsockopt(s, level, name, reinterpret_cast<const char*>(&value), sizeof(value));
}

// Small frames go out at once, and a device that vanishes without closing is noticed.
void PrepareSocket(SOCKET s) {
  SetOption(s, IPPROTO_TCP, TCP_NODELAY, 1);
  SetOption(s, SOL_SOCKET, SO_KEEPALIVE, 1);
  SetOption(s, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdleSeconds);
  SetOption(s, IPPROTO_TCP, TCP_KEEPINTVL, kKeepIntervalSeconds);
  SetOption(s, IPPROTO_TCP, TCP_KEEPCNT, kKeepCount);
  SetOption(s, IPPROTO_TCP, TCP_MAXRT, kUnacknowledgedSeconds);
}

// Sends the whole frame; a send error other than WSAEWOULDBLOCK ends the connection.
void SendFrame(SOCKET s, std::span<const BYTE> frame) {
  const int length = static_cast<int>(frame.size());
  while (true) {
    if (send(s, reinterpret_cast<const char*>(frame.data()), length, 0) == length) {
      LinkClient.MarkAlive();
      return;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      LinkClient.DropConnection(s);
      return;
    }
    if (Run.Stop.Sleep(kWouldBlockMs)) return;
  }
}

}  // namespace

bool ReceiveErrorEndsConnection(int error) {
  switch (error) {
    case WSAENETDOWN:
    case WSAENETRESET:
    case WSAECONNABORTED:
    case WSAECONNRESET:
    case WSAETIMEDOUT:
    case WSAENOTCONN:
    case WSAESHUTDOWN:
    case WSAENOTSOCK:
    case WSAEINTR:
      return true;
    default:
      return false;
  }
}

void TcpClient::InitTcpClient() {
  std::lock_guard lock(Mutex);
  State = kNone;
  Socket = INVALID_SOCKET;
  Connecting = INVALID_SOCKET;
  Stopping = false;
}

int TcpClient::TcpConnect(const LinkSettings& settings) {
  if (State.load() != kNone) return 1;
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  if (data.wVersion != MAKEWORD(2, 2)) {
    WSACleanup();
    return 0;
  }
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s != INVALID_SOCKET) {
    PrepareSocket(s);
    bool refused;
    {
      std::lock_guard lock(Mutex);
      refused = Stopping;
      if (!refused) Connecting = s;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(settings.TcpPort);
    address.sin_addr.s_addr = inet_addr(settings.TcpAddress.c_str());
    const bool connected = !refused && address.sin_addr.s_addr != INADDR_NONE &&
                           connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    std::lock_guard lock(Mutex);
    Connecting = INVALID_SOCKET;
    if (connected && !Stopping) {
      // What was queued while no device was connected is for no device: the new one gets only
      // what is queued from now on.
      TcpOutRing.DiscardAll();
      Socket = s;
      PollsUnheard = 0;
      State = kConnected;
      ++LinkConnections;
      WakeWorkers();
      return 1;
    }
    closesocket(s);
  }
  WSACleanup();
  return 0;
}

int TcpClient::TcpCheckNetwork() {
  DWORD flags = 0;
  if (IsNetworkAlive(&flags)) return 0;
  int connected = kConnected;
  State.compare_exchange_strong(connected, kNetworkDown);
  return -1;
}

void TcpClient::TcpDisconnect() {
  std::lock_guard lock(Mutex);
  DisconnectLocked();
}

void TcpClient::DropConnection(SOCKET s) {
  std::lock_guard lock(Mutex);
  if (Socket.load() == s) DisconnectLocked();
}

void TcpClient::MarkAlive() {
  int down = kNetworkDown;
  State.compare_exchange_strong(down, kConnected);
}

void TcpClient::NoteHeard() {
  PollsUnheard = 0;
}

void TcpClient::NotePollSent() {
  const SOCKET s = Socket.load();
  if (State.load() == kNone) return;
  if (PollsUnheard.fetch_add(1) >= kSilentPolls) DropConnection(s);
}

bool TcpClient::WaitForConnection(DWORD ms) {
  return Connected.Wait(ms);
}

void TcpClient::ShutDownForStop() {
  std::lock_guard lock(Mutex);
  Stopping = true;
  WakeWorkers();
  if (Connecting != INVALID_SOCKET) shutdown(Connecting, SD_BOTH);
  if (State.load() != kNone) shutdown(Socket.load(), SD_BOTH);
}

// The receiver waits for a connection, the sender and the dispatcher for their rings: each looks
// at the connection's state now.
void TcpClient::WakeWorkers() {
  Connected.Set();
  TcpOutRing.WakeConsumer();
  TcpInRing.WakeConsumer();
}

void TcpClient::DisconnectLocked() {
  if (State.load() == kNone) return;
  State = kNone;
  closesocket(Socket.exchange(INVALID_SOCKET));
  WSACleanup();
  TcpOutRing.DiscardAll();
}

void StartTcpLink(LinkHost& host, const LinkSettings& settings) {
  Run.Begin(host, settings);
  LinkClient.InitTcpClient();
  Run.Threads.Start(TcpConnectThread, host, THREAD_PRIORITY_NORMAL);
  Run.Threads.Start(TcpRecvThread, host, THREAD_PRIORITY_NORMAL);
  Run.Threads.Start(TcpDispatchThread, host, THREAD_PRIORITY_NORMAL);
  Run.Threads.Start(TcpSendThread, host, THREAD_PRIORITY_NORMAL);
}

void StopTcpLink() {
  if (Run.Host == nullptr) return;
  Run.Stop.Request();
  LinkClient.ShutDownForStop();
  Run.JoinWorkers();
  LinkClient.TcpDisconnect();
  Run.Host = nullptr;
}

UINT TcpConnectThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  while (!Run.Stop.Requested()) {
    if (UsbConnected.load() == 1) {
      Run.Stop.Sleep(kIdleWhileUsbMs);
    } else if (LinkClient.GetTcpState() != TcpClient::kNone) {
      LinkClient.TcpCheckNetwork();
      Run.Stop.Sleep(kNetworkCheckMs);
    } else if (!Run.Stop.Sleep(kReconnectMs) && UsbConnected.load() == 0) {
      // A device opened on USB during the sleep keeps the TCP side idle.
      LinkClient.TcpConnect(Run.Settings);
    }
  }
  return 0;
}

UINT TcpRecvThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  IdlePause quiet(kWouldBlockMs);
  while (!Run.Stop.Requested()) {
    if (LinkClient.GetTcpState() == TcpClient::kNone) {
      // A connection made after the look above ends the wait at once; so does the stop.
      LinkClient.WaitForConnection(INFINITE);
      continue;
    }
    // A frame is parsed only into a free slot, so a device that sends faster than the
    // dispatcher drains waits in the socket instead of losing frames.
    if (RingFull(TcpInRing)) {
      // Not reading is the program's doing, not the device's silence.
      LinkClient.NoteHeard();
      Run.Stop.Sleep(kRingFullMs);
      continue;
    }
    const SOCKET s = LinkClient.GetTcpSocket();
    char byte = 0;
    const int received = recv(s, &byte, 1, 0);
    if (received == 1) {
      quiet = IdlePause(kWouldBlockMs);
      if (LinkClient.GetTcpState() != TcpClient::kNone) {
        ParseTcpByte(parser, static_cast<BYTE>(byte));
        LinkClient.MarkAlive();
        LinkClient.NoteHeard();
      }
      continue;
    }
    // The connection ends or stalls: a frame in progress is not finished by the next one.
    parser.Reset();
    if (received == 0) {
      LinkClient.DropConnection(s);
      continue;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
      quiet.After(false, Run.Stop);
      continue;
    }
    if (ReceiveErrorEndsConnection(error)) LinkClient.DropConnection(s);
    Run.Stop.Sleep(kRoundMs);
  }
  return 0;
}

UINT TcpDispatchThread(LPVOID host) {
  TakeLinkLanguage(Run.Settings);
  DispatcherEvents events(*static_cast<LinkHost*>(host), Run.Box, Run.Settings);
  while (!Run.Stop.Requested()) {
    bool dispatched = false;
    while (!Run.Stop.Requested() && LinkClient.GetTcpState() != TcpClient::kNone &&
           DispatchNextTcpFrame(events)) {
      dispatched = true;
    }
    PauseAfterRound(dispatched, TcpInRing, Run.Stop, kRoundMs);
  }
  return 0;
}

UINT TcpSendThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  std::array<BYTE, kFirmwareFrameSize> firmwareFrame{};
  while (!Run.Stop.Requested()) {
    bool sent = false;
    if (LinkClient.GetTcpState() != TcpClient::kNone) {
      const SOCKET s = LinkClient.GetTcpSocket();
      // The mark is taken before the send: the device's request for the next block may arrive
      // while this one is still being sent, and the frame built for it must stay marked.
      if (FirmwareFramePending.exchange(0) == 1) {
        if (CopyFirmwareFrame(firmwareFrame)) SendFrame(s, firmwareFrame);
        sent = true;
      } else if (const auto* slot = TcpOutRing.ReadSlot()) {
        const auto length =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(slot->Length, 0)), slot->Bytes.size());
        if (length > 0) SendFrame(s, std::span<const BYTE>(slot->Bytes).first(length));
        TcpOutRing.Release();
        sent = true;
      }
    }
    PauseAfterRound(sent, TcpOutRing, Run.Stop, kRoundMs);
  }
  return 0;
}
