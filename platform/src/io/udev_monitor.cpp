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
  if (HidrawNodeName(path)) NotifyDeviceRemoved(HidInterfaceClass(), path);
}

UdevRemovalMonitor::UdevRemovalMonitor() {
  udev_ = udev_new();
  if (udev_ != nullptr) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ != nullptr &&
      (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
       udev_monitor_enable_receiving(monitor_) < 0)) {
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (monitor_ != nullptr && stopFd_ >= 0) thread_ = std::thread([this] { Run(); });
}

UdevRemovalMonitor::~UdevRemovalMonitor() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stopFd_, &one, sizeof(one));
    thread_.join();
  }
  if (stopFd_ >= 0) ::close(stopFd_);
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
}

void UdevRemovalMonitor::Run() {
  pollfd fds[2] = {{stopFd_, POLLIN, 0}, {udev_monitor_get_fd(monitor_), POLLIN, 0}};
  while (true) {
    if (::poll(fds, 2, -1) < 0) continue;
    if ((fds[0].revents & POLLIN) != 0) return;
    if ((fds[1].revents & POLLIN) == 0) continue;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr) continue;
    const char* action = udev_device_get_action(device);
    const char* name = udev_device_get_sysname(device);
    if (action != nullptr && name != nullptr) AnnounceHidrawEvent(action, name);
    udev_device_unref(device);
  }
}

}  // namespace platform::io
