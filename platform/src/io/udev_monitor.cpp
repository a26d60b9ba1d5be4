/*
 * Runs a thread that listens to udev and passes removals of hidraw nodes on to the device
 * notifications. The constructor sets up the monitor and a stop descriptor and then starts Run,
 * which polls both; the destructor writes to the stop descriptor and joins the thread before it
 * releases anything.
 */
#include "udev_monitor.h"

#include "device_notify.h"
#include "hid_backend.h"
#include "hidraw_sysfs.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>

namespace platform::io {

void AnnounceHidrawEvent(std::string_view action, std::string_view nodeName) {
  if (action != "remove") return;
  std::wstring path = HidrawDevicePath(std::string(nodeName));
  // Only a path that HidrawNodeName accepts is announced.
  if (HidrawNodeName(path)) NotifyDeviceRemoved(HidInterfaceClass(), path);
}

UdevRemovalMonitor::UdevRemovalMonitor() {
  Udev = udev_new();
  if (Udev != nullptr) Monitor = udev_monitor_new_from_netlink(Udev, "udev");
  // The filter is added before receiving is enabled, so other subsystems' events are not
  // delivered.
  if (Monitor != nullptr &&
      (udev_monitor_filter_add_match_subsystem_devtype(Monitor, "hidraw", nullptr) < 0 ||
       udev_monitor_enable_receiving(Monitor) < 0)) {
    udev_monitor_unref(Monitor);
    Monitor = nullptr;
  }
  StopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last, because Run reads Monitor and StopFd without a lock.
  if (Monitor != nullptr && StopFd >= 0) Thread = std::thread([this] { Run(); });
}

UdevRemovalMonitor::~UdevRemovalMonitor() {
  if (Thread.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(StopFd, &one, sizeof(one));
    Thread.join();
  }
  if (StopFd >= 0) ::close(StopFd);
  if (Monitor != nullptr) udev_monitor_unref(Monitor);
  if (Udev != nullptr) udev_unref(Udev);
}

void UdevRemovalMonitor::Run() {
  pollfd fds[2] = {{StopFd, POLLIN, 0}, {udev_monitor_get_fd(Monitor), POLLIN, 0}};
  while (true) {
    if (::poll(fds, 2, -1) < 0) continue;
    // Tested first, so a stop request wins over a pending event.
    if ((fds[0].revents & POLLIN) != 0) return;
    if ((fds[1].revents & POLLIN) == 0) continue;
    udev_device* device = udev_monitor_receive_device(Monitor);
    if (device == nullptr) continue;
    const char* action = udev_device_get_action(device);
    const char* name = udev_device_get_sysname(device);
    if (action != nullptr && name != nullptr) AnnounceHidrawEvent(action, name);
    // The action and name strings belong to the device, so it is released only after the
    // announcement.
    udev_device_unref(device);
  }
}

}  // namespace platform::io
