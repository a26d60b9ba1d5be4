/*
 * Exercises Win32-style file calls against a real temporary directory mapped as drive C:. The
 * fixture sets the mapping before each test and undoes it afterwards, so a result can be checked
 * from both sides: through handles, and through the standard library on the host path. The tests
 * map no folder for D:, and the failure cases for an unmapped drive depend on that. A refused call
 * is judged by its return value and then by GetLastError, in that order.
 */
#include "platform/fileio.h"
#include "platform/paths.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class PlainFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time out of each other's directories.
    Root = fs::temp_directory_path() / ("veltra-files-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    // Only the mapping is set here. A test that puts files in place through the standard library
    // first makes the "c" folder itself, because std::ofstream does not create directories.
    platform::SetDriveFolder(L'C', Root / "c");
  }
  void TearDown() override {
    fs::remove_all(Root);
    // The mapping belongs to the platform layer, not to the fixture, so it would otherwise carry
    // over into later tests.
    platform::RestoreDefaultDriveFolders();
  }
  std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string rather than an error, since iterators on
    // a failed stream start at the end.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Root;
};

// Opens without sharing and without FILE_FLAG_OVERLAPPED, so reads and writes on the handle follow
// its own file position.
HANDLE Create(const wchar_t* name, DWORD access, DWORD disposition) {
  return CreateFileW(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST_F(PlainFiles, TheLanguageFileIsWrittenIntoTheMappedFolderAndReadBack) {
  HANDLE file = Create(L"C:\\DspLanguage.ini", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const BYTE chinese[2] = {0x04, 0x08};
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, chinese, 2, &written, nullptr));
  EXPECT_EQ(written, 2u);
  CloseHandle(file);
  EXPECT_EQ(Contents(Root / "c" / "DspLanguage.ini"), std::string("\x04\x08", 2));

  file = Create(L"C:\\DspLanguage.ini", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  BYTE read[4] = {};
  DWORD got = 0;
  // Asking for 4 bytes when 2 are left succeeds with a short count. The next read, at the end,
  // also succeeds and reports 0 bytes.
  ASSERT_TRUE(ReadFile(file, read, sizeof(read), &got, nullptr));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(read[0], 0x04);
  EXPECT_EQ(read[1], 0x08);
  ASSERT_TRUE(ReadFile(file, read, sizeof(read), &got, nullptr));
  EXPECT_EQ(got, 0u);  // the end of the file
  CloseHandle(file);

  EXPECT_TRUE(DeleteFileW(L"C:\\DspLanguage.ini"));
  EXPECT_FALSE(PathFileExistsW(L"C:\\DspLanguage.ini"));
}

TEST_F(PlainFiles, CreateAlwaysEmptiesAnExistingFile) {
  fs::create_directories(Root / "c");
  std::ofstream(Root / "c" / "DspLanguage.ini") << "longer old content";
  HANDLE file = Create(L"C:\\DspLanguage.ini", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(WriteFile(file, "\x09\x04", 2, nullptr, nullptr));
  CloseHandle(file);
  // The old text is 18 bytes long, so an open that merely overwrote the start would leave 16 stale
  // bytes and fail this exact comparison.
  EXPECT_EQ(Contents(Root / "c" / "DspLanguage.ini"), std::string("\x09\x04", 2));
}

TEST_F(PlainFiles, OverlappedHandlesUseTheOffset) {
  HANDLE file = CreateFileW(L"C:\\image.img", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  OVERLAPPED at{};
  at.hEvent = event;
  // Writing 4 bytes at offset 4 of a new file makes it 8 bytes long, with a gap in bytes 0 to 3.
  at.Offset = 4;
  ASSERT_TRUE(WriteFile(file, "abcd", 4, nullptr, &at));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  at.Offset = 0;
  char buffer[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 8, &got, &at));
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(std::string(buffer + 4, 4), "abcd");
  at.Offset = 8;
  // At offset 8, the exact end, an overlapped read fails with ERROR_HANDLE_EOF, unlike the
  // synchronous read that succeeds with 0 bytes.
  EXPECT_FALSE(ReadFile(file, buffer, 8, &got, &at));
  EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
  CloseHandle(file);
  CloseHandle(event);
}

TEST_F(PlainFiles, FailuresGiveTheirErrors) {
  fs::create_directories(Root / "c" / "folder");
  std::ofstream(Root / "c" / "present.txt") << "x";
  struct Case {
    const char* What;
    std::function<BOOL()> Call;
    DWORD Error;
  };
  auto opens = [](const wchar_t* name, DWORD access, DWORD disposition) {
    // Captures by value because the outer parameters are gone when the case runs; the names are
    // literals, so the copied pointers stay valid.
    return [=] {
      HANDLE file = Create(name, access, disposition);
      if (file == INVALID_HANDLE_VALUE) return FALSE;
      CloseHandle(file);
      return TRUE;
    };
  };
  // An absent last component gives ERROR_FILE_NOT_FOUND, while an absent parent folder, an
  // unmapped drive or an empty name gives ERROR_PATH_NOT_FOUND.
  const Case cases[] = {
      {"missing file", opens(L"C:\\absent.ini", GENERIC_READ, OPEN_EXISTING), ERROR_FILE_NOT_FOUND},
      {"missing folder", opens(L"C:\\absent\\x.ini", GENERIC_READ, OPEN_EXISTING), ERROR_PATH_NOT_FOUND},
      {"drive without a folder", opens(L"D:\\DspLanguage.ini", GENERIC_WRITE, CREATE_ALWAYS),
       ERROR_PATH_NOT_FOUND},
      {"existing file, create new", opens(L"C:\\present.txt", GENERIC_WRITE, CREATE_NEW), ERROR_FILE_EXISTS},
      {"a folder", opens(L"C:\\folder", GENERIC_READ, OPEN_EXISTING), ERROR_ACCESS_DENIED},
      {"bad disposition", opens(L"C:\\present.txt", GENERIC_READ, 99), ERROR_INVALID_PARAMETER},
      {"empty name", opens(L"", GENERIC_READ, OPEN_EXISTING), ERROR_PATH_NOT_FOUND},
      {"delete missing", [] { return DeleteFileW(L"C:\\absent.ini"); }, ERROR_FILE_NOT_FOUND},
      {"delete on D:", [] { return DeleteFileW(L"D:\\DspLanguage.ini"); }, ERROR_PATH_NOT_FOUND},
      {"delete a folder", [] { return DeleteFileW(L"C:\\folder"); }, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(c.Call());
    EXPECT_EQ(GetLastError(), c.Error);
  }
}

TEST_F(PlainFiles, AccessIsChecked) {
  // This also creates the file that the second half opens with OPEN_EXISTING.
  HANDLE file = Create(L"C:\\x.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char buffer[2];
  EXPECT_FALSE(ReadFile(file, buffer, 2, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(file);
  file = Create(L"C:\\x.bin", GENERIC_READ, OPEN_EXISTING);
  EXPECT_FALSE(WriteFile(file, "ab", 2, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(file);
}
