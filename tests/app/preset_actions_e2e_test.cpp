// The file dialog's preset actions in the main window against the simulated device, over TCP on
// 127.0.0.1 and the loopback HID bus: a device preset stored and recalled, a preset file saved
// and loaded back, a firmware image picked in the open dialog and transferred; the upload that
// such an action stops runs again, told to the user, when the device does not answer.
#include "answered_main_window.h"
#include "control_clicks.h"
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/model.h"
#include "presets/preset_text_file.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "ui/window_messages.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

void ChooseSlot(HWND dialog, int slot) {
  HWND combo = platform::test::FindChild(dialog, kSlotComboId);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(slot), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSlotComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void TypeName(HWND dialog, const wchar_t* name) {
  HWND edit = platform::test::FindChild(dialog, kNameEditId);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  platform::test::TypeText(name);
}

// Answers the modal dialogs the program opens above the main window, in order: each step waits
// for the first dialog that holds its mark control and then runs inside that dialog's loop.
class DialogSteps {
 public:
  struct Step {
    int Mark;
    std::function<void(HWND)> Act;
  };
  explicit DialogSteps(const CWnd& mainWindow) {
    Id = platform::AddModalObserver([this, &mainWindow](HWND window, bool entering) {
      if (!entering || Next >= Steps.size() || window == mainWindow.GetSafeHwnd()) return;
      if (!platform::test::FindChild(window, Steps[Next].Mark)) return;
      auto act = Steps[Next++].Act;
      platform::test::PostToUiThread([act, window] { act(window); });
    });
  }
  ~DialogSteps() { platform::RemoveModalObserver(Id); }
  void Add(int mark, std::function<void(HWND)> act) { Steps.push_back({mark, std::move(act)}); }
  bool Done() const { return Next == Steps.size(); }

  // The slot dialog of a device preset action: the slot chosen, the name typed over the one it
  // shows when a name is given, a look at the dialog when asked, and OK.
  void AddSlotDialog(int slot, const wchar_t* name = nullptr, std::function<void(HWND)> look = {}) {
    Add(kSlotComboId, [slot, name, look](HWND d) {
      ChooseSlot(d, slot);
      if (name) TypeName(d, name);
      if (look) look(d);
      ClickButton(d, IDOK);
    });
  }
  // A device preset action from its button of the file dialog, and its slot dialog.
  void AddSlotAction(int fileButton, int slot, const wchar_t* name = nullptr,
                     std::function<void(HWND)> look = {}) {
    Add(kFileTitleId, [fileButton](HWND d) { ClickButton(d, fileButton); });
    AddSlotDialog(slot, name, std::move(look));
  }

 private:
  std::vector<Step> Steps;
  std::size_t Next = 0;
  int Id = 0;
};

// The gain word of CH2's band 8 in a parameter image.
template <class Image>
int EditedWord(const Image& image) {
  const int offset = OutputFieldsOf(1).Gains + 2 * 7;
  return image[offset] << 8 | image[offset + 1];
}

struct PresetCase {
  const char* Name;
  SimulatedDevice::Link Link;
  LANGID Language;
  const wchar_t* PresetName;
};

class DevicePresets : public MainWindowTest, public ::testing::WithParamInterface<PresetCase> {};

// Stores the tuned parameters into slot 3 under a name through the file dialog, tunes again, and
// recalls slot 3: the model and the device hold the stored values, and the upload runs again.
TEST_P(DevicePresets, AStoredPresetIsRecalledThroughTheFileDialog) {
  const PresetCase& c = GetParam();
  UiLanguageId = c.Language;
  SetThreadUILanguage(c.Language);
  SimulatedDevice device(c.Link, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  DialogSteps steps(dlg);
  CString shownName, shownFirstItem;
  int blocksAtRecall = 0, uploadTicksAfterRecall = 0;
  steps.AddSlotAction(kSaveDspButtonId, 3, c.PresetName, [&](HWND d) {
    wchar_t first[32] = {};
    SendMessageW(platform::test::FindChild(d, kSlotComboId), CB_GETLBTEXT, 0,
                 reinterpret_cast<LPARAM>(first));
    shownFirstItem = first;
  });
  steps.AddSlotAction(kLoadDspButtonId, 3, nullptr, [&](HWND d) {
    shownName = platform::test::WindowText(platform::test::FindChild(d, kNameEditId));
  });
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_DIFF_SYNC && blocksAtRecall > 0 && dlg.BlocksDecoded > blocksAtRecall)
      ++uploadTicksAfterRecall;
  };
  const DeviceName expectedName = DeviceNameOf(c.PresetName);
  int stage = 0;
  dlg.Script = [&] {
    const dspsim::DeviceState state = device.State();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        Model.BandGains[1][7] = 77;
        ++stage;
        return false;
      case 1:
        if (EditedWord(state.Image) != 77) return false;
        platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4, 4});
        ++stage;
        return false;
      case 2:
        if (EditedWord(state.Presets[3].Image) != 77 || !SlotHasName(state.Presets[3], expectedName))
          return false;
        Model.BandGains[1][7] = 20;
        ++stage;
        return false;
      case 3:
        if (EditedWord(state.Image) != 20) return false;
        blocksAtRecall = dlg.BlocksDecoded;
        platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4, 4});
        ++stage;
        return false;
      default:
        // A device-info reply the device sent before the recall may still name the slot it left:
        // the next poll's reply names slot 3.
        return steps.Done() && uploadTicksAfterRecall > 2 && Model.BandGains[1][7] == 77 &&
               EditedWord(state.Image) == 77 && Model.CurMode.load() == 3;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_EQ(Model.CurMode.load(), 3);
  EXPECT_EQ(device.State().CurrentMode, 3);
  EXPECT_TRUE(SlotHasName(device.State().Presets[3], expectedName));
  EXPECT_EQ(Model.ModeNames[3].Get(), expectedName);
  EXPECT_EQ(shownName, CString(c.PresetName)) << "the recall dialog shows the stored name";
  EXPECT_EQ(shownFirstItem, c.Language == 2052 ? CString(L"当前") : CString(L"Default"));
  for (int slot : {0, 1, 2, 4, 5, 6})
    EXPECT_EQ(device.State().Presets[slot].Name,
              dspsim::FactoryState("VD2-DSP12", "V1.00").Presets[slot].Name)
        << slot;
  const CString saved =
      c.Language == 2052 ? CString(L"恭喜，保存数据成功！") : CString(L"Save the data successfully!");
  const std::vector<CString> texts = boxes.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), saved), texts.end());
}

