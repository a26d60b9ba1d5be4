/*
 * Offers the HID interfaces of the current backend through the SetupAPI calls. Opening a set takes
 * a snapshot, enumeration puts a member's position into the caller's data, and the detail call
 * uses that position to copy out the device path. The data must therefore be used with the set
 * that filled it, and the caller ends by destroying the set.
 */
#include "platform/setupapi.h"

#include "hid_backend.h"

#include <cstddef>
#include <cstring>

namespace {

// A snapshot of the present HID interfaces.
class DeviceInfoSet : public platform::KernelObject {
 public:
  explicit DeviceInfoSet(std::vector<platform::io::HidInterface> members) : Members(std::move(members)) {}
  std::vector<platform::io::HidInterface> Members;
};

// The dynamic_cast gives nullptr for a handle to another kind of kernel object, which the callers
// report as ERROR_INVALID_HANDLE.
DeviceInfoSet* AsSet(HDEVINFO set) {
  if (set == nullptr || set == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<DeviceInfoSet*>(set);
}

// Sizes are counted from where the path starts, because sizeof the structure also includes its
// declared array and padding.
constexpr size_t kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);

}  // namespace

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR, void*, DWORD flags) {
  bool allClasses = (flags & DIGCF_ALLCLASSES) != 0;
  if ((flags & DIGCF_DEVICEINTERFACE) == 0 || (classGuid == nullptr && !allClasses)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<platform::io::HidInterface> members;
  // Another class gives an empty set and not an error; its enumeration ends at the first index.
  if (allClasses || *classGuid == platform::io::HidInterfaceClass())
    members = platform::io::CurrentHidBackend()->Enumerate();
  return new DeviceInfoSet(std::move(members));
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA, const GUID* classGuid, DWORD memberIndex,
                                 PSP_DEVICE_INTERFACE_DATA data) {
  DeviceInfoSet* devices = AsSet(set);
  if (devices == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) || classGuid == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // ERROR_NO_MORE_ITEMS is what ends a caller's loop over rising indexes.
  if (!(*classGuid == platform::io::HidInterfaceClass()) || memberIndex >= devices->Members.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  data->InterfaceClassGuid = platform::io::HidInterfaceClass();
  data->Flags = SPINT_ACTIVE;
  data->Reserved = memberIndex + 1;  // 0 marks data that no enumeration filled
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                      LPDWORD requiredSize, PSP_DEVINFO_DATA) {
  DeviceInfoSet* devices = AsSet(set);
  if (devices == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reserved is the index plus 1, so 1 up to the member count is valid. A null detail is accepted
  // only with size 0, as a query for the size.
  if (data == nullptr || data->Reserved == 0 || data->Reserved > devices->Members.size() ||
      (detail == nullptr && detailSize != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring& path = devices->Members[data->Reserved - 1].Path;
  // The terminator is counted: "\\?\hid#hidraw3" has 15 characters and needs room for 16 after the
  // offset.
  DWORD needed = static_cast<DWORD>(kPathOffset + (path.size() + 1) * sizeof(WCHAR));
  // Stored before the size check, so that a first call that fails with ERROR_INSUFFICIENT_BUFFER
  // still tells the caller how much to allocate.
  if (requiredSize != nullptr) *requiredSize = needed;
  if (detail == nullptr || detailSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Read only once the buffer is known to be large enough. cbSize is the size of the fixed
  // structure, not of the whole buffer.
  if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Copied through a byte pointer because the path may run past the array as declared.
  auto* target = reinterpret_cast<std::byte*>(detail) + kPathOffset;
  std::memcpy(target, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
  DeviceInfoSet* devices = AsSet(set);
  if (devices == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle is the object itself, so it must not be used after this.
  delete devices;
  return TRUE;
}
