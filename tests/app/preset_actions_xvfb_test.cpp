// Tests in the real window under Xvfb, driven by xdotool, against the simulated device over
// TCP: a preset saved to a file and loaded back through the file dialog restores every parameter
// on the device; a device preset stored under a typed name and recalled round-trips; a firmware
// image picked in the open dialog of the setup dialog's upgrade is transferred with the progress
// dialog. The DPI comes from
// VELTRA_XVFB_DPI (96 or 192: classes 0 and 4), the UI language from VELTRA_UI_LANGUAGE (1033 or
// 2052). Every window on the way is saved as a picture in VELTRA_SHOT_DIR, else in the build's
// snapshots folder.
#include "fixed_state.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/combobox.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "simulated_device.h"
#include "test_support/control_readers.h"
#include "test_support/ui_test_replies.h"
#include "ui/dpi.h"
#include "xvfb_test_settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib and cairo last: their macros would clash with the layer's names.
#include "screen_png.h"
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

// The name box and the list of the open and save dialogs, and a message box's text (the file
// dialogs' labels share that id).
constexpr int kFileNameBox = 1003;
constexpr int kFileList = 1002;
constexpr int kBoxText = 0xFFFF;
constexpr int kSlot = 3;

bool Holds(HWND window, int id) {
  return platform::test::FindChild(window, id) != nullptr;
}

// xdotool arguments that click the middle of a dialog's control, and then wait longer than a
// double click takes, so that the next click is a click of its own.
std::string ClickOn(HWND dialog, int id) {
  return "mousemove " + ScreenMiddle(platform::test::FindChild(dialog, id)) + " sleep 0.3 click 1 sleep 0.6";
}

// Types a text where the pointer is: xdotool takes the rest of its command line as the text,
// so the text ends one command.
std::string TypeText(const std::string& text) {
  return "type --delay 40 '" + text + "'";
}

bool IsFileDialog(HWND w) {
  return Holds(w, kFileTitleId);
}
bool IsSetupDialog(HWND w) {
  return Holds(w, kSetupFirmwareButtonId);
}
bool IsSlotDialog(HWND w) {
  return Holds(w, kSlotComboId);
}
bool IsFileNameDialog(HWND w) {
  return Holds(w, kFileNameBox);
}
bool IsProgressDialog(HWND w) {
  return Holds(w, kProgressBarId);
}
bool IsMessageBox(HWND w) {
  return Holds(w, kBoxText) && !Holds(w, kFileNameBox) && !Holds(w, kProgressBarId) &&
         (Holds(w, IDOK) || Holds(w, IDYES));
}

// A walk through the windows the program opens: each step waits until the active window is one
// its test picks (and not the one the step before acted in), lets it show for a moment, saves it
// as a picture when the step names one, and has xdotool act in it. Steps may be added while the
// walk runs.
class XdotoolWalk {
 public:
  struct Step {
    std::function<bool(HWND)> Is;
    // The picture's name; none saves no picture.
    std::string Shot;
    // xdotool command lines run one after the other; none acts on nothing.
    std::function<std::vector<std::string>(HWND)> Commands;
    std::chrono::milliseconds Settle{700};
    // The step acts in the window the step before acted in.
    bool SameWindow = false;
  };

  // A walk that gives up after the patience, with time left for the main window to close.
  XdotoolWalk(const XvfbServer& server, Display* probe, std::string name,
              std::chrono::seconds patience = std::chrono::seconds(100))
      : Server(server),
        Probe(probe),
        Name(std::move(name)),
        Deadline(std::chrono::steady_clock::now() + patience) {}

  void Add(Step step) { Steps.push_back(std::move(step)); }
  bool Done() const { return Next == Steps.size() && !Input; }
  std::size_t StepsDone() const { return Next; }

  // True once the walk has taken longer than its patience.
  bool Overdue() const { return std::chrono::steady_clock::now() > Deadline; }

  // Closes the window above the main window, one a call: true once none is left (the progress
  // dialog closes when the progress is complete).
  bool CloseWindowsAbove(const CWnd& mainWindow) {
    HWND top = platform::test::TopModalWindow();
    if (top == nullptr || top == mainWindow.GetSafeHwnd()) return true;
    if (IsProgressDialog(top)) {
      ProgressPermille = 1000;
    } else {
      ::PostMessageW(top, WM_COMMAND,
                     MAKEWPARAM(IsMessageBox(top) && Holds(top, IDNO) ? IDNO : IDCANCEL, BN_CLICKED), 0);
    }
    return false;
  }

