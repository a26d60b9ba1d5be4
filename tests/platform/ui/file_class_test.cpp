// CFile: opening by mode, byte-exact reading and writing, exclusive opens, the errors and
// the framework's error box.
#include "platform/cfile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/thread_language.h"
#include "test_support/ui_test_replies.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

// Gives each test a real temporary folder that stands in for drive C, so paths in the program's
// Windows form end in files the test can check directly.
class FileClassTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder. The
    // removal that follows clears what an earlier process with the same id may have left.
    Dir = fs::temp_directory_path() / ("ui_file_test_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    platform::SetDriveFolder(L'C', Dir);
    // Drive D is deliberately left without a folder. The open failures below rely on it for their
    // badPath case.
    platform::SetDriveFolder(L'D', std::nullopt);
  }
  void TearDown() override {
    // The reply, the drive folders and the language live outside the fixture, so they are put back
    // here. The reply in particular may refer to local variables of the test that has just ended.
    platform::test::SetMessageBoxReply({});
    platform::RestoreDefaultDriveFolders();
    SetThreadUILanguage(0);
    fs::remove_all(Dir);
    UiTest::TearDown();
  }
  std::string Bytes(const fs::path& p) {
    // Reads through the standard library and in binary, so what CFile wrote is checked without
    // relying on CFile's own reading.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Dir;
};

TEST_F(FileClassTest, WritesAndReadsBackByteExact) {
  // The length is given because the data contains a zero byte, at which a plain string literal
  // would end. The 20 bytes also include a CR LF pair, a lone LF, 0xFF and 0x1A, which text-mode
  // handling could alter.
  const std::string data("line1\r\nline2\n\0\xff\x1a end", 20);
  {
    CFile file(L"C:\\preset.txt", CFile::modeCreate | CFile::modeWrite);
    file.Write(data.data(), static_cast<UINT>(data.size()));
    file.Close();
  }
  EXPECT_EQ(Bytes(Dir / "preset.txt"), data);
  CFile file(L"C:\\preset.txt", CFile::modeRead);
  EXPECT_EQ(file.GetLength(), data.size());
  // The buffer is 8 bytes larger than the file, so Read must stop at the end of the file and
  // return 20, not the 28 asked for.
  std::string back(data.size() + 8, 'x');
  EXPECT_EQ(file.Read(back.data(), static_cast<UINT>(back.size())), data.size());
  back.resize(data.size());
  EXPECT_EQ(back, data);
  EXPECT_EQ(file.GetFileName(), L"preset.txt");
}

TEST_F(FileClassTest, CreateEmptiesAnExistingFile) {
  // The old content is longer than the new, so any part of it that survived the create would show
  // after "new".
  std::ofstream(Dir / "old.c", std::ios::binary) << "a much longer old content";
  CFile file(L"C:\\old.c", CFile::modeCreate | CFile::modeWrite);
  file.Write("new", 3);
  file.Close();
  EXPECT_EQ(Bytes(Dir / "old.c"), "new");
}

TEST_F(FileClassTest, OpenFailuresByCause) {
  fs::create_directories(Dir / "folder");
  // Each cause is checked both ways: Open returns FALSE and fills in the error, while the
  // constructor throws. Creating a file in a missing folder counts as fileNotFound; badPath is for
  // a drive without a folder and for an empty name.
  struct Case {
    const char* Name;
    const wchar_t* Path;
    UINT Flags;
    int Cause;
  } cases[] = {
      {"missing file", L"C:\\missing.img", CFile::modeRead, CFileException::fileNotFound},
      {"drive without a folder", L"D:\\DspLanguage.ini", CFile::modeCreate | CFile::modeWrite,
       CFileException::badPath},
      {"a folder", L"C:\\folder", CFile::modeRead, CFileException::accessDenied},
      {"missing folder", L"C:\\nowhere\\x.txt", CFile::modeCreate | CFile::modeWrite,
       CFileException::fileNotFound},
      {"empty name", L"", CFile::modeRead, CFileException::badPath},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.Path, c.Flags, &error)) << c.Name;
    EXPECT_EQ(error.m_cause, c.Cause) << c.Name;
    EXPECT_FALSE(file.IsOpen()) << c.Name;
    try {
      CFile thrower(c.Path, c.Flags);
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_cause, c.Cause) << c.Name;
      EXPECT_EQ(e->m_strFileName, c.Path) << c.Name;
      // The exception is thrown as a pointer, so the code that catches it has to release it with
      // Delete.
      e->Delete();
    }
  }
}

TEST_F(FileClassTest, AnExclusiveOpenKeepsOthersOut) {
  CFile first;
  ASSERT_TRUE(
      first.Open(L"C:\\DspLanguage.ini", CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
  CFile second;
  CFileException error;
  EXPECT_FALSE(second.Open(L"C:\\DspLanguage.ini",
                           CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  // Closing gives up the exclusive hold, after which the same open by the second object must
  // succeed.
  first.Close();
  EXPECT_TRUE(
      second.Open(L"C:\\DspLanguage.ini", CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
}

TEST_F(FileClassTest, OperationsOnAClosedOrWrongModeFileThrow) {
  CFile file;
  // Runs one operation and returns the cause of the exception it throws, or -1 if it throws none.
  // The cause is copied out before Delete, since the exception may not be read afterwards.
  auto cause = [](auto op) {
    try {
      op();
    } catch (CFileException* e) {
      int c = e->m_cause;
      e->Delete();
      return c;
    }
    return -1;
  };
  char byte = 0;
  EXPECT_EQ(cause([&] { file.Read(&byte, 1); }), CFileException::invalidFile);
  EXPECT_EQ(cause([&] { file.GetLength(); }), CFileException::invalidFile);
  EXPECT_EQ(cause([&] { file.Close(); }), CFileException::invalidFile);
  ASSERT_TRUE(file.Open(L"C:\\w.bin", CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(cause([&] { file.Read(&byte, 1); }), CFileException::accessDenied);
  // The file is open for writing here, so the failure comes from the null buffer with a count of 4
  // and not from the mode.
  EXPECT_EQ(cause([&] { file.Write(nullptr, 4); }), CFileException::genericException);
}

TEST_F(FileClassTest, AFailureLeavingAHandlerShowsTheErrorBoxInTheUiLanguage) {
  struct Case {
    LANGID Language;
    const wchar_t* Want;
  } cases[] = {{1033, L"C:\\missing.txt was not found."}, {2052, L"找不到 C:\\missing.txt。"}};
  for (const Case& c : cases) {
    SetThreadUILanguage(c.Language);
    std::vector<platform::test::MessageBoxRequest> boxes;
    platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& r) -> std::optional<int> {
      boxes.push_back(r);
      return IDOK;
    });
    bool pastTheRead = false;
    // Lets the exception leave a message handler uncaught. The framework around the window
    // procedure has to catch it and show the box, so the sender below simply gets 0 back.
    HostHook() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
      if (message != WM_USER + 108) return false;
      CFile file(L"C:\\missing.txt", CFile::modeRead);
      // Stays false if the constructor throws, which proves that the rest of the handler was
      // skipped and not resumed after the box.
      pastTheRead = true;
      return true;
    };
    EXPECT_EQ(SendMessageW(Host, WM_USER + 108, 2, 0), 0);
    EXPECT_FALSE(pastTheRead) << "the action ends at the failure";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.Want);
    EXPECT_EQ(boxes[0].Type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(boxes[0].Type & MB_ICONMASK, MB_ICONWARNING);
  }
}

}  // namespace
}  // namespace ui_test
