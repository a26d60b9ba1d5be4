// The HID class calls: the interface class of HID devices and a device's identity.
#pragma once

#include "platform/guid.h"
#include "platform/sync.h"

using BOOLEAN = BYTE;

struct HIDD_ATTRIBUTES {
  ULONG Size;
  USHORT VendorID;
  USHORT ProductID;
  USHORT VersionNumber;
};
using PHIDD_ATTRIBUTES = HIDD_ATTRIBUTES*;

// The device interface class of HID devices.
void HidD_GetHidGuid(LPGUID hidGuid);

// The vendor id, product id and version of an open HID device (a handle with any access,
// also none). Sets Size. FALSE for a handle that is no HID device or a removed device.
BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes);
