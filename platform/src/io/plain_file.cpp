/*
 * Opens files of the file system and serves their reads and writes with blocking POSIX calls.
 * Opening turns access and disposition into open flags and errno values into Windows error codes;
 * the resulting object owns the descriptor. A successful operation completes its OVERLAPPED before
 * returning, while a failed one only returns the error and leaves the OVERLAPPED uncompleted.
 */
#include "plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform::io {

namespace {

// Reads and writes complete at once: at the current position, or at the OVERLAPPED's
// offset on a handle opened for overlapped I/O.
class PlainFile : public DeviceFile {
 public:
  PlainFile(int fd, DWORD access, bool overlapped) : Fd(fd), Access(access), Overlapped(overlapped) {}
  // The descriptor is closed here and not in Close, so a call that still shares the object keeps a
  // valid one.
  ~PlainFile() override { ::close(Fd); }
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  DWORD StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) override {
    if ((Access & GENERIC_READ) == 0) return ERROR_ACCESS_DENIED;
    // pread leaves the file position alone; read advances it.
    ssize_t done = Overlapped ? ::pread(Fd, buffer, size, Offset(overlapped)) : ::read(Fd, buffer, size);
    if (done < 0) return FileErrorFromErrno(errno);
    // At the end of the file an overlapped handle reports an error, while a plain one succeeds
    // with 0 bytes, as ReadFile does. A read of size 0 is no end of file.
    if (done == 0 && size > 0 && Overlapped) return ERROR_HANDLE_EOF;
    CompleteOverlapped(overlapped, ERROR_SUCCESS, static_cast<DWORD>(done));
    return ERROR_SUCCESS;
  }

  DWORD StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) override {
    if ((Access & GENERIC_WRITE) == 0) return ERROR_ACCESS_DENIED;
    off_t offset = Offset(overlapped);
    DWORD written = 0;
    // The system may take only part of the data, so this goes on until all of it is written.
    while (written < size) {
      ssize_t done = Overlapped ? ::pwrite(Fd, data + written, size - written, offset + written)
                                : ::write(Fd, data + written, size - written);
      if (done < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno, so ENOSPC is put in, which comes out as
      // ERROR_GEN_FAILURE.
      if (done <= 0) return FileErrorFromErrno(done < 0 ? errno : ENOSPC);
      written += static_cast<DWORD>(done);
    }
    CompleteOverlapped(overlapped, ERROR_SUCCESS, written);
    return ERROR_SUCCESS;
  }

  // No operation is ever left pending, so there is nothing to cancel here or in Close.
  void Cancel(const OVERLAPPED*) override {}
  void Close() override {}

 private:
  static off_t Offset(const OVERLAPPED* overlapped) {
    // Widened before the shift, as a 32-bit value cannot be shifted by 32. OffsetHigh 1 with
    // Offset 0 gives 4294967296.
    return static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) |
                              overlapped->Offset);
  }

  int Fd;
  DWORD Access;
  bool Overlapped;
};

}  // namespace

DWORD FileErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

std::shared_ptr<DeviceFile> OpenPlainFile(const std::filesystem::path& name, DWORD access, DWORD disposition,
                                          bool overlapped, DWORD* error) {
  bool reading = (access & GENERIC_READ) != 0;
  bool writing = (access & GENERIC_WRITE) != 0;
  // With neither right the file is opened read-only, but StartRead still refuses because it checks
  // Access.
  int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!writing) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
      }
      flags |= O_TRUNC;
      break;
    default:
      *error = ERROR_INVALID_PARAMETER;
      return nullptr;
  }
  int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved at once, since the check of the folder may change errno.
    int cause = errno;
    // A missing folder is a missing path, not a missing file.
    std::error_code ignored;
    // open gives ENOENT for both cases. A name without a folder part stays a missing file.
    bool folderMissing =
        cause == ENOENT && name.has_parent_path() && !std::filesystem::exists(name.parent_path(), ignored);
    *error = folderMissing ? ERROR_PATH_NOT_FOUND : FileErrorFromErrno(cause);
    return nullptr;
  }
  struct stat status {};
  // open succeeds on a directory when only reading is asked for, so directories are refused here.
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    *error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  return std::make_shared<PlainFile>(fd, access, overlapped);
}

}  // namespace platform::io
