// The C source export: the bytes of its three files, that they compile as C, the question
// before a file is replaced, the name files' numbers and the names kept for the device.
#include "fixed_state.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"

#include "model/images.h"
#include "model/model.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "presets/device_name.h"
#include "presets/param_source.h"
#include "presets/param_source_export.h"
#include "test_support/file_write_faults.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace presets_test {
namespace {

// The expected files; the folder comes from a build macro. On a mismatch the bytes really written
// go to PRESETS_ACTUAL_DIR for comparison.
const std::filesystem::path kGoldenDir = PRESETS_GOLDEN_DIR;

// Binary mode keeps line ends untranslated. The temporary stream closes at the end of the
// statement, so the file is complete before the next call reads it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ExportTest : public PresetsTest {
 protected:
  void SetUp() override {
    PresetsTest::SetUp();
    // The counter is a global that outlives a test, so it starts from 1 here; otherwise the
    // expected Name1.c would depend on which tests ran before.
    NameFileCounter = 1;
    // Installed after the base SetUp so that this handler is the one in force. It records each box
    // before answering it.
    platform::test::SetMessageBoxReply([this](const platform::test::MessageBoxRequest& box) {
      Boxes.push_back({std::wstring(box.Text), std::wstring(box.Caption), box.Type, box.Owner, box.Language});
      // The low four bits hold the button set, so the icon bits do not disturb the comparison: a
      // box of MB_YESNO | MB_ICONWARNING still counts as a question.
      if ((box.Type & 0xF) != MB_YESNO) return std::optional<int>(IDOK);
      // Read when the box appears, so a test can change ReplaceAnswer between two exports.
      return std::optional<int>(ReplaceAnswer);
    });
  }
  void TearDown() override {
    NameFileCounter = 1;
    PresetsTest::TearDown();
  }

  // Exports into path; the name dialog answers with choice. Returns how often it was asked.
  int Export(const std::filesystem::path& path,
             std::optional<PresetNameChoice> choice = PresetNameChoice{2, L"AB"}) {
    // The answer must be in place before the export opens its dialog. An empty path stands for
    // Cancel.
    AnswerFileDialog(path);
    int asked = 0;
    // The callback takes the place of the name dialog. Its count tells how far the export came: 0
    // means that it ended before asking for a name.
    ExportParamSource(Main, [&] {
      ++asked;
      return choice;
    });
    return asked;
  }

  // Builds the expected question from the same string resource, so the tests compare the path
  // filled in and not a fixed wording.
  static std::wstring ReplaceText(const std::filesystem::path& path) {
    CString text;
    text.Format(CString(Text(kReplaceFileString).c_str()), path.wstring().c_str());
    return std::wstring(text);
  }

  int ReplaceAnswer = IDYES;
};

