// Helpers of the HID tests: the program's enumeration walk and a recorder of device-change
// notifications.
#pragma once

#include "platform/devicenotify.h"
#include "platform/fileio.h"
#include "platform/hid.h"
#include "platform/setupapi.h"
#include "platform/winuser.h"

#include <cstddef>
#include <string>
#include <vector>

struct FoundDevice {
  std::wstring Path;
  USHORT VendorId;
  USHORT ProductId;
  USHORT Version;
  bool operator==(const FoundDevice&) const = default;
};

// Walks the present HID interfaces as the device search does: size query, detail, a
// handle without access rights, the attributes.
inline std::vector<FoundDevice> EnumerateHidDevices() {
  std::vector<FoundDevice> found;
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO set = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return found;
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof(data);
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &data)) break;
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &required, nullptr);
    std::vector<std::max_align_t> storage(required / sizeof(std::max_align_t) + 1);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required, nullptr, nullptr)) continue;
    std::wstring path = detail->DevicePath;
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) continue;
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof(attributes);
    BOOLEAN ok = HidD_GetAttributes(handle, &attributes);
    CloseHandle(handle);
    if (ok) found.push_back({path, attributes.VendorID, attributes.ProductID, attributes.VersionNumber});
  }
  SetupDiDestroyDeviceInfoList(set);
  return found;
}

// Windows that record the WM_DEVICECHANGE messages they get.
class DeviceChangeWindows {
 public:
  struct Notice {
    HWND Window;
    WPARAM Event;
    DWORD DeviceType;
    std::wstring Name;
    bool operator==(const Notice&) const = default;
  };

  DeviceChangeWindows();
  ~DeviceChangeWindows();
  // A top-level window of the calling thread.
  HWND Create();
  std::vector<Notice> Notices() const;

 private:
  std::vector<HWND> Windows;
};

// A filter for the HID interface class, as the program fills it.
inline DEV_BROADCAST_DEVICEINTERFACE_W HidFilter() {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  HidD_GetHidGuid(&filter.dbcc_classguid);
  return filter;
}