  // One look from the window's script; returns Done().
  bool Advance() {
    if (Input) {
      if (!Input->Done()) return false;
      EXPECT_EQ(Input->ExitCode(), 0) << Name << " step " << Next;
      Input.reset();
      ++Next;
      return Done();
    }
    if (Next >= Steps.size()) return true;
    const Step& step = Steps[Next];
    HWND top = platform::test::TopModalWindow();
    if (top == nullptr || (top == ActedIn) != step.SameWindow || !step.Is(top)) {
      Seen = nullptr;
      return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (top != Seen) {
      Seen = top;
      SeenAt = now;
      return false;
    }
    if (now - SeenAt < step.Settle) return false;
    if (!step.Shot.empty()) SaveShot(top, step.Shot);
    ActedIn = top;
    std::string line = "sleep 0.1";
    if (step.Commands) {
      const std::vector<std::string> commands = step.Commands(top);
      for (std::size_t i = 0; i < commands.size(); ++i)
        line = i == 0 ? commands[i] : line + " && DISPLAY=" + Server.Name() + " xdotool " + commands[i];
    }
    Input = std::make_unique<XdoTool>(Server.Name(), line);
    return false;
  }

 private:
  void SaveShot(HWND window, const std::string& shot) {
    platform::FlushDisplay();
    XSync(Probe, False);
    const RECT r = platform::test::WindowRect(window);
    const std::string path = ShotFolder() + "/" + Name + "-" + shot + "-" + std::to_string(XvfbTestDpi()) +
                             (XvfbTestLanguage() == 2052 ? "-zh" : "-en") + ".png";
    EXPECT_TRUE(SaveScreenPng(Probe, r, path)) << path;
  }

  const XvfbServer& Server;
  Display* Probe;
  std::string Name;
  std::vector<Step> Steps;
  std::size_t Next = 0;
  HWND Seen = nullptr;
  HWND ActedIn = nullptr;
  std::chrono::steady_clock::time_point SeenAt;
  std::chrono::steady_clock::time_point Deadline;
  std::unique_ptr<XdoTool> Input;
};

// A button of the main window clicked, once no other window is above the main window.
XdotoolWalk::Step MainWindowStep(const CWnd& mainWindow, int button) {
  return {[&mainWindow](HWND w) { return w == mainWindow.GetSafeHwnd(); }, "",
          [button](HWND w) { return std::vector<std::string>{ClickOn(w, button)}; }};
}

// A button of the file dialog clicked.
XdotoolWalk::Step FileDialogStep(int button, std::string shot) {
  return {IsFileDialog, std::move(shot),
          [button](HWND w) { return std::vector<std::string>{ClickOn(w, button)}; }};
}

// The names the open or save dialog's list shows.
std::vector<CString> ListedNames(HWND dialog) {
  return platform::test::ListBoxTexts(platform::test::FindChild(dialog, kFileList));
}

// A path typed into the open or save dialog's name box, over what it holds, and Enter (a folder's
// path opens the folder in the dialog); the names the dialog listed before are kept in listed
// when it is given. sameWindow: the dialog a step before typed into.
XdotoolWalk::Step FileNameStep(std::string shot, const std::filesystem::path& path,
                               std::vector<CString>* listed = nullptr, bool sameWindow = false) {
  XdotoolWalk::Step step{IsFileNameDialog, std::move(shot), [path, listed](HWND w) {
                           if (listed != nullptr) *listed = ListedNames(w);
                           return std::vector<std::string>{
                               ClickOn(w, kFileNameBox) + " key End key --repeat 80 BackSpace",
                               TypeText(path.string()), "sleep 0.3 key Return sleep 0.3"};
                         }};
  step.SameWindow = sameWindow;
  return step;
}

// A message box answered with its first button (Yes, else OK); its text is kept.
XdotoolWalk::Step MessageBoxStep(std::string shot, std::vector<CString>& texts) {
  return {IsMessageBox, std::move(shot), [&texts](HWND w) {
            texts.push_back(platform::test::WindowText(platform::test::FindChild(w, kBoxText)));
            return std::vector<std::string>{ClickOn(w, Holds(w, IDYES) ? IDYES : IDOK)};
          }};
}

// The slot combo of a slot dialog dropped, moved up to its first item and down to the slot.
std::string ChooseSlot(HWND dialog) {
  return ClickOn(dialog, kSlotComboId) + " key --delay 100 --repeat " + std::to_string(kModeCount) +
         " Up key --delay 150 --repeat " + std::to_string(kSlot) + " Down sleep 0.3 key Return sleep 0.4";
}

// The device holds the parameters and the system block of the state.
bool DeviceHolds(const dspsim::DeviceState& now, const dspsim::DeviceState& state) {
  return now.Image == state.Image && now.Block == state.Block;
}

// The packed model is on the device: every edit has reached it.
bool ModelOnDevice(const dspsim::DeviceState& state) {
  PackParamImage();
  PackSystemBlock();
  return std::equal(ParamImage.begin(), ParamImage.end(), state.Image.begin()) &&
         std::equal(SystemBlock.begin(), SystemBlock.end(), state.Block.begin());
}

std::filesystem::path TempFolder(const char* name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("veltra-xvfb-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::create_directories(folder);
  return folder;
}

class PresetActionsXvfb : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    // Room for the main window at class 4 and the dialogs above it.
    if (!UseXvfbDisplay({2560, 1600, XvfbTestDpi()}, Server)) return;
    Probe = XOpenDisplay(Server->Name().c_str());
  }
  static void TearDownTestSuite() {
    if (Probe) XCloseDisplay(Probe);
    Probe = nullptr;
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    Server = nullptr;
  }

