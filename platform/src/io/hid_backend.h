// The interface of a HID backend and the backend in use.
#pragma once

#include "io_file.h"
#include "platform/hid_backend.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::io {

struct HidInterface {
  std::wstring Path;
  HIDD_ATTRIBUTES Attributes;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // The present devices, in a stable order.
  virtual std::vector<HidInterface> Enumerate() = 0;
  // Opens a device path with GENERIC_READ / GENERIC_WRITE access (0: queries only);
  // nullptr with *error set on failure.
  virtual std::shared_ptr<DeviceFile> Open(std::wstring_view path, DWORD access, DWORD* error) = 0;
};

std::shared_ptr<HidBackend> CurrentHidBackend();

std::shared_ptr<HidBackend> MakeLoopbackBackend();
std::shared_ptr<HidBackend> MakeHidrawBackend(const hid::HidrawSettings& settings);

// The HID interface class.
GUID HidInterfaceClass();

// Case-insensitive comparison of device paths.
bool SameDevicePath(std::wstring_view a, std::wstring_view b);

}  // namespace platform::io
