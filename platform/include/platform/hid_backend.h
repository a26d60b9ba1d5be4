// The choice of the HID backend behind the enumeration and CreateFileW of HID devices.
// The program runs on hidraw (the default); tests and the simulator choose the loopback
// bus of platform/hid_loopback.h. Handles opened before a change keep their backend.
#pragma once

#include <filesystem>

namespace platform::hid {

struct HidrawSettings {
  // Where the hidraw nodes are listed (class/hidraw/hidrawN) and where their device nodes are.
  std::filesystem::path SysfsRoot = "/sys";
  std::filesystem::path DeviceRoot = "/dev";
  // Watch udev for removals and announce them to registered windows.
  bool WatchRemovals = true;
};

void UseHidrawBackend(const HidrawSettings& settings = {});
void UseLoopbackBackend();

}  // namespace platform::hid
