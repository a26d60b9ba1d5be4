/*
 * Implements the Win32 file calls on top of DeviceFile objects. CreateFileW sends device paths to
 * the current HID backend and other names to plain files, and wraps the result in a FileHandle
 * that remembers whether it was opened overlapped. ReadFile and WriteFile meet in Transfer, which
 * starts each operation the same way and waits for it itself when the handle is synchronous.
 * GetOverlappedResult later reads the outcome out of the OVERLAPPED.
 */
#include "platform/fileio.h"

#include "hid_backend.h"
#include "io_file.h"
#include "plain_file.h"
#include "platform/paths.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>

namespace {

using platform::io::DeviceFile;
using platform::io::FileHandle;

bool IsDevicePath(std::wstring_view name) {
  // Searching backwards from position 0 can match only there, which makes rfind a prefix test.
  return name.rfind(L"\\\\?\\", 0) == 0 || name.rfind(L"\\\\.\\", 0) == 0;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

enum class Direction { kRead, kWrite };

BOOL Transfer(Direction direction, HANDLE handle, void* buffer, DWORD size, LPDWORD transferred,
              LPOVERLAPPED overlapped) {
  bool overlappedHandle = false;
  // The shared pointer keeps the device alive for the whole transfer, even if another thread drops
  // the handle meanwhile.
  std::shared_ptr<DeviceFile> file = FileHandle::Find(handle, &overlappedHandle);
  if (transferred != nullptr) *transferred = 0;
  if (file == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // An overlapped handle needs an OVERLAPPED and a synchronous one must not get one. A null buffer
  // is accepted with size 0; the device then decides.
  if ((buffer == nullptr && size > 0) || overlappedHandle != (overlapped != nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  // An OVERLAPPED whose operation still runs cannot start another.
  if (overlapped != nullptr && platform::io::IsPending(overlapped)) return Fail(ERROR_INVALID_PARAMETER);
  auto start = [&](OVERLAPPED* operation) {
    // Must come before the start: a worker thread may complete the operation before StartRead or
    // StartWrite has returned.
    platform::io::BeginOverlapped(operation);
    DWORD result = direction == Direction::kRead
                       ? file->StartRead(static_cast<BYTE*>(buffer), size, operation)
                       : file->StartWrite(static_cast<const BYTE*>(buffer), size, operation);
    // An operation that never started keeps its error, without its event being set.
    if (result != ERROR_SUCCESS && result != ERROR_IO_PENDING)
      std::atomic_ref(operation->Internal).store(result, std::memory_order_release);
    return result;
  };

  if (overlappedHandle) {
    DWORD result = start(overlapped);
    // ERROR_IO_PENDING takes this way too: as in Win32, the caller sees FALSE with that last error
    // and collects the result later.
    if (result != ERROR_SUCCESS) return Fail(result);
    if (transferred != nullptr) *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    return TRUE;
  }

  platform::Event done(true, false);
  // This OVERLAPPED and its event live on the stack, so the function must not return while the
  // operation is pending.
  OVERLAPPED operation{};
  operation.hEvent = &done;
  DWORD result = start(&operation);
  if (result == ERROR_IO_PENDING) {
    platform::io::WaitForCompletion(&operation);
    // The start only said "pending"; the final status is the one the completion left in Internal.
    result = static_cast<DWORD>(operation.Internal);
  }
  if (result != ERROR_SUCCESS) return Fail(result);
  if (transferred != nullptr) *transferred = static_cast<DWORD>(operation.InternalHigh);
  return TRUE;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  if (name == nullptr || name[0] == L'\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The flag is kept in the FileHandle and not passed to the HID backend; Transfer makes device
  // I/O synchronous where needed.
  bool overlapped = (flagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0;
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<DeviceFile> file;
  if (IsDevicePath(name)) {
    // Other access bits are dropped, so an open without generic read or write reaches the backend
    // as 0, a query-only open.
    file = platform::io::CurrentHidBackend()->Open(name, access & (GENERIC_READ | GENERIC_WRITE), &error);
  } else {
    // A disposition that may create the file resolves the path for creation, as the file need not
    // exist yet.
    bool creates = creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
                   creationDisposition == OPEN_ALWAYS;
    auto resolved =
        platform::ResolvePath(name, creates ? platform::PathUse::kCreate : platform::PathUse::kExisting);
    if (!resolved)
      error = ERROR_PATH_NOT_FOUND;
    else
      file = platform::io::OpenPlainFile(*resolved, access, creationDisposition, overlapped, &error);
  }
  if (file == nullptr) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  return new FileHandle(std::move(file), overlapped);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  return Transfer(Direction::kRead, file, buffer, bytesToRead, bytesRead, overlapped);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
  return Transfer(Direction::kWrite, file, const_cast<void*>(buffer), bytesToWrite, bytesWritten, overlapped);
}

BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait) {
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return Fail(ERROR_INVALID_HANDLE);
  if (overlapped == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (platform::io::IsPending(overlapped)) {
    if (!wait) return Fail(ERROR_IO_INCOMPLETE);
    platform::io::WaitForCompletion(overlapped);
  }
  // The acquire load pairs with the release store in Transfer. The byte count is handed out even
  // with an error, since a write cut short fails with a count.
  auto status = static_cast<DWORD>(std::atomic_ref(overlapped->Internal).load(std::memory_order_acquire));
  if (bytesTransferred != nullptr) *bytesTransferred = static_cast<DWORD>(overlapped->InternalHigh);
  if (status != ERROR_SUCCESS) return Fail(status);
  return TRUE;
}

BOOL CancelIo(HANDLE file) {
  // A null OVERLAPPED stands for all pending operations of the handle.
  return CancelIoEx(file, nullptr);
}

BOOL CancelIoEx(HANDLE file, LPOVERLAPPED overlapped) {
  std::shared_ptr<DeviceFile> device = FileHandle::Find(file);
  if (device == nullptr) return Fail(ERROR_INVALID_HANDLE);
  device->Cancel(overlapped);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR name) {
  auto resolved = platform::ResolvePath(name);
  if (!resolved) return Fail(ERROR_PATH_NOT_FOUND);
  std::error_code error;
  // Directories are refused before unlink, whose errno for them differs between systems. For a
  // missing file the test is false and unlink supplies the error.
  if (std::filesystem::is_directory(*resolved, error)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(resolved->c_str()) != 0) return Fail(platform::io::FileErrorFromErrno(errno));
  return TRUE;
}
