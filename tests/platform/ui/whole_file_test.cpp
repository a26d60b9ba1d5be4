// platform::WriteWholeFile: a file takes its new bytes whole or keeps its old ones, on a disk that
// fills up (the layer's write fault, and a real small file system where one can be mounted), with
// no file left beside it.
#include "platform/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/paths.h"
#include "platform/thread_language.h"
#include "test_support/file_write_faults.h"

namespace whole_file_test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().native());
  return names;
}

// A preset file's worth of distinct bytes.
std::string Content(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 31);
  return bytes;
}

// The cause and the message of what the write threw; cause -1 when it threw nothing.
struct Failure {
  int Cause = -1;
  std::wstring Message;
  CString FileName;
};

Failure Write(LPCTSTR name, const std::string& bytes) {
  Failure failure;
  try {
    platform::WriteWholeFile(name, bytes);
  } catch (CFileException* error) {
    failure.Cause = error->m_cause;
    failure.FileName = error->m_strFileName;
    wchar_t text[512] = {};
    error->GetErrorMessage(text, 512);
    failure.Message = text;
    error->Delete();
  }
  return failure;
}

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("whole_file_test_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    platform::SetDriveFolder(L'C', Dir);
    SetThreadUILanguage(1033);
  }
  void TearDown() override {
    platform::test::FailWritesAfter(std::nullopt);
    platform::RestoreDefaultDriveFolders();
    SetThreadUILanguage(0);
    fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(Dir);
  }
  fs::path Dir;
};

TEST_F(WholeFileTest, ANewFileHoldsExactlyTheBytesAndNothingElseIsLeft) {
  const std::string bytes = Content(17196, 1) + std::string("\0\r\n\xff", 4);
  EXPECT_EQ(Write(L"C:\\preset.txt", bytes).Cause, -1);
  EXPECT_EQ(FileBytes(Dir / "preset.txt"), bytes);
  EXPECT_EQ(Names(Dir), std::set<std::string>{"preset.txt"});
  const std::wstring longName = std::wstring(250, L'n') + L".txt";
  EXPECT_EQ(Write((L"C:\\" + longName).c_str(), "long").Cause, -1) << "the longest name a file may have";
  EXPECT_EQ(FileBytes(Dir / std::string(longName.begin(), longName.end())), "long");
  fs::remove(Dir / std::string(longName.begin(), longName.end()));
  EXPECT_EQ(Write(L"C:\\empty.txt", "").Cause, -1);
  EXPECT_TRUE(fs::exists(Dir / "empty.txt"));
  EXPECT_EQ(fs::file_size(Dir / "empty.txt"), 0u);
}