INSTANTIATE_TEST_SUITE_P(
    Links, DevicePresets,
    ::testing::Values(PresetCase{"TcpEnglish", SimulatedDevice::Link::kTcp, 1033, L"Stage 3"},
                      PresetCase{"HidChinese", SimulatedDevice::Link::kHid, 2052, L"舞台预设场景一二三四"},
                      PresetCase{"TcpChinese", SimulatedDevice::Link::kTcp, 2052, L"现场A"},
                      PresetCase{"HidEnglish", SimulatedDevice::Link::kHid, 1033, L"Live"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A device that does not send the preset it was asked for: after the read's time the user is
// told, and edits reach the device again.
TEST_F(MainWindowTest, APresetThatNeverArrivesIsToldAndTheUploadRunsAgain) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  DialogSteps steps(dlg);
  steps.AddSlotDialog(2);
  int stage = 0;
  dlg.Script = [&] {
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        device.AddFault("ignore cmd=0F count=0");
        dlg.PostMessage(WM_PRESET_ACTION, 0, 0);
        ++stage;
        return false;
      case 1:
        if (boxes.Requests.empty()) return false;
        Model.BandGains[1][7] = 55;
        ++stage;
        return false;
      default:
        return EditedWord(device.State().Image) == 55;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Text,
            L"The device did not send the preset. Your settings are sent to the device again.");
}

class LatePreset : public MainWindowTest, public ::testing::WithParamInterface<LinkCase> {};

// A preset recall the device answers late: busy with its flash from the preset's 31st packet
// until the program has given up waiting for it. Whatever the program does meanwhile, the device
// ends holding one whole thing, the settings it had or the preset, the window shows what the
// device holds, and the message says which.
TEST_P(LatePreset, LeavesTheDeviceHoldingItsSettingsOrThePresetWholeAndTellsWhich) {
  // Preset 2: every output's EQ gains, level and routing and the master volume of their own.
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  dspsim::PresetSlot& preset = state.Presets[2];
  for (int k = 0; k < kOutputCount; ++k) {
    for (int b = 0; b < kBandCount; ++b) {
      const int code = 100 + (k * 7 + b) % 90;
      preset.Image[OutputFieldsOf(k).Gains + 2 * b] = static_cast<uint8_t>(code >> 8);
      preset.Image[OutputFieldsOf(k).Gains + 2 * b + 1] = static_cast<uint8_t>(code);
    }
    preset.Image[OutputFieldsOf(k).Level] = static_cast<uint8_t>(5 + k);
    preset.Block[RouteMaskOffset(k) + 2] = static_cast<uint8_t>(1 << (k % 8));
  }
  preset.Image[kMasterVolumeOffset] = 20;
  const dspsim::DeviceState before = state;

  SimulatedDevice device(GetParam().Link, state);
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  DialogSteps steps(dlg);
  steps.AddSlotDialog(2);
  const auto holds = [](const dspsim::DeviceState& now, const dspsim::PresetSlot& what) {
    return now.Image == what.Image && now.Block == what.Block;
  };
  const auto windowShowsTheDevice = [&] {
    PackParamImage();
    PackSystemBlock();
    const dspsim::DeviceState now = device.State();
    return std::equal(ParamImage.begin(), ParamImage.end(), now.Image.begin()) &&
           std::equal(SystemBlock.begin(), SystemBlock.end(), now.Block.begin());
  };
  int stage = 0;
  bool waitGivenUp = false;
  CString shownMaster;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_UPLOAD_WAIT) waitGivenUp = true;
  };
  dlg.Script = [&] {
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        device.AddFault("pause cmd=04 index=30");
        dlg.PostMessage(WM_PRESET_ACTION, 0, 0);
        ++stage;
        return false;
      case 1:
        // The program has given up waiting: the device answers again.
        if (!waitGivenUp) return false;
        device.Simulator().ClearFaults();
        ++stage;
        return false;
      default:
        if (boxes.Requests.empty() || dlg.Above.Open != 0 || !windowShowsTheDevice()) return false;
        shownMaster = platform::test::WindowText(platform::test::FindChild(dlg, kMasterEditId));
        return true;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  const dspsim::DeviceState now = device.State();
  dspsim::PresetSlot settings;
  settings.Image = before.Image;
  settings.Block = before.Block;
  const bool keptItsSettings = holds(now, settings);
  const bool tookThePreset = holds(now, before.Presets[2]);
  EXPECT_TRUE(keptItsSettings || tookThePreset) << "the device holds part of each";
  EXPECT_TRUE(windowShowsTheDevice());
  EXPECT_EQ(shownMaster == L"-20dB", tookThePreset) << "the master volume box shows the device's";
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Text,
            tookThePreset
                ? L"The device sent the preset late. It now holds the preset, and the window shows it."
                : L"The device did not load the preset. It keeps the settings it had, and the window "
                  L"shows them.");
}

