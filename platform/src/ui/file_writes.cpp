/*
 * Writes bytes to a descriptor until all are taken, and translates errno values into
 * CFileException causes. Before each write the loop asks a process-wide budget how much it may
 * take; a test sets that budget to make writes fail at a chosen byte. The budget's mutex guards
 * its fields and is not held during the write itself.
 */
#include "file_writes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/cfile.h"
#include "test_support/file_write_faults.h"

namespace platform {
namespace {

// The bytes the writes may still take while a test fills the disk.
struct WriteBudget {
  std::mutex Mutex;
  std::optional<std::uint64_t> Left;
  int Error = ENOSPC;
};

WriteBudget& TheWriteBudget() {
  static WriteBudget budget;
  return budget;
}

// The bytes the next write may take: all of count unless a test's budget is smaller; sets
// error when the budget is spent.
std::size_t Allowed(std::size_t count, int& error) {
  WriteBudget& budget = TheWriteBudget();
  std::lock_guard hold(budget.Mutex);
  error = 0;
  // No value means no limit, which differs from a value of 0, where the next write fails at once.
  if (!budget.Left) return count;
  if (*budget.Left == 0) {
    error = budget.Error;
    return 0;
  }
  const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(*budget.Left, count));
  *budget.Left -= allowed;
  return allowed;
}

}  // namespace

namespace test {

void FailWritesAfter(std::optional<std::uint64_t> bytes, int error) {
  WriteBudget& budget = TheWriteBudget();
  std::lock_guard hold(budget.Mutex);
  // Both fields change under one lock, so a writer cannot see a new limit with an old error.
  budget.Left = bytes;
  budget.Error = error;
}

}  // namespace test

namespace ui {

int FileErrorCause(int error) {
  switch (error) {
    case ENOENT:
      return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBADF:
      return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
      return CFileException::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return CFileException::diskFull;
    case EWOULDBLOCK:
      return CFileException::sharingViolation;
    case EIO:
      return CFileException::hardIO;
    default:
      return CFileException::genericException;
  }
}

int WriteAllBytes(int fd, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    int error = 0;
    const std::size_t allowed = Allowed(count - done, error);
    // With a count of 10 and a budget of 4, the first pass offers 4 bytes; once they are written,
    // the next pass gets 0 and returns the budget's error.
    if (allowed == 0) return error;
    const ssize_t n = ::write(fd, bytes + done, allowed);
    // A signal that interrupts the call before any byte was written is no failure, so the same
    // range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace ui
}  // namespace platform