TEST_F(ExportTest, WritesTheFixedStateByteForByteAsTheGoldenFiles) {
  SetFixedState();
  // The third character takes two bytes in the device's encoding, so this name also tests the
  // conversion: three characters become four bytes.
  ASSERT_EQ(Export(Folder / "UserEq.c", PresetNameChoice{2, L"AB啊"}), 1);

  ASSERT_EQ(FileDialogs.size(), 1u);
  const platform::test::FileDialogRequest& dialog = FileDialogs[0];
  EXPECT_FALSE(dialog.Open);
  EXPECT_EQ(dialog.Owner, Main.GetSafeHwnd());
  EXPECT_EQ(dialog.Title, CString(L"导出"));
  EXPECT_EQ(dialog.FileName, CString(L"UserEq"));
  EXPECT_EQ(dialog.DefaultExtension, CString(L"txt"));
  EXPECT_EQ(dialog.FilterText, CString(L"文本文件(*.c)|*.c|所有文件(*.*)|*.*||"));
  // Masked first, because the dialog may carry other flags that do not matter here.
  EXPECT_EQ(dialog.Flags & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
  // The folder held none of the files, so there was nothing to ask about.
  EXPECT_TRUE(Boxes.empty());

  for (const char* name : {"UserEq.c", "UserEq.c2", "Name1.c"}) {
    const std::string written = FileBytes(Folder / name);
    const std::string golden = FileBytes(kGoldenDir / name);
    // Saved before the checks, so a failing run leaves its output to compare with the golden file.
    if (written != golden) WriteText(std::filesystem::path(PRESETS_ACTUAL_DIR) / name, written);
    EXPECT_EQ(written.size(), golden.size()) << name;
    // Compared inside EXPECT_TRUE so that a failure prints the hint and not the whole contents of
    // both files.
    EXPECT_TRUE(written == golden) << name << ": see " << PRESETS_ACTUAL_DIR;
  }
  EXPECT_EQ(Model.CurMode.load(), 2);
  const DeviceName name = Model.ModeNames[2].Get();
  // Four name bytes and the first padding zero. The zero is added as a string of its own because a
  // literal converted to std::string ends at its first zero.
  EXPECT_EQ(std::string(name.data(), 5), "AB\xB0\xA1" + std::string(1, '\0'));
  // The counter holds the next number to use: Name1.c was written, so it is 2.
  EXPECT_EQ(NameFileCounter, 2);
  for (BYTE b : ParamImageShadow) ASSERT_EQ(b, 0) << "the upload's shadow is left alone";
}

TEST_F(ExportTest, TheFilesCompileAsCWithTheirArraysOfTheirSizes) {
  SetFixedState();
  Export(Folder / "UserEq.c");
  // The name file is UTF-16; the compiler reads it as the single-byte text it holds.
  const std::wstring name = platform::DecodeUtf16Le(FileBytes(Folder / "Name1.c"));
  // With every unit between 1 and 0x7F, the narrowing to char in the next step loses nothing.
  ASSERT_TRUE(std::all_of(name.begin(), name.end(), [](wchar_t c) { return c > 0 && c < 0x80; }));
  WriteText(Folder / "name.inc", std::string(name.begin(), name.end()));
  // Empty size macros let the compiler count the initializers.
  WriteText(Folder / "firmware.c",
            "#define EQ_USER_PARA_NUM\n"
            "#define SAVE_PARA_2_END\n"
            "#include \"UserEq.c\"\n"
            "#include \"UserEq.c2\"\n"
            "const unsigned char PresetName[] =\n"
            "#include \"name.inc\"\n"
            ";\n"
            "_Static_assert(sizeof EqUser == 2371, \"EqUser\");\n"
            "_Static_assert(sizeof EqUser2 == 242, \"EqUser2\");\n"
            "_Static_assert(sizeof PresetName == 20, \"PresetName\");\n");
  // The includes are relative, hence the cd. With -Werror a mere warning fails the test too, and
  // -c needs no main function.
  const std::string command =
      "cd '" + Folder.string() +
      "' && cc -std=c11 -pedantic -Wall -Wextra -Werror -c firmware.c -o firmware.o 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(std::filesystem::exists(Folder / "firmware.o"));
}

TEST_F(ExportTest, AsksBeforeItReplacesTheSecondArrayFile) {
  // Only the second file exists, so exactly one question is expected, and it must name the derived
  // path although the user chose UserEq.c.
  WriteText(Folder / "UserEq.c2", "kept");
  ReplaceAnswer = IDNO;
  // Zero name requests: the answer No ends the export before the name dialog.
  EXPECT_EQ(Export(Folder / "UserEq.c"), 0);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, ReplaceText(Folder / "UserEq.c2"));
  EXPECT_EQ(Boxes[0].Type, UINT{MB_YESNO | MB_ICONWARNING});
  EXPECT_EQ(Boxes[0].Owner, Main.GetSafeHwnd());
  EXPECT_FALSE(std::filesystem::exists(Folder / "UserEq.c")) << "No writes nothing";
  EXPECT_EQ(FileBytes(Folder / "UserEq.c2"), "kept");

  ReplaceAnswer = IDYES;
  Boxes.clear();
  EXPECT_EQ(Export(Folder / "UserEq.c"), 1);
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Folder / "UserEq.c"));
  // The 25 characters are the whole first line of the new content, which proves that "kept" was
  // replaced. The define is commented out, which is why the compile test defines the macro itself.
  EXPECT_EQ(FileBytes(Folder / "UserEq.c2").substr(0, 25), "//#define SAVE_PARA_2_END");
}

TEST_F(ExportTest, TheSecondArrayFileIsThePathWithTwoAppended) {
  // An extension other than .c shows that the 2 is added to the whole path as chosen.
  Export(Folder / "UserEq.txt");
  EXPECT_TRUE(std::filesystem::exists(Folder / "UserEq.txt"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "UserEq.txt2"));
}

TEST_F(ExportTest, NameFilesAreNumberedOnFromOneAndAfterTheFilesAlreadyThere) {
  // The third export returns to the first folder and still gets number 3, not 2, because the
  // counter runs on across folders.
  for (const char* path : {"a/UserEq.c", "b/UserEq.c", "a/UserEq.c"}) {
    std::filesystem::create_directories((Folder / path).parent_path());
    Export(Folder / path);
  }
  EXPECT_TRUE(std::filesystem::exists(Folder / "a/Name1.c"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "b/Name2.c"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "a/Name3.c"));

  // A folder of an earlier run: its numbers go on after the highest.
  std::filesystem::create_directories(Folder / "c");
  // Only 1, 3 and 12 count. Name.c and NameX.c carry no number and Name40.c.bak has another
  // ending. The counter stands at 4 here, so the next file is Name13.c, from the highest number in
  // the folder.
  for (const char* name : {"Name1.c", "Name3.c", "Name12.c", "Name.c", "NameX.c", "Name40.c.bak"}) {
    WriteText(Folder / "c" / name, "earlier");
  }
  Export(Folder / "c/UserEq.c");
  EXPECT_TRUE(std::filesystem::exists(Folder / "c/Name13.c"));
  for (const char* name : {"Name1.c", "Name3.c", "Name12.c"})
    EXPECT_EQ(FileBytes(Folder / "c" / name), "earlier");
  EXPECT_EQ(NameFileCounter, 14);
  for (const ShownBox& box : Boxes)
    EXPECT_EQ(box.Text.find(L"Name"), std::wstring::npos) << "no name file replaced";
}