INSTANTIATE_TEST_SUITE_P(Links, LatePreset,
                         ::testing::Values(LinkCase{"Tcp", SimulatedDevice::Link::kTcp},
                                           LinkCase{"Hid", SimulatedDevice::Link::kHid}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every parameter tuned, saved to a file through the file dialog, everything reset, and the file
// loaded back: the device holds every byte it held at the save.
TEST_F(MainWindowTest, APresetFileSavedAndLoadedBackRestoresEveryParameterOnTheDevice) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto path = TempFolder("preset-file") / "tuned.txt";
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes(IDYES);
  FileDialogPicker picker(path);
  DialogSteps steps(dlg);
  steps.Add(kFileTitleId, [](HWND d) { ClickButton(d, kSavePcButtonId); });
  steps.Add(kFileTitleId, [](HWND d) { ClickButton(d, kLoadPcButtonId); });
  dspsim::DeviceState saved;
  int stage = 0;
  auto deviceHolds = [&](const dspsim::DeviceState& s) {
    const dspsim::DeviceState now = device.State();
    return now.Image == s.Image && now.Block == s.Block;
  };
  dlg.Script = [&] {
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        for (int k = 0; k < 12; ++k) {
          Model.BandGains[k][k] = 100 + k;
          Model.HighPassFreqs[k] = 40 + k;
          Model.OutputVolumes[k] = 5 + k;
          Model.RouteMasks[k] = 1 << k;
        }
        Model.MasterVolume = 12;
        ++stage;
        return false;
      case 1:
        // The edits are on the device once two uploads found nothing left to send.
        PackParamImage();
        PackSystemBlock();
        if (!std::equal(ParamImage.begin(), ParamImage.end(), device.State().Image.begin()) ||
            !std::equal(SystemBlock.begin(), SystemBlock.end(), device.State().Block.begin()))
          return false;
        saved = device.State();
        platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4, 4});
        ++stage;
        return false;
      case 2:
        if (!steps.Done() && !std::filesystem::exists(path)) return false;
        if (!std::filesystem::exists(path)) return false;
        dlg.ResetAllParameters(FALSE);
        ++stage;
        return false;
      case 3:
        if (deviceHolds(saved)) return false;
        platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4, 4});
        ++stage;
        return false;
      default:
        return steps.Done() && deviceHolds(saved);
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_EQ(Model.BandGains[11][11], 111);
  std::filesystem::remove_all(path.parent_path());
}