  void SetUp() override {
    if (!Server || !Probe) GTEST_SKIP() << "Xvfb is not available";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not available";
    MainWindowTest::SetUp();
    // The message boxes open in the real window, where xdotool answers them.
    platform::test::SetMessageBoxReply(platform::test::OpenEveryBox);
    UiLanguageId = XvfbTestLanguage();
    SetThreadUILanguage(UiLanguageId);
  }

  bool Chinese() const { return UiLanguageId == 2052; }

  static XvfbServer* Server;
  static Display* Probe;
};

XvfbServer* PresetActionsXvfb::Server = nullptr;
Display* PresetActionsXvfb::Probe = nullptr;

// Every parameter tuned, saved to a file through the file dialog and the save dialog (CH4 at OFF
// asks first) under a name typed in Chinese and German letters, everything reset, and the file
// loaded back through the open dialog: the device holds every byte it held at the save. Both
// dialogs list the names of other languages in the folder.
TEST_F(PresetActionsXvfb, APresetFileSavedAndLoadedBackRestoresEveryParameterOnTheDevice) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder("preset-file");
  const auto path = folder / "\xE9\x85\x8D\xE7\xBD\xAE \xC3\xBC.txt";  // "配置 ü.txt"
  std::ofstream(folder / "pr\xC3\xA9set.txt") << "x";                  // "préset.txt"
  std::ofstream(folder / "\xE6\x8A\xA5\xE5\x91\x8A.txt") << "x";       // "报告.txt"
  std::vector<CString> saveListed;
  std::vector<CString> openListed;
  ScriptedMainWindow dlg;
  const AsMainWindow asMain(dlg);
  dlg.UseLinkSettings(device.Settings());
  dlg.Patience = std::chrono::seconds(120);
  WindowsAbove above(dlg);
  XdotoolWalk walk(*Server, Probe, "preset-file");
  std::vector<CString> boxes;
  dspsim::DeviceState saved;
  int stage = 0;
  dlg.Script = [&] {
    if (walk.Overdue()) return walk.CloseWindowsAbove(dlg);
    const bool walkDone = walk.Advance();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
        presets_test::SetFixedState();
        ++stage;
        return false;
      case 1:
        if (!ModelOnDevice(device.State())) return false;
        saved = device.State();
        walk.Add(MainWindowStep(dlg, kFileButtonId));
        walk.Add(FileDialogStep(kSavePcButtonId, "file-dialog"));
        walk.Add(MessageBoxStep("off-question", boxes));
        walk.Add(FileNameStep("", folder));
        walk.Add(FileNameStep("save-dialog", path, &saveListed, true));
        walk.Add(MessageBoxStep("saved", boxes));
        ++stage;
        return false;
      case 2:
        if (!walkDone || !std::filesystem::exists(path)) return false;
        dlg.ResetAllParameters(FALSE);
        ++stage;
        return false;
      case 3:
        if (DeviceHolds(device.State(), saved) || !ModelOnDevice(device.State())) return false;
        walk.Add(MainWindowStep(dlg, kFileButtonId));
        walk.Add(FileDialogStep(kLoadPcButtonId, ""));
        walk.Add(FileNameStep("", folder));
        walk.Add(FileNameStep("open-dialog", path, &openListed, true));
        ++stage;
        return false;
      default:
        return walkDone && DeviceHolds(device.State(), saved);
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut || walk.Overdue()) << "stage " << stage << ", steps done " << walk.StepsDone();
  EXPECT_TRUE(DeviceHolds(device.State(), saved));
  EXPECT_EQ(Model.OutputVolumes[3], kLevelOff);
  EXPECT_EQ(Model.MasterVolume, 17);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(boxes[0].IsEmpty()) << "the question about the output at OFF";
  EXPECT_EQ(boxes[1], Chinese() ? CString(L"恭喜，保存数据成功！") : CString(L"Save the data successfully!"));
  const std::vector<CString> before = {L"[..]", L"pr\u00E9set.txt", L"\u62A5\u544A.txt"};
  const std::vector<CString> after = {L"[..]", L"pr\u00E9set.txt", L"\u62A5\u544A.txt",
                                      L"\u914D\u7F6E \u00FC.txt"};
  EXPECT_EQ(saveListed, before);
  EXPECT_EQ(openListed, after);
  std::filesystem::remove_all(folder);
}

