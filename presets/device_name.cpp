#include "presets/device_name.h"

#include "platform/codepage.h"

#include <string>

DeviceName DeviceNameBytes(const CString& name) {
  DeviceName bytes{};
  // Writes whole characters only; a name that does not fit keeps the characters that do.
  WideCharToMultiByte(CP_ACP, 0, name, name.GetLength(), bytes.data(), kDeviceNameSize, nullptr, nullptr);
  return bytes;
}

CString DeviceNameText(const DeviceName& bytes) {
  int length = 0;
  while (length < kDeviceNameSize && bytes[static_cast<std::size_t>(length)] != 0) ++length;
  if (length == 0) return CString();
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), static_cast<int>(wide.size()));
  return CString(wide.c_str());
}
