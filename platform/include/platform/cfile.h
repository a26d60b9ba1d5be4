// CFile: a file of the file system, byte exact (no text translation in any mode), and
// CFileException, what its throwing operations throw.
//
// Names are Windows-style (drive folders and backslashes as platform/paths.h maps them).
// The constructor that opens and every operation but Open and Abort throw a
// `CFileException*` on failure; Open reports into an optional CFileException and returns
// FALSE. A failure that leaves a message handler uncaught shows the framework's error box
// (CException::ReportError), in English or Chinese by the thread's UI language, and ends
// that handler's message.
#pragma once

#include <cstdint>

#include "platform/cstring.h"
#include "platform/exception.h"

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

class CFileException : public CException {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  // The text of the cause with the file name, in the thread's UI language.
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxCount, UINT* helpContext = nullptr) const override;

  int m_cause;
  LONG m_lOsError;  // the system's error number (errno), -1 when none
  CString m_strFileName;
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws.
  CFile(LPCTSTR fileName, UINT openFlags);
  // Closes an open file, ignoring errors.
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeCreate creates the file or empties it (modeNoTruncate keeps its contents); without
  // it the file must exist. shareExclusive fails while another CFile holds the file open
  // with a share mode, and keeps others out meanwhile.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Bytes read (fewer at the end of the file).
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  BOOL IsOpen() const { return Fd >= 0; }
  CString GetFilePath() const { return Path; }
  CString GetFileName() const;

 private:
  [[noreturn]] void Throw(int cause, int osError) const;

  int Fd = -1;
  CString Path;
};