TEST_F(ExportTest, NoNameChoiceLeavesTheArraysAndMakesNoNameFile) {
  // A slot other than the default choice's 2, so that a wrongly applied choice would show.
  Model.CurMode = 4;
  EXPECT_EQ(Export(Folder / "UserEq.c", std::nullopt), 1);
  EXPECT_TRUE(std::filesystem::exists(Folder / "UserEq.c"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "UserEq.c2"));
  EXPECT_FALSE(std::filesystem::exists(Folder / "Name1.c"));
  EXPECT_EQ(Model.CurMode.load(), 4);
  EXPECT_EQ(NameFileCounter, 1);

  // A slot outside the seven is never written.
  EXPECT_EQ(Export(Folder / "UserEq.c", PresetNameChoice{7, L"X"}), 1);
  EXPECT_FALSE(std::filesystem::exists(Folder / "Name1.c"));
  EXPECT_EQ(Model.CurMode.load(), 4);

  // Cancel in the save dialog writes nothing at all.
  EXPECT_EQ(Export({}), 0);
  EXPECT_EQ(FileDialogs.size(), 3u);
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedAndEndsTheExport) {
  // A folder in the place of the second file: it exists, so the question appears, but it cannot be
  // written as a file even after Yes.
  std::filesystem::create_directories(Folder / "UserEq.c2");
  EXPECT_EQ(Export(Folder / "UserEq.c"), 0);
  ASSERT_EQ(Boxes.size(), 2u) << "the question, then the framework's error box";
  EXPECT_EQ(Boxes[0].Text, ReplaceText(Folder / "UserEq.c2"));
  EXPECT_NE(Boxes[1].Text.find(L"UserEq.c2"), std::wstring::npos);
  EXPECT_FALSE(std::filesystem::exists(Folder / "Name1.c"));
}

// A disk that fills while an array file is written: the file it would replace keeps its bytes,
// no partial file is left, the box says why and the export ends there.
TEST_F(ExportTest, AFullDiskLeavesTheFilesAsTheyWereAndEndsTheExport) {
  WriteText(Folder / "UserEq.c", "// the export of last week\n");
  WriteText(Folder / "UserEq.c2", "// and its second file\n");
  // Room for nothing, for part of the first file, and for the first file and part of the second.
  const std::uint64_t firstFileSize = ParamImageSource(ParamImage).size();
  // The largest room must come last: in that round the first file is replaced by the new export,
  // so its old text could not be checked afterwards.
  for (const std::uint64_t room : {std::uint64_t{0}, firstFileSize / 2, firstFileSize + 100}) {
    SCOPED_TRACE(room);
    Boxes.clear();
    platform::test::FailWritesAfter(room);
    const int asked = Export(Folder / "UserEq.c");
    // Lifted before the checks, so the limit cannot reach later writes.
    platform::test::FailWritesAfter(std::nullopt);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(Boxes.size(), 3u) << "the two questions whether to replace, then the framework's error box";
    // Room 0 and half the size fail in the first file; 100 bytes more than its size fail in the
    // second.
    const std::filesystem::path failed = room < firstFileSize ? Folder / "UserEq.c" : Folder / "UserEq.c2";
    EXPECT_EQ(Boxes[2].Text, L"The disk is full while writing " + failed.wstring() + L".");
    if (room < firstFileSize) {
      EXPECT_EQ(FileBytes(Folder / "UserEq.c"), "// the export of last week\n");
    }
    EXPECT_EQ(FileBytes(Folder / "UserEq.c2"), "// and its second file\n");
    // A set, because the order of directory entries is unspecified. Equality also rules out a
    // leftover partial file and a name file.
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) files.insert(entry.path());
    EXPECT_EQ(files, (std::set<std::filesystem::path>{Folder / "UserEq.c", Folder / "UserEq.c2"}));
  }
}

struct NameCase {
  const char* Name;
  const wchar_t* Text;
  std::string Bytes;  // the 20 bytes kept
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.Name;
}

class DeviceNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNameTest, KeepsTheWholeCharactersThatFitInTwentyBytes) {
  const NameCase& c = GetParam();
  const DeviceName name = DeviceNameBytes(c.Text);
  // The expected bytes are padded with zeros to 20. Bytes may hold 20 at most, or the unsigned
  // subtraction wraps. A name of 20 bytes has no closing zero.
  EXPECT_EQ(std::string(name.data(), name.size()), c.Bytes + std::string(20 - c.Bytes.size(), '\0'));
}

// In the Chinese case "A" takes one byte and each character two: nine characters end at byte 19,
// the tenth would need bytes 20 and 21, so it is dropped whole and the last byte stays zero.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameTest,
    ::testing::Values(NameCase{"Empty", L"", ""}, NameCase{"Short", L"Front", "Front"},
                      NameCase{"TwentyLetters", L"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
                      NameCase{"LongerThanTheField", L"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRST"},
                      NameCase{"ChineseCutAtACharacter", L"A高音高音高音高音高音高音",
                               "A\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace presets_test