// The tuned parameters stored in slot 3 under a name typed in the save dialog, everything reset,
// and slot 3 recalled in the load dialog: the device holds the stored parameters again, and the
// slot its name.
TEST_F(PresetActionsXvfb, ADevicePresetStoredAndRecalledRoundTrips) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const std::wstring name = Chinese() ? L"舞台三号" : L"Stage 3";
  ScriptedMainWindow dlg;
  const AsMainWindow asMain(dlg);
  dlg.UseLinkSettings(device.Settings());
  dlg.Patience = std::chrono::seconds(120);
  WindowsAbove above(dlg);
  XdotoolWalk walk(*Server, Probe, "device-preset");
  std::vector<CString> boxes;
  CString typedName;
  dspsim::DeviceState saved;
  const DeviceName expectedName = DeviceNameOf(name);
  int stage = 0;
  dlg.Script = [&] {
    if (walk.Overdue()) return walk.CloseWindowsAbove(dlg);
    const bool walkDone = walk.Advance();
    const dspsim::DeviceState now = device.State();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
        presets_test::SetFixedState();
        ++stage;
        return false;
      case 1:
        if (!ModelOnDevice(now)) return false;
        saved = now;
        walk.Add(MainWindowStep(dlg, kFileButtonId));
        walk.Add(FileDialogStep(kSaveDspButtonId, ""));
        walk.Add(MessageBoxStep("", boxes));
        walk.Add({IsSlotDialog, "save-slot-dialog", [&](HWND w) {
                    return std::vector<std::string>{
                        ChooseSlot(w) + " " + ClickOn(w, kNameEditId) + " key End key --repeat 30 BackSpace",
                        TypeText(platform::ToUtf8(name)), "sleep 0.5"};
                  }});
        // The typed name seen in its box, then the dialog's OK.
        walk.Add({IsSlotDialog, "save-slot-dialog-named",
                  [&](HWND w) {
                    typedName = platform::test::WindowText(platform::test::FindChild(w, kNameEditId));
                    return std::vector<std::string>{ClickOn(w, IDOK)};
                  },
                  std::chrono::milliseconds(100), true});
        walk.Add(MessageBoxStep("stored", boxes));
        ++stage;
        return false;
      case 2:
        if (!walkDone || now.Presets[kSlot].Image != saved.Image ||
            !SlotHasName(now.Presets[kSlot], expectedName))
          return false;
        dlg.ResetAllParameters(FALSE);
        ++stage;
        return false;
      case 3:
        if (DeviceHolds(now, saved) || !ModelOnDevice(now)) return false;
        walk.Add(MainWindowStep(dlg, kFileButtonId));
        walk.Add(FileDialogStep(kLoadDspButtonId, ""));
        walk.Add({IsSlotDialog, "load-slot-dialog",
                  [](HWND w) { return std::vector<std::string>{ChooseSlot(w) + " " + ClickOn(w, IDOK)}; }});
        ++stage;
        return false;
      default:
        return walkDone && DeviceHolds(now, saved) && ModelOnDevice(now) && Model.CurMode.load() == kSlot;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut || walk.Overdue()) << "stage " << stage << ", steps done " << walk.StepsDone();
  EXPECT_EQ(typedName, CString(name.c_str()));
  EXPECT_TRUE(device.State().Presets[kSlot].Image == saved.Image) << "the slot holds the stored parameters";
  EXPECT_TRUE(device.State().Presets[kSlot].Block == saved.Block);
  EXPECT_TRUE(DeviceHolds(device.State(), saved));
  EXPECT_EQ(device.State().CurrentMode, kSlot);
  EXPECT_TRUE(SlotHasName(device.State().Presets[kSlot], expectedName));
  EXPECT_EQ(Model.ModeNames[kSlot].Get(), expectedName);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Chinese() ? CString(L"恭喜，保存数据成功！") : CString(L"Save the data successfully!"));
}

