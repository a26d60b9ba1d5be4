// The upgrade start: the transfer under the progress window, played against a device that the
// test runs in the main window's timer, and every way the transfer can end.
#include "presets_fixture.h"
#include "resources/resource_ids.h"

#include "link/firmware.h"
#include "model/model.h"
#include "platform/clock.h"
#include "platform/modal.h"
#include "presets/firmware_import.h"
#include "presets/firmware_upgrade.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "ui/program_globals.h"

namespace presets_test {
namespace {

constexpr UINT_PTR kDeviceTimer = 3;
// Slower than the progress window's poll, so the bar shows every block.
constexpr UINT kDeviceMs = 60;
constexpr UINT kImportUpgradeFile = 156;
constexpr UINT kDeviceSilent = 159;
constexpr UINT kLinkLost = 160;

// The device's side of a USB transfer, as the dispatcher thread would answer it: every tick it
// takes what the program queued and asks for the next block.
struct FakeDevice {
  std::vector<BYTE> Received;
  int Blocks = 0;
  std::optional<BYTE> Checksum;
  bool Ended = false;
  // After this many blocks the device stops asking (0: it never asks).
  int SilentAfter = -1;
  // After this many blocks the link goes: UsbConnected 0 (and the removal's progress 1000).
  int LinkLostAfter = -1;
  bool Removal = false;
  int HighestBar = 0;

  void Ask(int block) {
    AnswerFirmwareRequest(static_cast<BYTE>(block >> 8), static_cast<BYTE>(block), true);
  }

  void Tick(const std::vector<std::vector<BYTE>>& payloads) {
    for (const auto& p : payloads) {
      if (p.empty()) continue;
      if (p[0] == 0xFC) {
        if (SilentAfter != 0) Ask(0);
      } else if (p[0] == 0xFD && p.size() == 59) {
        Received.insert(Received.end(), p.begin() + 3, p.end());
        ++Blocks;
        if (Blocks == LinkLostAfter) {
          UsbConnected = 0;
          if (Removal) ProgressPermille = 1000;
          return;
        }
        if (Blocks != SilentAfter) Ask((p[1] << 8 | p[2]) + 1);
      } else if (p[0] == 0xFE && p.size() == 2) {
        Checksum = p[1];
        Ask(0xFFFF);
      } else if (p[0] == 0xFF) {
        Ended = true;
      }
    }
  }
};

class FirmwareUpgradeTest : public PresetsTest {
 protected:
  void SetUp() override {
    PresetsTest::SetUp();
    UsbConnected = 1;
    Model.ModelCode = DeviceModel::kTwelve;
    Observer = platform::AddModalObserver([this](HWND window, bool entering) {
      if (entering && platform::test::FindChild(window, kProgressBarId) != nullptr) ++ProgressWindows;
    });
  }
  void TearDown() override {
    platform::RemoveModalObserver(Observer);
    PresetsTest::TearDown();
  }

  // Imports an image of n bytes as the setup dialog's action does; the image.
  std::vector<BYTE> HoldImage(std::size_t n) {
    std::vector<BYTE> image = ValidImage(n);
    AnswerFileDialog(WriteFile(L"system_RZ3C.img", image));
    ImportFirmwareFile(Main);
    EXPECT_FALSE(FirmwarePath.IsEmpty());
    TakeUsbPayloads();
    AnswerFileDialog({});
    Boxes.clear();
    FileDialogs.clear();
    return image;
  }

  // The WM_UPGRADE_MODE handler with the device answering from the main window's timer.
  void RunUpgrade() {
    Main.OnTick = [this](UINT_PTR id) {
      if (id != kDeviceTimer) return;
      Device.Tick(TakeUsbPayloads());
      if (HWND top = platform::test::TopModalWindow()) {
        if (HWND bar = platform::test::FindChild(top, kProgressBarId))
          Device.HighestBar = std::max(Device.HighestBar, platform::test::ControlPos(bar));
      }
    };
    Main.SetTimer(kDeviceTimer, kDeviceMs, nullptr);
    HandleUpgradeMode(Main);
    Main.KillTimer(kDeviceTimer);
    Main.OnTick = nullptr;
    // What the program sent last, once the progress window had closed.
    Device.Tick(TakeUsbPayloads());
    platform::PumpPending();
  }

