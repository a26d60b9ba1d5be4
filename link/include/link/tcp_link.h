// The TCP side of the device link: a client that connects to the device's one address whenever
// no USB device is open. Four worker threads connect and watch the connection, receive and
// parse the device's frames byte by byte into TcpInRing, dispatch them, and send the frames of
// TcpOutRing and the firmware frame.
//
// A connection ends (TcpDisconnect) when the device closes it, a receive error says it is gone,
// a send fails, or the device stays silent: nothing has arrived from it while the program sent
// it ten polls (3 s). The socket's keep-alive probes and its limit on unacknowledged data let
// the system report a host that has gone within a few seconds too. The frames still waiting in
// TcpOutRing are dropped with the connection, and the connect thread tries again about a second
// later. A new connection drops what was queued while none was up: no frame meant for another
// device, or for none, reaches the one that connects. The socket sends small frames at once (no Nagle delay).
#pragma once

#include "link/link_host.h"
#include "platform/sync.h"
#include "platform/winsock.h"

#include <atomic>
#include <mutex>

// The connection record: the socket and its state.
class TcpClient {
 public:
  static constexpr int kNone = 0;
  static constexpr int kConnected = 1;
  static constexpr int kNetworkDown = 2;

  // State kNone; ready for a new start of the link.
  void InitTcpClient();
  int GetTcpState() const { return State.load(); }
  // Valid while the state is not kNone.
  SOCKET GetTcpSocket() const { return Socket.load(); }

  // 1 when connected (also when it already was), 0 on failure. Connects only to the address
  // and port of the settings.
  int TcpConnect(const LinkSettings& settings);
  // 0 while the network is alive; -1 after setting a connected record to kNetworkDown.
  int TcpCheckNetwork();
  // When connected: state kNone, the socket closed, Winsock use ended, TcpOutRing discarded.
  void TcpDisconnect();

  // TcpDisconnect, but only while s is still the record's connection, so a late error of an
  // old socket never closes a newer connection.
  void DropConnection(SOCKET s);
  // Traffic went through: a record in kNetworkDown is connected again.
  void MarkAlive();
  // Something arrived from the device, or the program cannot take what may be arriving: the
  // device is not silent.
  void NoteHeard();
  // A poll was queued for the connected device. The poll sent after ten without a byte from the
  // device in between ends the connection.
  void NotePollSent();
  // Waits up to ms (or INFINITE) until a connection is made or the stop; true when one of them
  // came, also one that came before the wait began.
  bool WaitForConnection(DWORD ms);
  // Shuts the connection and a connect in progress down so that blocked calls return, ends the
  // workers' waits for a connection and for their rings, and refuses new connections until
  // InitTcpClient.
  void ShutDownForStop();

 private:
  void DisconnectLocked();
  void WakeWorkers();

  std::mutex Mutex;
  std::atomic<int> State{kNone};
  std::atomic<SOCKET> Socket{INVALID_SOCKET};
  SOCKET Connecting = INVALID_SOCKET;
  bool Stopping = false;
  // Polls sent since the device was last heard.
  std::atomic<int> PollsUnheard{0};
  // Set by each connection made and by the stop; the receiver waits on it while unconnected.
  platform::Event Connected{false, false};
};

// Polls without a byte from the device after which the connection counts as lost.
constexpr int kSilentPolls = 10;

extern TcpClient LinkClient;

// True for a receive error that means the connection is gone (reset, aborted, timed out, the
// network down, the socket closed): the receiver closes it as when the device closes it.
bool ReceiveErrorEndsConnection(int error);

// Starts TcpConnectThread, TcpRecvThread, TcpDispatchThread and TcpSendThread in this order at
// normal priority, created suspended and resumed, each with the host as parameter. Called
// once, before StartUsbLink.
void StartTcpLink(LinkHost& host, const LinkSettings& settings = {});
// Asks the four threads to stop, shuts the socket down so that a blocked receive or connect
// returns, waits for their end through the host, then TcpDisconnect. Also waits for an open
// save confirmation box of this link.
void StopTcpLink();

// The thread functions; the parameter is the LinkHost.
UINT TcpConnectThread(LPVOID host);
UINT TcpRecvThread(LPVOID host);
UINT TcpDispatchThread(LPVOID host);
UINT TcpSendThread(LPVOID host);
