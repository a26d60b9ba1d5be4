// CFile over POSIX descriptors, and the texts of CFileException.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <optional>

#include "button_captions.h"
#include "file_writes.h"
#include "platform/cfile.h"
#include "platform/paths.h"
#include "platform/thread_language.h"

namespace {

// Fills the caller's error object for Open; a null pointer means the caller wants only the BOOL.
void Fill(CFileException* error, int cause, int osError, LPCTSTR name) {
  if (!error) return;
  error->m_cause = cause;
  error->m_lOsError = osError;
  error->m_strFileName = name ? name : L"";
}

}  // namespace

// Picks the sentence by m_cause and the language by the thread's UI language, then puts the file
// name into it. Causes that the table does not list keep the general sentence set before the
// search.
BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxCount, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxCount == 0) return FALSE;
  struct Text {
    int Cause;
    const wchar_t* English;
    const wchar_t* Chinese;
  };
  static const Text texts[] = {
      {fileNotFound, L"%ls was not found.", L"找不到 %ls。"},
      {badPath, L"%ls contains an incorrect path.", L"%ls 包含不正确的路径。"},
      {tooManyOpenFiles, L"%ls could not be opened because too many files are open.",
       L"打开的文件过多，无法打开 %ls。"},
      {accessDenied, L"Access to %ls was denied.", L"拒绝访问 %ls。"},
      {invalidFile, L"%ls is not an open file.", L"%ls 不是已打开的文件。"},
      {sharingViolation, L"%ls is in use by another program.", L"%ls 正被另一个程序使用。"},
      {lockViolation, L"%ls is locked.", L"%ls 已被锁定。"},
      {diskFull, L"The disk is full while writing %ls.", L"写入 %ls 时磁盘已满。"},
      {endOfFile, L"An attempt was made to access %ls past its end.", L"试图越过 %ls 的结尾进行访问。"},
      {badSeek, L"An error occurred while seeking in %ls.", L"在 %ls 中定位时出错。"},
      {hardIO, L"A hardware error occurred while accessing %ls.", L"访问 %ls 时发生硬件错误。"},
  };
  const wchar_t* english = L"An unexpected error occurred while accessing %ls.";
  const wchar_t* chinese = L"访问 %ls 时发生意外错误。";
  for (const Text& t : texts) {
    if (t.Cause == m_cause) {
      english = t.English;
      chinese = t.Chinese;
    }
  }
  bool zh = platform::ui::IsChinese(GetThreadUILanguage());
  std::wstring name = m_strFileName.IsEmpty() ? (zh ? L"文件" : L"the file") : m_strFileName.Str();
  int written = std::swprintf(buffer, maxCount, zh ? chinese : english, name.c_str());
  // swprintf returns a negative number when the text does not fit; the caller still gets TRUE and
  // a terminated buffer.
  if (written < 0) buffer[maxCount - 1] = L'\0';
  return TRUE;
}

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  // The local error is copied to the heap because the exception is thrown by pointer. The
  // destructor does not run when a constructor throws, but a failed Open leaves no descriptor
  // behind.
  if (!Open(fileName, openFlags, &error)) throw new CFileException(error);
}