// The file dialog alone: Esc and its Cancel button close it without an action, Enter does
// nothing, an action number above 3 does nothing, and a cancelled open dialog of "Load Sound
// From PC" leaves no window open.
TEST_F(MainWindowTest, TheFileDialogClosesWithoutAnActionAndEnterDoesNothing) {
  AppMainWindow dlg(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  MessageBoxRecorder boxes;
  FileDialogPicker cancelled;
  DialogSteps steps(dlg);
  bool openAfterEnter = false;
  CString title, captions;
  steps.Add(kFileTitleId, [&](HWND d) {
    title = platform::test::WindowText(platform::test::FindChild(d, kFileTitleId));
    platform::test::PressKey(VK_RETURN);
    platform::test::PostToUiThread([&, d] {
      openAfterEnter = IsWindow(d) && platform::test::Visible(d);
      platform::test::PressKey(VK_ESCAPE);
    });
  });
  steps.Add(kFileTitleId, [](HWND d) { ClickButton(d, IDCANCEL); });
  steps.Add(kFileTitleId, [](HWND d) { ClickButton(d, kLoadPcButtonId); });
  LRESULT unknownAction = -1;
  int stage = 0;
  dlg.Script = [&] {
    if (dlg.Above.Open != 0) return false;
    if (stage < 3) {
      // Each click apart from the one before, so that two do not make a double click.
      platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4 + 20 * stage, 4});
      ++stage;
      return false;
    }
    unknownAction = dlg.SendMessage(WM_PRESET_ACTION, 4, 0);
    return steps.Done();
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(title, L"File");
  ASSERT_EQ(cancelled.Requests.size(), 1u) << "only Load Sound From PC opened a file dialog";
  EXPECT_TRUE(cancelled.Requests[0].Open);
  EXPECT_TRUE(boxes.Requests.empty());
  EXPECT_EQ(unknownAction, 0);
  EXPECT_EQ(dlg.Above.Open, 0);
  EXPECT_EQ(dlg.Above.Opened, 3) << "three file dialogs; the open dialog was answered";
}

struct FirmwareCase {
  const char* Name;
  SimulatedDevice::Link Link;
};

class FirmwareFromTheOpenDialog : public MainWindowTest,
                                  public ::testing::WithParamInterface<FirmwareCase> {};

// The image picked in the open dialog is checked, held, and transferred block by block with the
// progress dialog open over the main window.
TEST_P(FirmwareFromTheOpenDialog, IsTransferredWithTheProgressDialog) {
  SimulatedDevice device(GetParam().Link, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder(GetParam().Name);
  const auto path = folder / "system_RZ3C.img";
  const std::vector<uint8_t> image = WriteFirmwareImage(path, 56 * 9 + 20);
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  FileDialogPicker picker(path);
  bool progressSeen = false;
  const int id = platform::AddModalObserver([&](HWND window, bool entering) {
    if (entering && platform::test::FindChild(window, kProgressBarId)) progressSeen = true;
  });
  bool asked = false;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
    if (!asked) {
      asked = true;
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kUpdataButtonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, kUpdataButtonId)));
      return false;
    }
    return device.Simulator().Firmware().TransfersCompleted == 1 && dlg.Above.Open == 0;
  };
  dlg.DoModal();
  platform::RemoveModalObserver(id);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_EQ(picker.Requests.size(), 1u);
  EXPECT_EQ(picker.Requests[0].FilterText, L"(*.img)|*.img|(*.*)|*.*||");
  EXPECT_TRUE(progressSeen);
  const dspsim::FirmwareStatus firmware = device.Simulator().Firmware();
  EXPECT_EQ(firmware.LastResult, 1);
  EXPECT_TRUE(std::equal(image.begin(), image.end() - 1, firmware.Data.begin()));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Links, FirmwareFromTheOpenDialog,
                         ::testing::Values(FirmwareCase{"Tcp", SimulatedDevice::Link::kTcp},
                                           FirmwareCase{"Hid", SimulatedDevice::Link::kHid}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A device that ignores the request to enter its upgrade mode: after the read's time the user is
// told, and the upload runs again.
TEST_F(MainWindowTest, AnUpgradeTheDeviceNeverStartsIsToldAndTheUploadRunsAgain) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder("ignored-upgrade");
  const auto path = folder / "system_RZ3C.img";
  const std::vector<uint8_t> image = WriteFirmwareImage(path, 100);
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  FileDialogPicker picker(path);
  int stage = 0;
  dlg.Script = [&] {
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        device.AddFault("ignore cmd=14 count=0");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kUpdataButtonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, kUpdataButtonId)));
        ++stage;
        return false;
      case 1:
        if (boxes.Requests.empty()) return false;
        Model.BandGains[1][7] = 66;
        ++stage;
        return false;
      default:
        return EditedWord(device.State().Image) == 66;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Text,
            L"The device did not start the upgrade. Your settings are sent to the device again.");
  std::filesystem::remove_all(folder);
}

