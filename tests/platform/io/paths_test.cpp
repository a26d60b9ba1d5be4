/*
 * Checks how Windows file names are turned into paths of the host. The fixture maps drive C to a
 * folder below a temporary root and leaves D without one, and its tests compare resolved names and
 * PathFileExistsW with that folder. The mapping is process-wide, so it is put back after each
 * test.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("veltra-paths-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    // The folder is mapped but not created, which the test of creation on demand relies on.
    platform::SetDriveFolder(L'C', Root / "c");
    platform::SetDriveFolder(L'D', std::nullopt);
  }
  void TearDown() override {
    fs::remove_all(Root);
    platform::RestoreDefaultDriveFolders();
  }
  fs::path Root;
};

}  // namespace

TEST_F(Paths, NamesOnDriveCResolveIntoItsFolder) {
  struct Case {
    const wchar_t* Name;
    const char* Expected;  // below the C: folder
  };
  // Both kinds of slash separate, and the drive letter may have either case. A .. at the root
  // stays there, so C:\..\..\etc\passwd ends up inside the folder as etc/passwd.
  const Case cases[] = {
      {L"C:\\DspLanguage.ini", "DspLanguage.ini"},
      {L"c:\\Presets\\mode1.txt", "Presets/mode1.txt"},
      {L"C:/mixed\\slashes/x.img", "mixed/slashes/x.img"},
      {L"C:\\..\\..\\etc\\passwd", "etc/passwd"},
      {L"C:\\a\\.\\b\\..\\c", "a/c"},
      {L"C:\\预设\\名称.txt", "预设/名称.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    std::optional<fs::path> resolved = platform::ResolvePath(c.Name);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, Root / "c" / c.Expected);
  }
}

TEST_F(Paths, OtherNamesKeepTheirPlace) {
  EXPECT_EQ(platform::ResolvePath(L"DspLanguage.ini"), fs::path("DspLanguage.ini"));
  EXPECT_EQ(platform::ResolvePath(L"sub\\file.txt"), fs::path("sub/file.txt"));
  EXPECT_EQ(platform::ResolvePath(L"/tmp/x.txt"), fs::path("/tmp/x.txt"));
  EXPECT_EQ(platform::ResolvePath(L""), std::nullopt);
  EXPECT_EQ(platform::ResolvePath(nullptr), std::nullopt);
}

TEST_F(Paths, DriveDNeverExists) {
  EXPECT_EQ(platform::ResolvePath(L"D:\\DspLanguage.ini"), std::nullopt);
  EXPECT_FALSE(PathFileExistsW(L"D:\\"));
  EXPECT_FALSE(PathFileExistsW(L"D:\\DspLanguage.ini"));
}

TEST_F(Paths, DriveCRootExistsAndIsCreatedOnDemand) {
  // The order matters: asking for a file must not create the folder, while asking for the root
  // does.
  EXPECT_FALSE(fs::exists(Root / "c"));
  EXPECT_FALSE(PathFileExistsW(L"C:\\DspLanguage.ini"));
  EXPECT_FALSE(fs::exists(Root / "c"));
  EXPECT_TRUE(PathFileExistsW(L"C:\\"));
  EXPECT_TRUE(fs::is_directory(Root / "c"));
  ASSERT_TRUE(platform::ResolvePath(L"C:\\x", platform::PathUse::kCreate));
}

TEST_F(Paths, ExistingFileIsSeen) {
  fs::create_directories(Root / "c");
  std::ofstream(Root / "c" / "DspLanguage.ini") << "\x04\x08";
  EXPECT_TRUE(PathFileExistsW(L"C:\\DspLanguage.ini"));
  // Whether the other spelling exists depends on the host's file system, so the two answers are
  // compared with each other.
  EXPECT_TRUE(PathFileExistsW(L"c:\\dsplanguage.ini") == fs::exists(Root / "c" / "dsplanguage.ini"));
}

TEST(DefaultDrives, CIsTheUsersConfigurationFolderAndDHasNone) {
  std::optional<fs::path> c = platform::DriveFolder(L'C');
  ASSERT_TRUE(c);
  EXPECT_EQ(c->filename(), PROGRAM_FOLDER_NAME);
  EXPECT_EQ(platform::DriveFolder(L'D'), std::nullopt);
  EXPECT_EQ(platform::DriveFolder(L'E'), std::nullopt);
}
