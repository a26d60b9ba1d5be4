// The firmware image import: the name of the device model, the checksum, the size, and what an
// accepted image starts.
#include "presets_fixture.h"
#include "ui/window_messages.h"

#include "link/firmware.h"
#include "model/model.h"
#include "platform/filedialog.h"
#include "presets/firmware_import.h"
#include "ui/program_globals.h"

namespace presets_test {
namespace {

// Text ids of two refusals, used where a test must show that a box is neither of them.
constexpr UINT kErrorFile = 154;
constexpr UINT kErrorChecksum = 155;

// The largest image that 16-bit block numbers of 56 bytes can carry, its checksum included.
constexpr std::size_t kLargestImage = 0xFFFFu * 56 + 1;
// The smallest: one full block of 56 bytes and the checksum.
constexpr std::size_t kSmallestImage = 56 + 1;

// The box of each refusal; null for an accepted file.
constexpr const wchar_t* kAccepted = nullptr;
// The English wording is spelled out instead of read through Text(), so a changed string fails the
// tests just as a wrong choice of message does.
constexpr const wchar_t* kWrongName = L"Error file, upgrade failed!";
constexpr const wchar_t* kWrongChecksum = L"Error checksum, upgrade failed!";
constexpr const wchar_t* kEmpty = L"The file is empty, upgrade failed!";
constexpr const wchar_t* kTooShort = L"The file is too short for a firmware image, upgrade failed!";
constexpr const wchar_t* kTooLarge = L"The file is too large for the device, upgrade failed!";

struct ImportCase {
  // Also becomes the end of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* Name;
  int ModelCode;
  int Force;
  const wchar_t* FileName;
  // The whole file, with the checksum as its last byte.
  std::vector<BYTE> Bytes;
  const wchar_t* Refusal;
};

// Starts each test with USB connected and the upload timer running. An accepted image stops that
// timer while a refused file or a cancelled dialog leaves it, so the timer is a second witness of
// the outcome besides the payloads.
class FirmwareImportTest : public PresetsTest {
 protected:
  void SetUp() override {
    PresetsTest::SetUp();
    UsbConnected = 1;
    Main.SetTimer(TIMER_DIFF_SYNC, 100, nullptr);
  }
  void TearDown() override {
    // A global that the forced cases set; left at 1 it would let the next test accept another
    // model's file name.
    ForceFirmwareName = 0;
    PresetsTest::TearDown();
  }
  // Imports the file, answering the dialog with it.
  void Import(const std::filesystem::path& path) {
    // An empty path plays the user cancelling the dialog.
    AnswerFileDialog(path);
    ImportFirmwareFile(Main);
  }
  // KillTimer returns nonzero only for a timer that exists, which gives the answer. Asking also
  // stops the timer, so a second call in the same test returns false.
  bool UploadTimerRunning() { return Main.KillTimer(TIMER_DIFF_SYNC) != FALSE; }
};

// Takes the bytes by value, so the shared kGood stays unchanged. The index is not checked and must
// lie inside the image.
std::vector<BYTE> WithByte(std::vector<BYTE> bytes, std::size_t index, BYTE value) {
  bytes[index] = value;
  return bytes;
}

class ImportTableTest : public FirmwareImportTest, public ::testing::WithParamInterface<ImportCase> {};

// Sets the model and the force flag before the import, which depends on both, then checks either
// the full set of effects of an accepted image or that a refusal showed one box and changed
// nothing else.
TEST_P(ImportTableTest, AcceptsOnlyTheModelsNameWithARightSum) {
  const ImportCase& c = GetParam();
  Model.ModelCode = static_cast<DeviceModel>(c.ModelCode);
  ForceFirmwareName = c.Force;
  const std::filesystem::path path = WriteFile(c.FileName, c.Bytes);
  Import(path);

  const auto payloads = TakeUsbPayloads();
  // Compares pointers, not texts; this works because kAccepted is null and each refusal points to
  // a literal.
  if (c.Refusal == kAccepted) {
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(std::wstring(FirmwarePath), path.wstring());
    EXPECT_TRUE(HasFirmwareImage());
    // The size counts the checksum byte too: kGood has 56 data bytes and gives 57.
    EXPECT_EQ(FirmwareSize(), c.Bytes.size());
    EXPECT_EQ(FirmwareChecksum.load(), c.Bytes.back());
    EXPECT_EQ(payloads, (std::vector<std::vector<BYTE>>{{0x14}}));
    EXPECT_FALSE(UploadTimerRunning()) << "the upload ends ahead of the upgrade";
    return;
  }
  // Must be an ASSERT, since the lines below index Boxes[0].
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, c.Refusal);
  EXPECT_EQ(Boxes[0].Caption, L"Alert");
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(Boxes[0].Owner, Main.GetSafeHwnd());
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_TRUE(payloads.empty());
  EXPECT_TRUE(UploadTimerRunning());
}

const std::vector<BYTE> kGood = ValidImage(kSmallestImage);

// The cases also fix the order of the checks: a wrong name is reported before a wrong sum, and a
// short length before a wrong sum, as {1, 2, 4} shows. ValidImage(56) has a right checksum but
// only 55 data bytes, so it is still too short. At the top, 65535 * 56 + 1 = 3669961 bytes fill
// blocks 0 to 0xFFFE; one more byte would need a block numbered 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportTableTest,
    ::testing::Values(
        ImportCase{"SixOutputModel", 0, 0, L"system_QX7.img", kGood, kAccepted},
        ImportCase{"TwelveOutputModel", 2, 0, L"system_RZ3C.img", kGood, kAccepted},
        ImportCase{"TenOutputModel", 3, 0, L"system_RZ3A.img", kGood, kAccepted},
        ImportCase{"AnotherModelsName", 0, 0, L"system_RZ3C.img", kGood, kWrongName},
        ImportCase{"CapitalLetter", 0, 0, L"System_QX7.img", kGood, kWrongName},
        ImportCase{"ModelOneHasNoName", 1, 0, L"system_RZ3C.img", kGood, kWrongName},
        ImportCase{"ModelFourHasNoName", 4, 0, L"system_QX7.img", kGood, kWrongName},
        ImportCase{"ForcedAcceptsAnyModelsName", 0, 1, L"system_RZ3A.img", kGood, kAccepted},
        ImportCase{"ForcedOnModelFour", 4, 1, L"system_RZ3C.img", kGood, kAccepted},
        ImportCase{"ForcedStillWantsAnImageName", 0, 1, L"firmware.img", kGood, kWrongName},
        ImportCase{"WrongNameBeforeWrongSum", 0, 0, L"system_RZ3A.img", WithByte(kGood, 3, 0), kWrongName},
        ImportCase{"DataByteChanged", 0, 0, L"system_QX7.img", WithByte(kGood, 1, kGood[1] ^ 1),
                   kWrongChecksum},
        ImportCase{"ChecksumChanged", 0, 0, L"system_QX7.img", WithByte(kGood, 56, kGood[56] + 1),
                   kWrongChecksum},
        ImportCase{"Empty", 0, 0, L"system_QX7.img", {}, kEmpty},
        ImportCase{"ChecksumAlone", 0, 0, L"system_QX7.img", {0x00}, kTooShort},
        ImportCase{"ShorterThanABlock", 0, 0, L"system_QX7.img", ValidImage(kSmallestImage - 1), kTooShort},
        ImportCase{"ShortWithAWrongSum", 0, 0, L"system_QX7.img", {1, 2, 4}, kTooShort},
        ImportCase{"LargestSendable", 2, 0, L"system_RZ3C.img", ValidImage(kLargestImage), kAccepted},
        ImportCase{"TooLargeForBlockNumbers", 2, 0, L"system_RZ3C.img", ValidImage(kLargestImage + 1),
                   kTooLarge}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.Name); });

