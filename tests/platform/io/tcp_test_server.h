// A TCP server on 127.0.0.1 for the Winsock tests, over the system's sockets (kept out of
// the test sources, which use the Winsock names).
#pragma once

#include <cstdint>
#include <string>

class TcpTestServer {
 public:
  // Listens on 127.0.0.1 on a free port with the given backlog.
  explicit TcpTestServer(int backlog = 8);
  ~TcpTestServer();
  TcpTestServer(const TcpTestServer&) = delete;
  TcpTestServer& operator=(const TcpTestServer&) = delete;

  std::uint16_t Port() const { return ListenPort; }
  // Waits for the next client.
  bool Accept();
  bool Send(const std::string& bytes);
  // Reads exactly count bytes from the client; fewer when it closes first.
  std::string Receive(size_t count);
  // Closes the accepted client, with a reset instead of an orderly end when asked.
  void CloseClient(bool reset);
  // Connects a client of its own and leaves it waiting in the listen queue.
  bool QueueIdleClient();

 private:
  int Listener = -1;
  int Client = -1;
  int Idle = -1;
  std::uint16_t ListenPort = 0;
};

// A loopback port on which nothing listens.
std::uint16_t UnusedLoopbackPort();