  FakeDevice Device;
  int ProgressWindows = 0;
  int Observer = 0;
};

TEST_F(FirmwareUpgradeTest, TransfersEveryBlockAndTheChecksumUnderTheProgressWindow) {
  const std::vector<BYTE> image = HoldImage(113);  // two blocks of 56 and the checksum
  RunUpgrade();
  EXPECT_EQ(Device.Blocks, 2);
  EXPECT_EQ(Device.Received, std::vector<BYTE>(image.begin(), image.end() - 1));
  EXPECT_EQ(Device.Checksum, image.back());
  EXPECT_TRUE(Device.Ended);
  EXPECT_EQ(ProgressWindows, 1);
  EXPECT_EQ(Device.HighestBar, 500) << "block 1 of 2";
  EXPECT_EQ(UpgradeMode.load(), 0);
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_FALSE(HasFirmwareImage());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Main.CloseRequests, 0);
}

TEST_F(FirmwareUpgradeTest, TheLastBlockIsPaddedWithFF) {
  const std::vector<BYTE> image = HoldImage(60);
  RunUpgrade();
  ASSERT_EQ(Device.Received.size(), 112u);
  EXPECT_TRUE(std::equal(image.begin(), image.end() - 1, Device.Received.begin()));
  EXPECT_TRUE(
      std::all_of(Device.Received.begin() + 59, Device.Received.end(), [](BYTE b) { return b == 0xFF; }));
  EXPECT_EQ(Device.Checksum, image.back());
}

struct CutCase {
  const char* Name;
  int SilentAfter;
  int LinkLostAfter;
  bool Removal;
  UINT Text;
};

class CutTransferTest : public FirmwareUpgradeTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutTransferTest, ClosesTheProgressWindowAbandonsTheTransferAndSaysWhy) {
  const CutCase c = GetParam();
  HoldImage(56 * 5 + 1);
  Device.SilentAfter = c.SilentAfter;
  Device.LinkLostAfter = c.LinkLostAfter;
  Device.Removal = c.Removal;
  RunUpgrade();
  EXPECT_EQ(ProgressWindows, 1);
  EXPECT_FALSE(Device.Ended);
  EXPECT_EQ(UpgradeMode.load(), 0) << "a new upgrade may start";
  EXPECT_TRUE(FirmwarePath.IsEmpty());
  EXPECT_FALSE(HasFirmwareImage());
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, Text(c.Text));
  EXPECT_EQ(Boxes[0].Owner, Main.GetSafeHwnd());
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_EQ(Main.CloseRequests, 0) << "the program goes on";
}

INSTANTIATE_TEST_SUITE_P(Endings, CutTransferTest,
                         ::testing::Values(CutCase{"DeviceStopsAsking", 2, -1, false, kDeviceSilent},
                                           CutCase{"DeviceNeverAsks", 0, -1, false, kDeviceSilent},
                                           CutCase{"LinkLost", -1, 3, false, kLinkLost},
                                           CutCase{"UsbRemoval", -1, 1, true, kLinkLost}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(FirmwareUpgradeTest, ASilentDeviceIsGivenSixtySecondsForTheEraseOfItsFlash) {
  // Time jumps to each next timer while the window has nothing to do.
  platform::VirtualClock clock;
  clock.SetAutoAdvance(true);
  platform::SetClock(&clock);
  HoldImage(200);
  Device.SilentAfter = 1;
  const std::uint64_t start = platform::NowMs();
  RunUpgrade();
  const std::uint64_t waited = platform::NowMs() - start;
  platform::SetClock(nullptr);
  EXPECT_GE(waited, 60000u);
  EXPECT_LT(waited, 62000u);
}

TEST_F(FirmwareUpgradeTest, WithoutAnImageItAsksForOneAndClosesTheProgramWhenNoneIsChosen) {
  RunUpgrade();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, Text(kImportUpgradeFile));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(FileDialogs.size(), 1u);
  EXPECT_EQ(ForceFirmwareName, 0);
  EXPECT_EQ(ProgressWindows, 0);
  EXPECT_EQ(Main.CloseRequests, 1);
}

TEST_F(FirmwareUpgradeTest, TheImageAskedForMayBeAnotherModelsAndTheTransferRuns) {
  Model.ModelCode = DeviceModel::kSix;
  const std::vector<BYTE> image = ValidImage(100);
  AnswerFileDialog(WriteFile(L"system_RZ3A.img", image));
  RunUpgrade();
  ASSERT_EQ(Boxes.size(), 1u) << "only the request for the file";
  EXPECT_EQ(ForceFirmwareName, 0);
  EXPECT_EQ(Device.Received.size(), 112u);
  EXPECT_TRUE(std::equal(image.begin(), image.end() - 1, Device.Received.begin()));
  EXPECT_TRUE(Device.Ended);
  EXPECT_EQ(Main.CloseRequests, 0);
}

TEST_F(FirmwareUpgradeTest, ASecondRequestDuringAnUpgradeDoesNothing) {
  HoldImage(100);
  UpgradeMode = 1;
  RunUpgrade();
  EXPECT_EQ(ProgressWindows, 0);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_FALSE(FirmwarePath.IsEmpty());
  EXPECT_TRUE(TakeUsbPayloads().empty());
}

}  // namespace
}  // namespace presets_test