TEST_F(FirmwareImportTest, TheOpenDialogAsksForImageFilesOwnedByTheMainWindow) {
  Import({});
  ASSERT_EQ(FileDialogs.size(), 1u);
  const auto& request = FileDialogs[0];
  EXPECT_TRUE(request.Open);
  EXPECT_EQ(request.Owner, Main.GetSafeHwnd());
  EXPECT_EQ(std::wstring(request.FilterText), L"(*.img)|*.img|(*.*)|*.*||");
  EXPECT_EQ(std::wstring(request.DefaultExtension), L"img");
  EXPECT_TRUE(request.FileName.IsEmpty());
  // Without this flag the dialog can return the name of a file that does not exist, so the import
  // itself has to cope with a failed open.
  EXPECT_EQ(request.Flags & OFN_FILEMUSTEXIST, 0u);
}

TEST_F(FirmwareImportTest, CancelLeavesFirmwarePathEmptyAndSendsNothing) {
  Import({});
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(TakeUsbPayloads().empty());
  EXPECT_TRUE(UploadTimerRunning());
}

TEST_F(FirmwareImportTest, ARefusedFileKeepsTheImageAcceptedBefore) {
  Model.ModelCode = DeviceModel::kSix;
  const auto first = WriteFile(L"system_QX7.img", ValidImage(300));
  Import(first);
  // Drops what the accepted import queued, so the check at the end sees only what the refused
  // files sent.
  TakeUsbPayloads();

  // Both files need the name that fits the model to get past the name check; separate folders keep
  // them from overwriting the first image on disk.
  std::filesystem::create_directories(Folder / "bad");
  std::filesystem::create_directories(Folder / "empty");
  Import(WriteFile(L"bad/system_QX7.img", WithByte(ValidImage(100), 5, 0)));
  Import(WriteFile(L"empty/system_QX7.img", {}));
  Import(WriteFile(L"system_RZ3C.img", ValidImage(100)));
  EXPECT_EQ(Boxes.size(), 3u);
  // Path, size and checksum must all still describe the first file; a mixture would send one image
  // with the data of another.
  EXPECT_EQ(std::wstring(FirmwarePath), first.wstring());
  EXPECT_EQ(FirmwareSize(), 300u);
  EXPECT_EQ(FirmwareChecksum.load(), ValidImage(300).back());
  EXPECT_TRUE(TakeUsbPayloads().empty());
}

