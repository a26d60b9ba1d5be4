// Watches udev for hidraw nodes that go away and announces each removal with the node's
// device path.
#pragma once

#include <string_view>
#include <thread>

struct udev;
struct udev_monitor;

namespace platform::io {

// Handles one udev event of the hidraw subsystem: the removal of a hidraw node is
// announced with the device path its enumeration gave; anything else is ignored.
void AnnounceHidrawEvent(std::string_view action, std::string_view nodeName);

class UdevRemovalMonitor {
 public:
  // Starts watching; without udev (no netlink access) it watches nothing.
  UdevRemovalMonitor();
  ~UdevRemovalMonitor();
  UdevRemovalMonitor(const UdevRemovalMonitor&) = delete;
  UdevRemovalMonitor& operator=(const UdevRemovalMonitor&) = delete;

 private:
  void Run();

  udev* Udev = nullptr;
  udev_monitor* Monitor = nullptr;
  int StopFd = -1;
  std::thread Thread;
};

}  // namespace platform::io
