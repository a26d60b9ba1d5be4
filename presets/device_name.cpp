#include "presets/device_name.h"

#include "platform/codepage.h"

DeviceName DeviceNameBytes(const CString& name) {
  DeviceName bytes{};
  // Writes whole characters only; a name that does not fit keeps the characters that do.
  WideCharToMultiByte(CP_ACP, 0, name, name.GetLength(), bytes.data(), kDeviceNameSize, nullptr, nullptr);
  return bytes;
}