TEST_F(FirmwareImportTest, AFileThatCannotBeReadShowsTheFrameworksErrorBox) {
  Model.ModelCode = DeviceModel::kTwelve;
  // The name fits the model but the file was not written, so the import passes the name check and
  // fails on opening or reading.
  Import(Folder / "system_RZ3C.img");
  ASSERT_EQ(Boxes.size(), 1u) << "the framework's error box";
  EXPECT_NE(Boxes[0].Text, Text(kErrorChecksum));
  EXPECT_NE(Boxes[0].Text, Text(kErrorFile));
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_TRUE(TakeUsbPayloads().empty());
  EXPECT_TRUE(UploadTimerRunning());
}

TEST_F(FirmwareImportTest, ChineseTextsInAChineseProgram) {
  // 2052 is the Windows language id of Simplified Chinese. The thread's language and the program's
  // own setting are switched together.
  SetThreadUILanguage(2052);
  UiLanguageId = 2052;
  Model.ModelCode = DeviceModel::kSix;
  Import(WriteFile(L"system_RZ3C.img", kGood));
  Import(WriteFile(L"system_QX7.img", WithByte(kGood, 1, kGood[1] ^ 1)));
  std::filesystem::create_directories(Folder / "empty");
  std::filesystem::create_directories(Folder / "short");
  std::filesystem::create_directories(Folder / "large");
  Import(WriteFile(L"empty/system_QX7.img", {}));
  Import(WriteFile(L"short/system_QX7.img", {0x00}));
  Import(WriteFile(L"large/system_QX7.img", ValidImage(kLargestImage + 1)));
  // The boxes stand in the order of the imports above: name, checksum, empty, too short, too
  // large.
  ASSERT_EQ(Boxes.size(), 5u);
  EXPECT_EQ(Boxes[0].Text, L"错误文件，升级失败！");
  EXPECT_EQ(Boxes[1].Text, L"错误校验和，升级失败！");
  EXPECT_EQ(Boxes[2].Text, L"文件为空，升级失败！");
  EXPECT_EQ(Boxes[3].Text, L"文件太短，不是固件映像，升级失败！");
  EXPECT_EQ(Boxes[4].Text, L"文件太大，设备无法接收，升级失败！");
  for (const auto& box : Boxes) EXPECT_EQ(box.Language, 2052);
}

}  // namespace
}  // namespace presets_test
