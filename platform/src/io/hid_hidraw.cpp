// The hidraw backend: devices from sysfs, I/O on /dev/hidrawN, removals from udev.
#include "fd_hid_device.h"
#include "hid_backend.h"
#include "hidraw_sysfs.h"
#include "plain_file.h"
#include "udev_monitor.h"

#include <fcntl.h>

#include <cerrno>

namespace platform::io {

namespace {

// A device opened for queries only: its identity, no I/O.
class HidQueryFile : public DeviceFile {
 public:
  // The attributes are a copy taken at opening, so they are still answered after the device has
  // gone.
  explicit HidQueryFile(HIDD_ATTRIBUTES attributes) : DeviceAttributes(attributes) {}
  DWORD StartRead(BYTE*, DWORD, OVERLAPPED*) override { return ERROR_ACCESS_DENIED; }
  DWORD StartWrite(const BYTE*, DWORD, OVERLAPPED*) override { return ERROR_ACCESS_DENIED; }
  void Cancel(const OVERLAPPED*) override {}
  void Close() override {}
  std::optional<HIDD_ATTRIBUTES> Attributes() const override { return DeviceAttributes; }

 private:
  HIDD_ATTRIBUTES DeviceAttributes;
};

class HidrawBackend : public HidBackend {
 public:
  explicit HidrawBackend(const hid::HidrawSettings& settings) : Settings(settings) {
    // The monitor belongs to the backend and lives as long as it does; without WatchRemovals the
    // pointer stays null.
    if (Settings.WatchRemovals) Monitor = std::make_unique<UdevRemovalMonitor>();
  }

  std::vector<HidInterface> Enumerate() override {
    std::vector<HidInterface> interfaces;
    // Scans anew on each call, so nothing has to be kept in step with devices coming and going.
    for (const HidrawNode& node : ScanHidrawNodes(Settings.SysfsRoot))
      interfaces.push_back(HidInterface{HidrawDevicePath(node.Name), node.Attributes});
    return interfaces;
  }

  std::shared_ptr<DeviceFile> Open(std::wstring_view path, DWORD access, DWORD* error) override {
    std::optional<std::string> name = HidrawNodeName(path);
    // Looked up again by name, so a path from an earlier Enumerate fails here if its node has
    // gone.
    std::optional<HidrawNode> node = name ? ReadHidrawNode(Settings.SysfsRoot, *name) : std::nullopt;
    if (!node) {
      *error = ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
    // The device node is not opened, so queries work even where opening it would be refused.
    if (access == 0) return std::make_shared<HidQueryFile>(node->Attributes);
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    // O_NONBLOCK is required: FdHidDevice reads under its lock and takes EAGAIN to mean that no
    // report is there. Read and write access together give O_RDWR, write alone O_WRONLY.
    int flags = O_NONBLOCK | O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    int fd = ::open((Settings.DeviceRoot / node->Name).c_str(), flags);
    if (fd < 0) {
      *error = FileErrorFromErrno(errno);
      return nullptr;
    }
    // Ownership of fd passes to the FdHidDevice, which closes it.
    return std::make_shared<FdHidDevice>(fd, access, node->Attributes, node->NumberedReports);
  }

 private:
  hid::HidrawSettings Settings;
  std::unique_ptr<UdevRemovalMonitor> Monitor;
};

}  // namespace

std::shared_ptr<HidBackend> MakeHidrawBackend(const hid::HidrawSettings& settings) {
  return std::make_shared<HidrawBackend>(settings);
}

}  // namespace platform::io