std::vector<uint8_t> FirmwareImage(std::size_t n) {
  std::vector<uint8_t> bytes(n);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    sum += bytes[i];
  }
  bytes[n - 1] = static_cast<uint8_t>(sum);
  return bytes;
}

// The setup dialog's firmware upgrade opens the open dialog; the image of the device's model
// picked there by its typed path is checked, held, and transferred block by block while the progress dialog
// is open; each block request of the device comes a little late, so that the dialog is seen.
TEST_F(PresetActionsXvfb, AFirmwareImagePickedInTheOpenDialogIsTransferredWithTheProgressDialog) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  const auto folder = TempFolder("firmware");
  const auto path = folder / "system_RZ3C.img";
  const std::vector<uint8_t> image = FirmwareImage(kFirmwareFrameBlockSize * 16 + 9);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  ScriptedMainWindow dlg;
  const AsMainWindow asMain(dlg);
  dlg.UseLinkSettings(device.Settings());
  dlg.Patience = std::chrono::seconds(90);
  WindowsAbove above(dlg);
  XdotoolWalk walk(*Server, Probe, "firmware");
  std::uint64_t progressShown = 0;
  int stage = 0;
  dlg.Script = [&] {
    if (walk.Overdue()) return walk.CloseWindowsAbove(dlg);
    const bool walkDone = walk.Advance();
    switch (stage) {
      case 0:
        if (dlg.BlocksDecoded == 0 || above.Open != 0) return false;
        device.AddFault("delay cmd=FF ms=300 count=0");
        walk.Add(MainWindowStep(dlg, kSetupButtonId));
        walk.Add({IsSetupDialog, "",
                  [](HWND w) { return std::vector<std::string>{ClickOn(w, kSetupFirmwareButtonId)}; }});
        walk.Add(FileNameStep("open-dialog", path));
        walk.Add({IsProgressDialog, "progress-dialog",
                  [&](HWND) {
                    progressShown = ProgressPermille.load();
                    return std::vector<std::string>{};
                  },
                  std::chrono::milliseconds(1500)});
        ++stage;
        return false;
      default:
        return walkDone && device.Simulator().Firmware().TransfersCompleted == 1 && above.Open == 0;
    }
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut || walk.Overdue()) << "stage " << stage << ", steps done " << walk.StepsDone();
  const dspsim::FirmwareStatus firmware = device.Simulator().Firmware();
  EXPECT_EQ(firmware.TransfersCompleted, 1);
  EXPECT_EQ(firmware.LastResult, 1);
  EXPECT_TRUE(std::equal(image.begin(), image.end() - 1, firmware.Data.begin()));
  EXPECT_GT(progressShown, 0u) << "the dialog showed a transfer under way";
  EXPECT_LT(progressShown, 1000u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace main_window_test
