/*
 * Stops a command that needs the device: without one it warns and returns true.
 */
#include "presets/device_guard.h"

#include "link/link_presence.h"
#include "presets/alert_box.h"
#include "resources/resource_ids.h"

bool RefusedWithoutDevice(CWnd& owner) {
  if (DeviceReady()) return false;
  ShowAlertText(owner, StringOf(kNoDeviceString), MB_OK | MB_ICONWARNING);
  return true;
}
