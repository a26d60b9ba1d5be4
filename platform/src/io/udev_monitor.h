// Watches udev for hidraw nodes that go away and announces each removal with the node's
// device path.
#pragma once

#include <thread>

struct udev;
struct udev_monitor;

namespace platform::io {

class UdevRemovalMonitor {
 public:
  // Starts watching; without udev (no netlink access) it watches nothing.
  UdevRemovalMonitor();
  ~UdevRemovalMonitor();
  UdevRemovalMonitor(const UdevRemovalMonitor&) = delete;
  UdevRemovalMonitor& operator=(const UdevRemovalMonitor&) = delete;

 private:
  void Run();

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace platform::io
