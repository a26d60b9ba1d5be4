// The loopback HID bus: virtual devices that tests and the simulator plug in, in place of
// real ones, while the loopback backend is chosen (platform/hid_backend.h).
//
// The program sees a plugged device in the enumeration (in plugging order), opens it with
// CreateFileW and reads and writes whole reports on it. The device side, this class, takes
// the reports the program wrote, sends reports to the program, and unplugs the device:
// pending and later I/O then fails with ERROR_DEVICE_NOT_CONNECTED and registered windows
// get WM_DEVICECHANGE with DBT_DEVICEREMOVECOMPLETE and the device's path.
#pragma once

#include "platform/wintypes.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::io {
struct LoopbackDeviceState;
}

namespace platform::hid {

struct LoopbackDeviceInfo {
  // Starts with "\\?\"; unique among the plugged devices, letter case ignored.
  std::wstring Path;
  USHORT VendorId = 0;
  USHORT ProductId = 0;
  USHORT VersionNumber = 0;
  // Bytes of every report in both directions, the report id (byte 0) included.
  DWORD ReportLength = 65;
  // Reports kept for each read handle until the program reads them.
  size_t InputBuffers = 64;
  // Reports the program has written and the device has not yet taken; further writes pend
  // until the device takes one (0: every write pends until then).
  size_t OutputBuffers = 32;
};

class LoopbackDevice {
 public:
  explicit LoopbackDevice(std::shared_ptr<io::LoopbackDeviceState> state);
  // Unplugs the device if it still is plugged.
  ~LoopbackDevice();
  LoopbackDevice(const LoopbackDevice&) = delete;
  LoopbackDevice& operator=(const LoopbackDevice&) = delete;

  const std::wstring& Path() const;
  bool IsPlugged() const;
  // Handles of the program open on the device with read access.
  size_t ReaderCount() const;

  // Sends one report (reportLength bytes) to every read handle: it completes a pending read
  // or waits in that handle's buffers; with no read handle open it goes nowhere. While a
  // handle's buffers are full, waits up to timeoutMs for the program to read. False when
  // the device is unplugged, the report has the wrong length, or the time ran out.
  bool SendReport(std::span<const BYTE> report, DWORD timeoutMs = INFINITE_WAIT);
  // The oldest report the program wrote, waiting up to timeoutMs for one; a write that
  // pended completes when its report is taken. nullopt when unplugged or out of time.
  std::optional<std::vector<BYTE>> ReceiveReport(DWORD timeoutMs = INFINITE_WAIT);
  // Ends the program's I/O on the device, then sends WM_DEVICECHANGE to the registered
  // windows and returns once their threads have handled it: call it holding no lock that
  // the window's thread may need. A second call does nothing.
  void Unplug();

  static constexpr DWORD INFINITE_WAIT = 0xFFFFFFFFu;

 private:
  std::shared_ptr<io::LoopbackDeviceState> State;
};

// Plugs a device into the bus; nullptr when the path is not a device path or is taken, or
// the report length is 0.
std::unique_ptr<LoopbackDevice> PlugLoopbackDevice(const LoopbackDeviceInfo& info);

}  // namespace platform::hid
