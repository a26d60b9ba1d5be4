// The setup dialog's actions in the main window against the simulated device, over TCP on
// 127.0.0.1 and the loopback HID bus: the high-level mix level and the no-signal mute reach the
// device, a factory reset restores the device and the program reads it again, the reset of all
// parameters sends the defaults, and a language chosen in the dialog is the language of the next
// start.
#include "answered_main_window.h"
#include "app/veltra.h"
#include "control_clicks.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/program_globals.h"

#include <filesystem>

namespace main_window_test {
namespace {

constexpr int kTunedLevel = 20;

// The open setup dialog above the main window, or nullptr.
HWND SetupDialog(const CWnd& mainWindow) {
  HWND top = platform::test::TopModalWindow();
  if (top == nullptr || top == mainWindow.GetSafeHwnd()) return nullptr;
  return platform::test::FindChild(top, kSetupLevelEditId) != nullptr ? top : nullptr;
}

// A device whose CH1 level, EQ and high-level mix are off their factory values.
dspsim::DeviceState TunedState() {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  state.Image[OutputFieldsOf(0).Level] = kTunedLevel;
  state.Image[OutputFieldsOf(1).Gains + 1] = 90;
  state.Block[kHiLevelMixOffset] = 7;
  return state;
}

class SetupActions : public MainWindowTest, public ::testing::WithParamInterface<LinkCase> {};

// The level stepped down three times in the dialog and the switch clicked: the device's system
// block carries the level and its flags the no-signal mute, and the switch shows the device's
// report.
TEST_P(SetupActions, TheLevelAndTheNoSignalMuteReachTheDevice) {
  SimulatedDevice device(GetParam().Link, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  AppMainWindow dlg(device.Settings());
  int stage = 0;
  dlg.Script = [&] {
    const dspsim::DeviceState state = device.State();
    HWND setup = SetupDialog(dlg);
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        ClickButton(dlg, kSetupButtonId);
        ++stage;
        return false;
      case 1:
        if (setup == nullptr) return false;
        SetFocus(platform::test::FindChild(setup, kSetupLevelEditId));
        for (int i = 0; i < 3; ++i) platform::test::PressKey(VK_DOWN);
        ++stage;
        return false;
      case 2:
        if ((state.Block[kHiLevelMixOffset] & 0x7F) != 3) return false;
        ClickButton(setup, kSetupSwitchId);
        ++stage;
        return false;
      case 3:
        if ((state.Flags & 0x01) == 0 || Model.NoSignalMute.load() != 1) return false;
        ClickButton(setup, IDCANCEL);
        ++stage;
        return false;
      default:
        return setup == nullptr && dlg.Above.Open == 0;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_EQ(Model.HiLevelMixVolume, 3);
  EXPECT_EQ(device.State().Block[kHiLevelMixOffset] & 0x7F, 3);
  EXPECT_EQ(device.State().Flags & 0x01, 1);
}

// The tuned device is reset from the setup dialog after a Yes: the device restarts with its
// factory settings and the program reads it again, so the model holds the factory values.
TEST_P(SetupActions, AFactoryResetRestoresTheDeviceAndTheProgramReadsItAgain) {
  SimulatedDevice device(GetParam().Link, TunedState());
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes(IDYES);
  const dspsim::DeviceState factory = dspsim::FactoryState("VD2-DSP12", "V1.00");
  int imagesBeforeReset = 0;
  int stage = 0;
  dlg.Script = [&] {
    HWND setup = SetupDialog(dlg);
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        EXPECT_EQ(Model.OutputVolumes[0], kTunedLevel);
        imagesBeforeReset = dlg.ImagesDecoded;
        ClickButton(dlg, kSetupButtonId);
        ++stage;
        return false;
      case 1:
        if (setup == nullptr) return false;
        ClickButton(setup, kSetupFactoryResetButtonId);
        ++stage;
        return false;
      default:
        return dlg.ImagesDecoded > imagesBeforeReset && dlg.BlocksDecoded > 1 && dlg.Above.Open == 0 &&
               Model.OutputVolumes[0] == 0;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{L"This operation will restore factory settings!"}));
  EXPECT_EQ(device.State().Image, factory.Image);
  EXPECT_EQ(device.State().Block, factory.Block);
  EXPECT_EQ(Model.BandGains[1][0], kGainCodeFlat) << "the model was read from the reset device";
  EXPECT_EQ(Model.HiLevelMixVolume, factory.Block[kHiLevelMixOffset] & 0x7F);
}

// The firmware button closes the dialog and the main window imports the image picked in the open
// dialog, which the device receives whole.
TEST_P(SetupActions, TheFirmwareButtonStartsAnUpgradeWithThePickedImage) {
  SimulatedDevice device(GetParam().Link, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder("setup-firmware");
  const auto path = folder / "system_RZ3C.img";
  const std::vector<uint8_t> image = WriteFirmwareImage(path, 56 * 3 + 9);
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  FileDialogPicker picker(path);
  int stage = 0;
  dlg.Script = [&] {
    HWND setup = SetupDialog(dlg);
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        ClickButton(dlg, kSetupButtonId);
        ++stage;
        return false;
      case 1:
        if (setup == nullptr) return false;
        ClickButton(setup, kSetupFirmwareButtonId);
        ++stage;
        return false;
      default:
        return device.Simulator().Firmware().TransfersCompleted == 1 && dlg.Above.Open == 0;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  const dspsim::FirmwareStatus firmware = device.Simulator().Firmware();
  EXPECT_EQ(firmware.LastResult, 1);
  EXPECT_TRUE(std::equal(image.begin(), image.end() - 1, firmware.Data.begin()));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Links, SetupActions,
                         ::testing::Values(LinkCase{"Tcp", SimulatedDevice::Link::kTcp},
                                           LinkCase{"Hid", SimulatedDevice::Link::kHid}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Reset all: No keeps every parameter; Yes sets the defaults, which the upload carries to the
// device.
TEST_F(MainWindowTest, ResetAllAfterAYesSendsEveryDefaultToTheDevice) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, TunedState());
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes(IDNO);
  int stage = 0, ticksAfterNo = 0;
  HWND mainWindow = nullptr;
  dlg.Script = [&] {
    const dspsim::DeviceState state = device.State();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        mainWindow = dlg.GetSafeHwnd();
        ClickButton(dlg, kResetAllButtonId);
        ++stage;
        return false;
      case 1:
        // A few upload ticks after the No: nothing changed.
        if (boxes.Requests.size() != 1 || ++ticksAfterNo < 10) return false;
        EXPECT_EQ(Model.OutputVolumes[0], kTunedLevel);
        EXPECT_EQ(state.Image[OutputFieldsOf(0).Level], kTunedLevel);
        boxes.Answer = IDYES;
        // Away from the first click's point, so that it is no double click.
        platform::test::ClickWindow(platform::test::FindChild(dlg, kResetAllButtonId), POINT{12, 8});
        ++stage;
        return false;
      default: {
        if (boxes.Requests.size() != 2) return false;
        PackParamImage();
        PackSystemBlock();
        return std::equal(ParamImage.begin(), ParamImage.end(), state.Image.begin()) &&
               std::equal(SystemBlock.begin(), SystemBlock.end(), state.Block.begin());
      }
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{L"Reset all? It is not recoverable after reset.",
                                                 L"Reset all? It is not recoverable after reset."}));
  for (const platform::test::MessageBoxRequest& box : boxes.Requests) {
    EXPECT_EQ(box.Type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(box.Owner, mainWindow);
  }
  EXPECT_EQ(device.State().Image[OutputFieldsOf(0).Level], 0);
  EXPECT_EQ(device.State().Image[OutputFieldsOf(1).Gains + 1], kGainCodeFlat);
  EXPECT_EQ(device.State().Block[kHiLevelMixOffset] & 0x7F, 0);
}

// Each choice of the setup dialog's language list, made in the running program, is the
// language of the program's next start; the running program keeps its own.
TEST_F(MainWindowTest, TheLanguageChosenInTheSetupDialogIsTheLanguageOfTheNextStart) {
  const auto settings =
      std::filesystem::temp_directory_path() / ("veltra-setup-language-" + std::to_string(getpid()));
  std::filesystem::remove_all(settings);
  platform::SetDriveFolder(L'C', settings);
  platform::SetSystemLocaleName("de_DE.UTF-8");
  struct Start {
    int Item;
    LANGID Language;
    LanguageChoice Choice;
  };
  for (const Start& next :
       {Start{1, 2052, LanguageChoice::kChinese}, Start{2, 1033, LanguageChoice::kEnglish},
        Start{0, 1033, LanguageChoice::kAutomatic}}) {
    SCOPED_TRACE(next.Item);
    // One run of the program: the language chosen at its start, then the window.
    CVeltraApp app;
    app.DetectLegacyWindows();
    app.SelectUiLanguage();
    const LANGID running = UiLanguageId;
    const int runningChoice = static_cast<int>(UiLanguageChoice);
    AppMainWindow dlg(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    MessageBoxRecorder boxes;
    int stage = 0;
    int shownChoice = -1;
    dlg.Script = [&] {
      HWND setup = SetupDialog(dlg);
      switch (stage) {
        case 0:
          if (dlg.Above.Open != 0) return false;
          ClickButton(dlg, kSetupButtonId);
          ++stage;
          return false;
        case 1: {
          if (setup == nullptr) return false;
          HWND combo = platform::test::FindChild(setup, kSetupLanguageComboId);
          shownChoice = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
          SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(next.Item), 0);
          SendMessageW(setup, WM_COMMAND, MAKEWPARAM(kSetupLanguageComboId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
          ClickButton(setup, IDCANCEL);
          ++stage;
          return false;
        }
        default:
          return setup == nullptr && dlg.Above.Open == 0;
      }
    };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
    EXPECT_EQ(shownChoice, runningChoice) << "the list shows the choice of this start";
    EXPECT_EQ(UiLanguageId, running) << "the running program keeps its language";
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text,
              running == 2052 ? CString(L"After restarting the software, it takes effect.(重启软件后生效)")
                              : CString(L"重启软件后生效(After restarting the software, it takes effect)."));

    // The next start.
    CVeltraApp nextStart;
    nextStart.DetectLegacyWindows();
    nextStart.SelectUiLanguage();
    EXPECT_EQ(UiLanguageId, next.Language);
    EXPECT_EQ(UiLanguageChoice, next.Choice);
  }
  platform::SetSystemLocaleName("");
  std::filesystem::remove_all(settings);
}

}  // namespace
}  // namespace main_window_test
