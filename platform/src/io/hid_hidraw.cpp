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
  explicit HidQueryFile(HIDD_ATTRIBUTES attributes) : attributes_(attributes) {}
  DWORD StartRead(BYTE*, DWORD, OVERLAPPED*) override { return ERROR_ACCESS_DENIED; }
  DWORD StartWrite(const BYTE*, DWORD, OVERLAPPED*) override { return ERROR_ACCESS_DENIED; }
  void Cancel(const OVERLAPPED*) override {}
  void Close() override {}
  std::optional<HIDD_ATTRIBUTES> Attributes() const override { return attributes_; }

 private:
  HIDD_ATTRIBUTES attributes_;
};

class HidrawBackend : public HidBackend {
 public:
  explicit HidrawBackend(const hid::HidrawSettings& settings) : settings_(settings) {
    if (settings_.watchRemovals) monitor_ = std::make_unique<UdevRemovalMonitor>();
  }

  std::vector<HidInterface> Enumerate() override {
    std::vector<HidInterface> interfaces;
    for (const HidrawNode& node : ScanHidrawNodes(settings_.sysfsRoot))
      interfaces.push_back(HidInterface{HidrawDevicePath(node.name), node.attributes});
    return interfaces;
  }

  std::shared_ptr<DeviceFile> Open(std::wstring_view path, DWORD access, DWORD* error) override {
    std::optional<std::string> name = HidrawNodeName(path);
    std::optional<HidrawNode> node = name ? ReadHidrawNode(settings_.sysfsRoot, *name) : std::nullopt;
    if (!node) {
      *error = ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
    if (access == 0) return std::make_shared<HidQueryFile>(node->attributes);
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    int flags = O_NONBLOCK | O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    int fd = ::open((settings_.deviceRoot / node->name).c_str(), flags);
    if (fd < 0) {
      *error = FileErrorFromErrno(errno);
      return nullptr;
    }
    return std::make_shared<FdHidDevice>(fd, access, node->attributes, node->numberedReports);
  }

 private:
  hid::HidrawSettings settings_;
  std::unique_ptr<UdevRemovalMonitor> monitor_;
};

}  // namespace

std::shared_ptr<HidBackend> MakeHidrawBackend(const hid::HidrawSettings& settings) {
  return std::make_shared<HidrawBackend>(settings);
}

}  // namespace platform::io
