// A HID device behind a non-blocking descriptor (a hidraw node), driven by a thread of its
// own so that reads and writes can pend, complete, fail when the device goes, and be
// cancelled. The descriptor is closed only when nothing uses it any more. hidraw may hold
// a write until the device has taken it, and meanwhile this thread serves no read: the
// program keeps separate read and write handles.
#pragma once

#include "io_file.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::io {

class FdHidDevice : public DeviceFile {
 public:
  // Takes over fd. numberedReports: the device's reads carry the report id; otherwise a
  // report id 0 is put in front of each report read. Writes go out as the program gives
  // them, report id first, as hidraw takes them.
  FdHidDevice(int fd, DWORD access, HIDD_ATTRIBUTES attributes, bool numberedReports);
  ~FdHidDevice() override;
  FdHidDevice(const FdHidDevice&) = delete;
  FdHidDevice& operator=(const FdHidDevice&) = delete;

  DWORD StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) override;
  DWORD StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) override;
  void Cancel(const OVERLAPPED* overlapped) override;
  void Close() override;
  std::optional<HIDD_ATTRIBUTES> Attributes() const override;

 private:
  struct Read {
    OVERLAPPED* Overlapped;
    BYTE* Buffer;
    DWORD Size;
  };
  struct Write {
    OVERLAPPED* Overlapped;
    std::vector<BYTE> Data;
  };

  void Run();
  void Wake();
  // Reads one report into buffer under the lock; ERROR_SUCCESS with *bytes, ERROR_IO_PENDING
  // when none is there, ERROR_DEVICE_NOT_CONNECTED when the device has gone.
  DWORD ReadReport(BYTE* buffer, DWORD size, DWORD* bytes);
  void DeviceGone();
  DWORD Check(DWORD neededAccess, DWORD size) const;

  const int Fd;
  const int WakeFd;
  const DWORD Access;
  const HIDD_ATTRIBUTES DeviceAttributes;
  const bool NumberedReports;

  mutable std::mutex Mutex;
  bool Closed = false;
  bool Gone = false;
  bool Stopping = false;
  std::deque<Read> Reads;
  std::deque<Write> Writes;
  std::vector<BYTE> Scratch;
  std::thread Worker;
};

}  // namespace platform::io
