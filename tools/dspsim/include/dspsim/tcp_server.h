// Serves the simulated device over TCP on the loopback interface, one client at a time, as the
// device's network port does. Replies leave back to back, as the device sends them; a gap
// between frames can be set to play a slower device.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "dspsim/frame_codec.h"
#include "dspsim/reply_schedule.h"
#include "dspsim/simulator.h"
#include "protocol/device_settings.h"

namespace dspsim {

struct TcpServerOptions {
  // The port the program connects to; 0 picks a free port, which port() then tells.
  uint16_t Port = DEVICE_TCP_PORT;
  uint32_t FrameGapMs = 0;
};

class TcpServer {
 public:
  TcpServer(Simulator& simulator, TcpServerOptions options);
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Binds 127.0.0.1 and starts serving; false with the reason in error when the port is taken.
  bool Start(std::string& error);
  void Stop();
  uint16_t Port() const { return BoundPort; }
  bool Connected() const { return IsConnected.load(); }
  // Closes the present connection, as a device that drops off the network.
  void CloseConnection();

 private:
  void Run();
  void AcceptClient();
  void ReadClient();
  void SendDue();
  void DropClient(const char* reason);
  int PollTimeoutMs() const;
  void Wake(char command);

  Simulator& Served;
  TcpServerOptions Options;
  uint16_t BoundPort = 0;
  int ListenFd = -1;
  int ClientFd = -1;
  int WakeRead = -1;
  int WakeWrite = -1;
  std::atomic<bool> IsConnected{false};
  std::thread Thread;
  TcpStreamParser Parser;
  ReplySchedule Replies;
};

}  // namespace dspsim
