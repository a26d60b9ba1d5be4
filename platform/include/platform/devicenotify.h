// Device-change notifications: a window registers for an interface class and hears of the
// removal of each device of that class as WM_DEVICECHANGE (wParam DBT_DEVICEREMOVECOMPLETE,
// lParam a DEV_BROADCAST_DEVICEINTERFACE_W whose name is the path the enumeration gave).
// The message is sent (SendMessageW from the thread that saw the removal, with no lock of
// the layer held), so the broadcast lives while the window handles it. Arrivals are not
// announced.
#pragma once

#include "platform/guid.h"
#include "platform/wintypes.h"

using HDEVNOTIFY = void*;

constexpr DWORD DBT_DEVICEARRIVAL = 0x8000;
constexpr DWORD DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;

constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;
constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 0x00000004;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};
using PDEV_BROADCAST_HDR = DEV_BROADCAST_HDR*;

struct DEV_BROADCAST_DEVICEINTERFACE_W {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  WCHAR dbcc_name[1];  // zero-terminated; the broadcast is as long as its name needs
};
using PDEV_BROADCAST_DEVICEINTERFACE_W = DEV_BROADCAST_DEVICEINTERFACE_W*;

// Registers a window (recipient, an HWND) for the interfaces of the filter's class (a
// DEV_BROADCAST_DEVICEINTERFACE_W of type DBT_DEVTYP_DEVICEINTERFACE), or of every class
// with DEVICE_NOTIFY_ALL_INTERFACE_CLASSES. nullptr with ERROR_INVALID_PARAMETER otherwise.
HDEVNOTIFY RegisterDeviceNotificationW(void* recipient, LPVOID filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY registration);