// A preset file whose values differ from the factory device's in every output.
PresetFileValues TunedFileValues() {
  PresetFileValues values;
  for (int k = 0; k < kOutputCount; ++k) {
    PresetOutputValues& out = values.Outputs[k];
    out.Level = 5 + k;
    for (int b = 0; b < kBandCount; ++b) {
      out.BandFreqs[b] = 25 * (b + 1);
      out.BandGains[b] = 100 + b;
      out.BandQs[b] = 2.5;
    }
    out.HighPassFreq = 40 + k;
    out.LowPassFreq = 15000 + k;
    values.RouteMasks[k] = 1 << k;
  }
  values.MasterVolume = 12;
  return values;
}

// A file load takes one upload tick per changed chunk of each image. The connection lost after
// three of them, the device comes back with most of the file missing: its read rightly shows the
// device's settings, and the user is told that the changes did not reach it.
TEST_F(MainWindowTest, AFileLoadCutShortByALostConnectionIsToldAfterTheReconnectsRead) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder("cut-upload");
  const auto path = folder / "tuned.txt";
  {
    const std::string bytes = PresetFileBytes(TunedFileValues());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // CH12's low-pass frequency lies in the image's last chunk, the last to be sent.
  const int lastField = OutputFieldsOf(11).LowPassFreq;
  const auto factoryWord = [&] {
    return device.State().Image[lastField] << 8 | device.State().Image[lastField + 1];
  };
  const int factoryLowPass = factoryWord();
  ASSERT_NE(factoryLowPass, 15011);
  AppMainWindow dlg(device.Settings());
  MessageBoxRecorder boxes;
  FileDialogPicker picker(path);
  DialogSteps steps(dlg);
  steps.Add(kFileTitleId, [](HWND d) { ClickButton(d, kLoadPcButtonId); });
  int uploadTicksOfTheFile = 0;
  bool leftUnsent = false;
  bool dropped = false;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id != TIMER_DIFF_SYNC || dropped || Model.MasterVolume != 12) return;
    if (++uploadTicksOfTheFile < 3) return;
    PackParamImage();
    PackSystemBlock();
    leftUnsent = FirstChangedParamChunk(ParamImage, ParamImageShadow) >= 0;
    device.CloseConnection();
    dropped = true;
  };
  int stage = 0;
  HWND window = nullptr;
  dlg.Script = [&] {
    window = dlg.GetSafeHwnd();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || dlg.Above.Open != 0) return false;
        platform::test::ClickWindow(platform::test::FindChild(dlg, kFileButtonId), POINT{4, 4});
        ++stage;
        return false;
      default:
        return dropped && dlg.BlocksDecoded == 2 && !boxes.Requests.empty();
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut) << "stage " << stage;
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(leftUnsent) << "the connection went while the file was still on its way";
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Text,
            L"The changes made before the device was read did not reach it. The window now shows the "
            L"device's settings.");
  EXPECT_EQ(boxes.Requests[0].Owner, window);
  EXPECT_EQ(factoryWord(), factoryLowPass) << "the file's end never reached the device";
  EXPECT_EQ(Model.LowPassFreqs[11], factoryLowPass) << "the window shows the device's value, read again";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace main_window_test
