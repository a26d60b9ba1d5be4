// Listeners on 127.0.0.1 that misbehave as a device's network port might. Kept apart from the
// platform's socket names, which clash with the system's.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace link_e2e {

// Resets every connection it accepts, as a device whose network stack drops the link: the
// client's next receive fails with a reset instead of an orderly close.
class ResettingServer {
 public:
  // Listens on a free port; port() is 0 when that failed.
  ResettingServer();
  ~ResettingServer();
  ResettingServer(const ResettingServer&) = delete;
  ResettingServer& operator=(const ResettingServer&) = delete;

  std::uint16_t Port() const { return BoundPort; }
  int Accepted() const { return AcceptedCount.load(); }

 private:
  void Run();

  int ListenFd = -1;
  std::uint16_t BoundPort = 0;
  std::atomic<int> AcceptedCount{0};
  std::atomic<bool> Stop{false};
  std::thread Thread;
};

// Listens but never accepts, and fills its queue with connections of its own, so a further
// connect to it waits without an answer: a device that hangs while it is being connected to.
class StalledListener {
 public:
  StalledListener();
  ~StalledListener();
  StalledListener(const StalledListener&) = delete;
  StalledListener& operator=(const StalledListener&) = delete;

  std::uint16_t Port() const { return BoundPort; }
  // True when a further connect gets no answer within the time.
  bool Stalls(int milliseconds) const;

 private:
  int Connect() const;

  int ListenFd = -1;
  std::uint16_t BoundPort = 0;
  int Fillers[4] = {-1, -1, -1, -1};
};

}  // namespace link_e2e