CFile::~CFile() {
  // Abort instead of Close, since Close throws when the file is not open or closing fails.
  Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // A file that was open is closed first, so the object is left closed when the new name cannot be
  // opened.
  Abort();
  if (!fileName || !*fileName) {
    Fill(error, CFileException::badPath, ENOENT, fileName);
    return FALSE;
  }
  bool create = openFlags & modeCreate;
  std::optional<std::filesystem::path> path =
      platform::ResolvePath(fileName, create ? platform::PathUse::kCreate : platform::PathUse::kExisting);
  if (!path) {
    Fill(error, CFileException::badPath, ENOENT, fileName);
    return FALSE;
  }
  int flags = O_CLOEXEC;
  // The two lowest bits hold the access mode; a value other than write or read-write opens for
  // reading.
  switch (openFlags & 0x3) {
    case modeWrite:
      flags |= O_WRONLY;
      break;
    case modeReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  // modeCreate empties an existing file unless modeNoTruncate is given with it.
  if (create) flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);
  int fd = ::open(path->c_str(), flags, 0644);
  if (fd < 0) {
    // errno is saved first, because later calls may overwrite it.
    int e = errno;
    Fill(error, platform::ui::FileErrorCause(e), e, fileName);
    return FALSE;
  }
  struct stat info {};
  // POSIX lets a directory be opened for reading, so it has to be turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    Fill(error, CFileException::accessDenied, EISDIR, fileName);
    return FALSE;
  }
  UINT share = openFlags & 0x70;
  // The sharing modes become flock locks, which bind only programs that also use flock. Two files
  // opened with shareDenyWrite can coexist, as both take a shared lock, while shareExclusive
  // conflicts with either kind. LOCK_NB makes a conflict fail at once as sharingViolation instead
  // of waiting.
  if (share == shareExclusive || share == shareDenyWrite || share == shareDenyRead) {
    int lock = (share == shareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd, lock) != 0) {
      int e = errno;
      ::close(fd);
      Fill(error, CFileException::sharingViolation, e, fileName);
      return FALSE;
    }
  }
  // Set only after all checks have passed, so Fd >= 0 means an open file to the other methods.
  Fd = fd;
  // Keeps the caller's spelling, not the resolved path; exceptions and GetFileName use it.
  Path = fileName;
  return TRUE;
}

void CFile::Throw(int cause, int osError) const {
  throw new CFileException(cause, osError, Path);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  if (count == 0) return 0;
  if (!buffer) Throw(CFileException::genericException, EINVAL);
  auto* bytes = static_cast<char*>(buffer);
  UINT done = 0;
  // Loops because read may deliver less than asked or be interrupted by a signal. A result below
  // count therefore means the end of the file was reached.
  while (done < count) {
    ssize_t n = ::read(Fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Fd was checked above, so EBADF here means a file not opened for reading.
    if (n < 0) Throw(errno == EBADF ? CFileException::accessDenied : CFileException::hardIO, errno);
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  if (count == 0) return;
  if (!buffer) Throw(CFileException::genericException, EINVAL);
  const int e = platform::ui::WriteAllBytes(Fd, buffer, count);
  if (e == 0) return;
  // EBADF means the file was not opened for writing. Of the other errors only a full disk keeps
  // its own cause, and the rest become hardIO.
  Throw(e == EBADF                                                    ? CFileException::accessDenied
        : platform::ui::FileErrorCause(e) == CFileException::diskFull ? CFileException::diskFull
                                                                      : CFileException::hardIO,
        e);
}

ULONGLONG CFile::GetLength() const {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  struct stat info {};
  if (::fstat(Fd, &info) != 0) Throw(CFileException::genericException, errno);
  return static_cast<ULONGLONG>(info.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  off_t at = ::lseek(Fd, 0, SEEK_CUR);
  if (at < 0) Throw(CFileException::badSeek, errno);
  return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  // An origin other than current or end counts from the start of the file.
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  off_t at = ::lseek(Fd, static_cast<off_t>(offset), whence);
  if (at < 0) Throw(CFileException::badSeek, errno);
  return static_cast<ULONGLONG>(at);
}

void CFile::Flush() {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  // fsync gives EINVAL for things that cannot be synchronized, such as a pipe, and that is not
  // reported as a failure.
  if (::fsync(Fd) != 0 && errno != EINVAL) Throw(CFileException::hardIO, errno);
}

void CFile::Close() {
  if (Fd < 0) Throw(CFileException::invalidFile, EBADF);
  int fd = Fd;
  // Cleared before the call, so that after a throw the object counts as closed and the destructor
  // does not close the same number again.
  Fd = -1;
  if (::close(fd) != 0 && errno != EINTR)
    Throw(platform::ui::FileErrorCause(errno) == CFileException::diskFull ? CFileException::diskFull
                                                                          : CFileException::hardIO,
          errno);
}

void CFile::Abort() {
  if (Fd >= 0) ::close(Fd);
  Fd = -1;
}

CString CFile::GetFileName() const {
  // The later of the two separators wins: for dir\sub/a.txt they are at 3 and 7, so the name
  // starts at 8. With neither, both searches give -1 and the whole path is returned.
  int slash = std::max(Path.ReverseFind(L'\\'), Path.ReverseFind(L'/'));
  return Path.Mid(slash + 1);
}
