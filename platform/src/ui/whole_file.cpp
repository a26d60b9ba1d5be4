#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "file_writes.h"
#include "platform/paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one name.
constexpr int kMaxLinkDepth = 40;
// Bytes of the target's name that the temporary's name takes: with its own end it stays within
// the 255 bytes a name may have.
constexpr std::size_t kNameBytesKept = 200;

std::atomic<unsigned> TemporaryCounter{0};

[[noreturn]] void Fail(int error, LPCTSTR fileName) {
  throw new CFileException(ui::FileErrorCause(error), error, fileName);
}

// Creates a new file beside target, hidden, readable and writable as a new file of the program
// is (0666 less the umask); its descriptor, or -1 with errno.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = target.filename().native().substr(0, kNameBytesKept);
    temporary = target.parent_path() / ("." + name + "." + std::to_string(::getpid()) + "." +
                                        std::to_string(TemporaryCounter++) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The errno of the first failure of writing, flushing and closing; the descriptor is closed.
int WriteFlushClose(int fd, std::string_view bytes, const std::optional<mode_t>& mode) {
  int error = ui::WriteAllBytes(fd, bytes.data(), bytes.size());
  if (error == 0 && mode && ::fchmod(fd, *mode) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

// Flushes the folder's entry of the renamed file; a folder that cannot be flushed is left so.
void FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteWholeFile(LPCTSTR fileName, std::string_view bytes) {
  if (fileName == nullptr || fileName[0] == L'\0')
    throw new CFileException(CFileException::badPath, ENOENT, fileName);
  std::optional<fs::path> resolved = ResolvePath(fileName, PathUse::kCreate);
  if (!resolved) throw new CFileException(CFileException::badPath, ENOENT, fileName);
  fs::path target = *resolved;
  // The file a link (or a chain of links) names takes the bytes; the links stay.
  std::error_code ignored;
  for (int depth = 0; depth < kMaxLinkDepth && fs::is_symlink(target, ignored); ++depth) {
    const fs::path linked = fs::read_symlink(target, ignored);
    if (linked.empty()) break;
    target = linked.is_absolute() ? linked : target.parent_path() / linked;
  }

  std::optional<mode_t> mode;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) Fail(EISDIR, fileName);
    if (::access(target.c_str(), W_OK) != 0) Fail(errno, fileName);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    Fail(errno, fileName);
  }

  fs::path temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) Fail(errno, fileName);
  int error = WriteFlushClose(fd, bytes, mode);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    Fail(error, fileName);
  }
  FlushFolder(target.parent_path());
}

}  // namespace platform
