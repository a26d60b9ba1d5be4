// What lies behind a file handle: the devices and files of the io module, and the handle
// objects that hold them.
#pragma once

#include "platform/fileio.h"
#include "platform/hid.h"

#include <memory>
#include <optional>

namespace platform::io {

// An open device or file. Shared between its handle and the calls in progress on it, so
// that closing the handle never destroys it under a running call.
class DeviceFile {
 public:
  virtual ~DeviceFile() = default;
  // Start an operation on overlapped (already marked pending). They return ERROR_SUCCESS
  // when it completed at once, ERROR_IO_PENDING when it goes on, or the error that kept it
  // from starting. Whoever completes it calls CompleteOverlapped.
  virtual DWORD StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) = 0;
  virtual DWORD StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) = 0;
  // Ends the pending operation of overlapped (all when null) with ERROR_OPERATION_ABORTED.
  virtual void Cancel(const OVERLAPPED* overlapped) = 0;
  // The handle was closed: every pending operation is cancelled.
  virtual void Close() = 0;
  // The identity of a HID device; nullopt for anything else or a removed device.
  virtual std::optional<HIDD_ATTRIBUTES> Attributes() const { return std::nullopt; }
};

// The handle object. Destroying it (CloseHandle) closes the device file.
class FileHandle : public KernelObject {
 public:
  FileHandle(std::shared_ptr<DeviceFile> file, bool overlapped);
  ~FileHandle() override;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // The device file of a live handle, or nullptr; the handle itself is never touched, so a
  // handle closed meanwhile gives nullptr.
  static std::shared_ptr<DeviceFile> Find(HANDLE handle, bool* overlapped = nullptr);

 private:
  std::shared_ptr<DeviceFile> File;
};

// Marks an operation as running and resets its event.
void BeginOverlapped(OVERLAPPED* overlapped);
// Stores the result of an operation and sets its event.
void CompleteOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD bytes);
bool IsPending(OVERLAPPED* overlapped);
// Waits until the operation has completed.
void WaitForCompletion(OVERLAPPED* overlapped);

}  // namespace platform::io
