// A TCP listener on 127.0.0.1 that resets every connection it accepts, as a device whose
// network stack drops the link: the client's next receive fails with a reset instead of an
// orderly close. Kept apart from the platform's socket names, which clash with the system's.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace link_e2e {

class ResettingServer {
 public:
  // Listens on a free port; port() is 0 when that failed.
  ResettingServer();
  ~ResettingServer();
  ResettingServer(const ResettingServer&) = delete;
  ResettingServer& operator=(const ResettingServer&) = delete;

  std::uint16_t port() const { return port_; }
  int accepted() const { return accepted_.load(); }

 private:
  void Run();

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace link_e2e
