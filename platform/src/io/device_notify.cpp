#include "device_notify.h"

#include "platform/devicenotify.h"

#include <cstddef>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Registration {
  void* window;
  bool allClasses;
  GUID interfaceClass;
};

std::mutex registrationMutex;

// Kept for the whole process: removals may be announced from a monitor thread until exit.
struct Registry {
  std::list<Registration> registrations;
  platform::DeviceChangeDelivery delivery;
};
Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationW(void* recipient, LPVOID filter, DWORD flags) {
  auto* header = static_cast<const DEV_BROADCAST_HDR*>(filter);
  bool allClasses = (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
  if (recipient == nullptr || header == nullptr || (flags & ~DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0 ||
      header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
      (!allClasses && header->dbch_size < kNameOffset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Registration registration{recipient, allClasses, GUID{}};
  if (!allClasses)
    registration.interfaceClass = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter)->dbcc_classguid;
  std::lock_guard lock(registrationMutex);
  Registry& registry = TheRegistry();
  registry.registrations.push_back(registration);
  return &registry.registrations.back();
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  std::lock_guard lock(registrationMutex);
  auto& registrations = TheRegistry().registrations;
  for (auto it = registrations.begin(); it != registrations.end(); ++it) {
    if (&*it == handle) {
      registrations.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

namespace platform {

void SetDeviceChangeDelivery(DeviceChangeDelivery delivery) {
  std::lock_guard lock(registrationMutex);
  TheRegistry().delivery = std::move(delivery);
}

}  // namespace platform

namespace platform::io {

void NotifyDeviceRemoved(const GUID& interfaceClass, std::wstring_view path) {
  std::vector<void*> windows;
  DeviceChangeDelivery delivery;
  {
    std::lock_guard lock(registrationMutex);
    for (const Registration& registration : TheRegistry().registrations)
      if (registration.allClasses || registration.interfaceClass == interfaceClass)
        windows.push_back(registration.window);
    delivery = TheRegistry().delivery;
  }
  if (windows.empty() || !delivery) return;

  size_t size = kNameOffset + (path.size() + 1) * sizeof(WCHAR);
  // Storage aligned for the structure, zero-filled so the name ends with a terminator.
  std::vector<std::max_align_t> storage((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  std::memset(storage.data(), 0, storage.size() * sizeof(std::max_align_t));
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
  broadcast->dbcc_size = static_cast<DWORD>(size);
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  broadcast->dbcc_classguid = interfaceClass;
  std::memcpy(reinterpret_cast<std::byte*>(broadcast) + kNameOffset, path.data(),
              path.size() * sizeof(WCHAR));
  for (void* window : windows)
    delivery(window, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(broadcast));
}

}  // namespace platform::io