TEST_F(WholeFileTest, AnExistingFileIsReplacedWholeAndKeepsItsPermissions) {
  PutFile(Dir / "UserEq.txt", Content(5000, 7));
  fs::permissions(Dir / "UserEq.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Write(L"C:\\UserEq.txt", "short").Cause, -1);
  EXPECT_EQ(FileBytes(Dir / "UserEq.txt"), "short");
  EXPECT_EQ(fs::status(Dir / "UserEq.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(Dir), std::set<std::string>{"UserEq.txt"});
}

TEST_F(WholeFileTest, ALinkIsFollowedToTheFileItNames) {
  fs::create_directories(Dir / "real");
  PutFile(Dir / "real" / "preset.txt", "old");
  fs::create_symlink("real/preset.txt", Dir / "link.txt");
  EXPECT_EQ(Write(L"C:\\link.txt", "new").Cause, -1);
  EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
  EXPECT_EQ(FileBytes(Dir / "real" / "preset.txt"), "new");
  EXPECT_EQ(Names(Dir / "real"), std::set<std::string>{"preset.txt"});
}

// A disk that fills after n bytes of the new content: the old file stays byte for byte, a new
// name gets no file, no temporary file stays, and the message names the full disk and the file.
TEST_F(WholeFileTest, AFullDiskLeavesTheFileAsItWas) {
  const std::string old = Content(17196, 3);
  const std::string replacement = Content(17196, 5);
  const std::uint64_t limits[] = {0, 1, 16384, replacement.size() - 1};
  for (std::uint64_t limit : limits) {
    SCOPED_TRACE(limit);
    PutFile(Dir / "preset.txt", old);
    platform::test::FailWritesAfter(limit);
    const Failure over = Write(L"C:\\preset.txt", replacement);
    const Failure fresh = Write(L"C:\\new.txt", replacement);
    platform::test::FailWritesAfter(std::nullopt);
    EXPECT_EQ(over.Cause, CFileException::diskFull);
    EXPECT_EQ(over.FileName, L"C:\\preset.txt");
    EXPECT_EQ(over.Message, L"The disk is full while writing C:\\preset.txt.");
    EXPECT_EQ(fresh.Cause, CFileException::diskFull);
    EXPECT_EQ(FileBytes(Dir / "preset.txt"), old);
    EXPECT_EQ(Names(Dir), std::set<std::string>{"preset.txt"});
  }
}

TEST_F(WholeFileTest, RefusalsByCauseLeaveEverythingAsItWas) {
  fs::create_directories(Dir / "folder");
  fs::create_directories(Dir / "locked");
  PutFile(Dir / "readonly.txt", "kept");
  fs::permissions(Dir / "readonly.txt", fs::perms::owner_read);
  PutFile(Dir / "locked" / "preset.txt", "kept too");
  fs::permissions(Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool privileged = ::geteuid() == 0;
  struct Case {
    const char* Name;
    const wchar_t* Path;
    int Cause;
    bool NeedsPermissions;
  } cases[] = {
      {"a folder", L"C:\\folder", CFileException::accessDenied, false},
      {"a missing folder", L"C:\\nowhere\\x.txt", CFileException::fileNotFound, false},
      {"a drive without a folder", L"D:\\x.txt", CFileException::badPath, false},
      {"an empty name", L"", CFileException::badPath, false},
      {"a read-only file", L"C:\\readonly.txt", CFileException::accessDenied, true},
      {"a folder that may not be written", L"C:\\locked\\preset.txt", CFileException::accessDenied, true},
  };
  for (const Case& c : cases) {
    if (c.NeedsPermissions && privileged) continue;
    EXPECT_EQ(Write(c.Path, "new").Cause, c.Cause) << c.Name;
  }
  fs::permissions(Dir / "locked", fs::perms::owner_all);
  EXPECT_EQ(FileBytes(Dir / "readonly.txt"), "kept");
  EXPECT_EQ(FileBytes(Dir / "locked" / "preset.txt"), "kept too");
  EXPECT_EQ(Names(Dir), (std::set<std::string>{"folder", "locked", "readonly.txt"}));
  EXPECT_EQ(Names(Dir / "locked"), std::set<std::string>{"preset.txt"});
  EXPECT_TRUE(fs::is_empty(Dir / "folder"));
}

// A real full file system: a small tmpfs that the test's CTest entry mounts in a user and mount
// namespace of its own and names in VELTRA_FULL_DISK. Elsewhere the test has nothing to stand on.
TEST(WholeFileOnAFullDisk, ASaveOverAGoodFileFailsAndLeavesItByteForByte) {
  const char* mount = std::getenv("VELTRA_FULL_DISK");
  if (mount == nullptr) GTEST_SKIP() << "no small file system mounted for the test";
  const fs::path disk(mount);
  platform::SetDriveFolder(L'C', disk);
  SetThreadUILanguage(1033);
  const std::string old = Content(17196, 9);
  PutFile(disk / "preset.txt", old);
  // Fill what is left of the disk.
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  const Failure failure = Write(L"C:\\preset.txt", Content(17196, 11));
  platform::RestoreDefaultDriveFolders();
  SetThreadUILanguage(0);
  EXPECT_EQ(failure.Cause, CFileException::diskFull);
  EXPECT_EQ(failure.Message, L"The disk is full while writing C:\\preset.txt.");
  EXPECT_EQ(FileBytes(disk / "preset.txt"), old);
  EXPECT_EQ(Names(disk), (std::set<std::string>{"filler", "preset.txt"}));
}

}  // namespace
}  // namespace whole_file_test
