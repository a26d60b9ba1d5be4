/*
 * Keeps a process-wide list of the windows that asked for device interface notifications and sends
 * them a message when a device is removed. Windows enter and leave the list through the two
 * Win32-style functions; NotifyDeviceRemoved picks the matching ones and builds the broadcast they
 * receive. All three share the list under RegistrationMutex, which is released before a message
 * goes out.
 */
#include "device_notify.h"

#include "platform/devicenotify.h"
#include "platform/winuser.h"

#include <cstddef>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Registration {
  void* Window;
  bool AllClasses;
  GUID InterfaceClass;
};

std::mutex RegistrationMutex;

// Kept for the whole process: removals may be announced from a monitor thread until exit.
std::list<Registration>& Registrations() {
  static auto* registrations = new std::list<Registration>;
  return *registrations;
}

constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationW(void* recipient, LPVOID filter, DWORD flags) {
  auto* header = static_cast<const DEV_BROADCAST_HDR*>(filter);
  bool allClasses = (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
  // With the all-classes flag the filter's class is not read, so only then may the stated size
  // stop short of the name field.
  if (recipient == nullptr || header == nullptr || (flags & ~DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0 ||
      header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
      (!allClasses && header->dbch_size < kNameOffset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Registration registration{recipient, allClasses, GUID{}};
  if (!allClasses)
    registration.InterfaceClass = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter)->dbcc_classguid;
  std::lock_guard lock(RegistrationMutex);
  Registrations().push_back(registration);
  // The handle is the address of the list node. A std::list keeps it valid while other entries
  // come and go; a vector would not.
  return &Registrations().back();
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  std::lock_guard lock(RegistrationMutex);
  auto& registrations = Registrations();
  for (auto it = registrations.begin(); it != registrations.end(); ++it) {
    // Only addresses are compared, so a stale handle is not dereferenced.
    if (&*it == handle) {
      registrations.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

namespace platform::io {

void NotifyDeviceRemoved(const GUID& interfaceClass, std::wstring_view path) {
  std::vector<void*> windows;
  {
    // The windows are copied so that SendMessageW runs without the lock; a window procedure can
    // then register or unregister without deadlocking.
    std::lock_guard lock(RegistrationMutex);
    for (const Registration& registration : Registrations())
      if (registration.AllClasses || registration.InterfaceClass == interfaceClass)
        windows.push_back(registration.Window);
  }
  if (windows.empty()) return;

  // A path of 10 characters counts as 11 with its terminator. The storage is rounded up to whole
  // units: 50 bytes in 16-byte units take (50 + 15) / 16 = 4.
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
    SendMessageW(static_cast<HWND>(window), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE,
                 reinterpret_cast<LPARAM>(broadcast));
}

}  // namespace platform::io
