// Files and devices behind handles: CreateFileW, ReadFile, WriteFile and overlapped I/O.
//
// A handle from CreateFileW is a kernel object: CloseHandle (platform/sync.h) closes it,
// which cancels whatever is still pending on it. A call in progress on another thread keeps
// the open device alive until it returns, so closing never pulls a device away under it.
// Device names start with "\\?\" (as the HID enumeration gives them); other names are
// files, resolved as platform/paths.h describes.
#pragma once

#include "platform/sync.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_FILE_EXISTS = 80;

// The state of one overlapped operation. Internal and InternalHigh belong to the layer
// while the operation runs (its status and its byte count).
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// Opens a device or a file. For a device, access 0 opens it for queries only (as
// HidD_GetAttributes needs); GENERIC_READ and GENERIC_WRITE allow ReadFile and WriteFile.
// FILE_FLAG_OVERLAPPED makes ReadFile and WriteFile take an OVERLAPPED. Share modes are
// accepted and not enforced. INVALID_HANDLE_VALUE on failure (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_FILE_EXISTS ...).
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// On a handle opened with FILE_FLAG_OVERLAPPED: the event of the OVERLAPPED is reset when
// the operation starts and set when it completes, also when it completes at once. The
// result is TRUE when it completed at once, else FALSE with ERROR_IO_PENDING (the
// operation goes on) or another error (it never started). A HID read delivers one whole
// input report, byte 0 its report id; a HID write takes one whole output report.
// An OVERLAPPED serves one operation at a time: starting another on it while the first
// runs fails with ERROR_INVALID_PARAMETER.
// Without FILE_FLAG_OVERLAPPED the call waits for the completion; overlapped must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);

// The result of an overlapped operation. wait TRUE waits for its completion; FALSE gives
// ERROR_IO_INCOMPLETE while it runs. A cancelled operation ends with ERROR_OPERATION_ABORTED,
// one on a removed device with ERROR_DEVICE_NOT_CONNECTED.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait);

// Cancels every operation pending on the handle, whichever thread started it.
BOOL CancelIo(HANDLE file);
// Cancels the operation of that OVERLAPPED, or all of the handle's when it is null.
BOOL CancelIoEx(HANDLE file, LPOVERLAPPED overlapped);

// Deletes a file. FALSE with ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED.
BOOL DeleteFileW(LPCWSTR name);
