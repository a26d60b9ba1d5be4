/*
 * Answers HID queries on an open handle by finding its DeviceFile and asking for the attributes,
 * and supplies the HID interface class.
 */
#include "platform/hid.h"

#include "hid_backend.h"
#include "io_file.h"

void HidD_GetHidGuid(LPGUID hidGuid) {
  if (hidGuid != nullptr) *hidGuid = platform::io::HidInterfaceClass();
}

BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
  std::shared_ptr<platform::io::DeviceFile> file = platform::io::FileHandle::Find(device);
  if (file == nullptr || attributes == nullptr) {
    SetLastError(file == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::optional<HIDD_ATTRIBUTES> identity = file->Attributes();
  // An empty result means the device has gone, although the handle itself is still valid.
  if (!identity) {
    SetLastError(ERROR_DEVICE_NOT_CONNECTED);
    return FALSE;
  }
  *attributes = *identity;
  attributes->Size = sizeof(HIDD_ATTRIBUTES);
  return TRUE;
}
