// A long run of random edits through the main window's controls against the simulated device on
// both links, with the links dropped now and then; between the bursts of edits, preset files
// saved and loaded, device presets stored and recalled, Reset All, a factory reset, and the
// device swapped for one of another model (six outputs, then twelve). At every quiet point, and
// at the end: the device holds the packed model, no frame reached it malformed,
// nothing the device held was lost across a drop or a preset recall, every control of the window
// shows what the model holds (window_agreement.h), and memory stays flat.
//
// VELTRA_SOAK_SECONDS sets the run's length (60 s by default), VELTRA_SOAK_SEED its seed (the
// seed is printed, so a failing run can be replayed), VELTRA_SOAK_TRAIL=1 prints every action,
// VELTRA_SOAK_FRAME_LOG=PATH writes the device's log of frames there, VELTRA_SOAK_KEEP_GOING=1
// goes on after a fault to find more.
#include "dialog_actions.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"
#include "main_window_fixture.h"
#include "memory_samples.h"
#include "model/images.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/display.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "soak_device.h"
#include "test_support/control_readers.h"
#include "window_actions.h"
#include "window_agreement.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace soak {
namespace {

using main_window_test::ScriptedMainWindow;

constexpr int kTicksPerSecond = 50;  // the script timer's 20 ms
constexpr int kSettleTicks = 30 * kTicksPerSecond;
// How long the window's timers have at a quiet point to bring every control along (the curve
// view follows on its own timer).
constexpr int kAgreementTicks = 3 * kTicksPerSecond;
// How long the run may go on past its time to reach a quiet point and end.
constexpr double kOvertimeSeconds = 90;

struct Settings {
  double Seconds = 60;
  std::uint64_t Seed = 0;
  bool Trail = false;
  bool KeepGoing = false;
};

Settings FromEnvironment() {
  Settings settings;
  if (const char* seconds = std::getenv("VELTRA_SOAK_SECONDS")) settings.Seconds = std::atof(seconds);
  if (const char* seed = std::getenv("VELTRA_SOAK_SEED"))
    settings.Seed = std::strtoull(seed, nullptr, 0);
  else
    settings.Seed = std::random_device{}() | static_cast<std::uint64_t>(std::random_device{}()) << 32;
  if (const char* trail = std::getenv("VELTRA_SOAK_TRAIL")) settings.Trail = trail[0] == '1';
  if (const char* on = std::getenv("VELTRA_SOAK_KEEP_GOING")) settings.KeepGoing = on[0] == '1';
  return settings;
}

// The device's two images as the model packs them.
struct Images {
  std::array<BYTE, kParamImageSize> Image{};
  std::array<BYTE, kSystemBlockSize> Block{};
  bool operator==(const Images&) const = default;
};

Images PackedModel() {
  PackParamImage();
  PackSystemBlock();
  Images packed;
  packed.Image = ParamImage;
  packed.Block = SystemBlock;
  return packed;
}

Images DeviceImages(const dspsim::DeviceState& state) {
  Images held;
  std::copy(state.Image.begin(), state.Image.end(), held.Image.begin());
  std::copy(state.Block.begin(), state.Block.end(), held.Block.begin());
  return held;
}

// "image 81: 150 -> 140, block 3: ..." for the first few bytes that differ.
std::string Differences(const Images& want, const Images& have) {
  std::string text;
  int shown = 0, total = 0;
  auto note = [&](const char* where, std::size_t i, int a, int b) {
    ++total;
    if (shown++ < 8)
      text += std::string(where) + " " + std::to_string(i) + ": " + std::to_string(a) + " -> " +
              std::to_string(b) + ", ";
  };
  for (std::size_t i = 0; i < want.Image.size(); ++i)
    if (want.Image[i] != have.Image[i]) note("image", i, want.Image[i], have.Image[i]);
  for (std::size_t i = 0; i < want.Block.size(); ++i)
    if (want.Block[i] != have.Block[i]) note("block", i, want.Block[i], have.Block[i]);
  return text + std::to_string(total) + " bytes differ";
}

std::string Narrow(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return out;
}

// The text as UTF-8, for the summary of message boxes.
std::string Utf8(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<std::uint32_t>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* const kDeviceIds[] = {"VD2-DSP12", "QX6-DSP6", "RZA-DSP10"};
// One of each DPI class.
constexpr int kDpis[] = {96, 120, 144, 168, 192};

class SoakRun {
 public:
  SoakRun(const Settings& settings, ScriptedMainWindow& window, DualLinkDevice& device)
      : Config(settings),
        Window(window),
        Device(device),
        Random(settings.Seed),
        Actions(Random),
        Dialogs(window, Actions, Queue, Faults, [this](std::string text) { Note(std::move(text)); }),
        Start(std::chrono::steady_clock::now()),
        PresetFile(std::filesystem::temp_directory_path() /
                   ("veltra-soak-" + std::to_string(getpid()) + ".txt")),
        Factory(DeviceImages(device.State())) {}

  ~SoakRun() { std::filesystem::remove(PresetFile); }

  // One tick of the main window's script timer; true when the run is over.
  bool Tick();

  const std::vector<std::string>& FaultsFound() const { return Faults; }
  const std::vector<MemorySample>& Memory() const { return MemoryTrail; }
  void PrintSummary() const;
  const std::filesystem::path& PresetFilePath() const { return PresetFile; }
  // What the last few actions were, for a failure's report.
  std::string RecentActions() const;
  bool Finished() const { return Phase == Stage::kDone; }
  // The message box hook tells of each box it answered.
  void BoxAnswered() { ++BoxesAnswered; }

 private:
  enum class Stage { kFirstRead, kEditing, kSettling, kDone };
  enum class Drop { kTcp, kHid, kBoth };

  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  }
  bool LinkUp() const { return UsbConnected.load() == 1 || LinkClient.GetTcpState() != TcpClient::kNone; }
  bool ReadDialogOpen() const {
    HWND above = Dialogs.DialogAbove();
    // Id 1252 is also a cell of the mixing dialog: the read's window holds a progress bar there.
    HWND bar = above ? platform::test::FindChild(above, kProgressBarId) : nullptr;
    return bar && platform::GetWindowClassName(bar) == PROGRESS_CLASSW;
  }
  // The link is up, its read is done, nothing waits to be sent and the device has held the
  // packed model for a while.
  bool Settled();
  void BeginBurst();
  void PlanNextEdit();
  void InjectDrop(bool quiet);
  void AfterSettle();
  // True once every control of the window shows what the model holds, or once the window's
  // timers have had their time to bring it along, when what is left is a fault.
  bool WindowAgrees();
  // Reset All from its button, the question answered Yes.
  void PlanResetAll();
  // The device swapped for one of another model: six outputs after any other, else twelve.
  void ConnectAnotherModel();
  // Run inside the open mixing dialog: its cells show the model's levels, and the main window's
  // upload brings them to the device while the dialog stays open. Left out when the device was
  // read since the dialog was planned (a drop in the meantime): a read does not refresh the
  // dialog's cells.
  Step CheckInsideMixingDialog();
  void CheckMixingCells(HWND dialog);
  void Note(std::string action);
  // True once no dialog is left above the main window, which is then closed.
  bool CloseDialogsToEnd();
  void Fault(std::string what) { Faults.push_back(std::move(what) + " (after: " + RecentActions() + ")"); }

  const Settings Config;
  ScriptedMainWindow& Window;
  DualLinkDevice& Device;
  std::mt19937_64 Random;
  WindowActions Actions;
  StepQueue Queue;
  std::vector<std::string> Faults;
  DialogActions Dialogs;
  const std::chrono::steady_clock::time_point Start;
  const std::filesystem::path PresetFile;
  // The device's parameters as it left the factory, which is how the run finds it (and how it
  // finds a device that takes its place).
  Images Factory;
  std::atomic<int> BoxesAnswered{0};

  Stage Phase = Stage::kFirstRead;
  int BurstLeft = 0;
  int BusyDropAt = -1;
  int SettleTicks = 0;
  int StableTicks = 0;
  int AgreementTicks = 0;
  // The run's first steps: two devices met, each with the dialogs opened.
  int EarlySteps = 0;
  int ReplugInTicks = -1;
  int SecondDropInTicks = -1;
  int ClosingTicks = 0;
  HWND StrayDialog = nullptr;
  int StrayTicks = 0;
  // A drop of the link in use: the next quiet point waits for the read that follows it.
  bool AwaitRead = false;
  int BlocksAtDrop = 0;
  int ImagesAtSettle = 0;
  // Reads the soak caused since the last quiet point (drops of the link in use, recalls).
  int ReadsCaused = 0;
  // What the model must equal at the next quiet point, and why.
  std::optional<Images> MustHold;
  std::string MustHoldReason;
  std::array<std::optional<Images>, kModeCount> StoredSlots;
  std::optional<int> SlotToCheck;
  // The device's presets before a store that must be refused.
  std::optional<std::array<dspsim::PresetSlot, kModeCount>> SlotsBefore;
  std::optional<Images> SavedFile;
  std::deque<std::string> Trail;
  std::vector<MemorySample> MemoryTrail;
  dspsim::FrameCounters CountersSeen;
  std::map<std::string, int> Tally;
  std::uint64_t ActionCount = 0;
};

bool SoakRun::CloseDialogsToEnd() {
  // The main window ends on WM_CLOSE only once no dialog runs its own loop above it.
  HWND above = Dialogs.DialogAbove();
  if (!above) return true;
  if (ClosingTicks++ % kTicksPerSecond == 0) ::PostMessageW(above, WM_CLOSE, 0, 0);
  return false;
}

void SoakRun::Note(std::string action) {
  ++ActionCount;
  if (Config.Trail) std::printf("[soak %7.2f] %s\n", Elapsed(), action.c_str());
  Trail.push_back(std::move(action));
  if (Trail.size() > 12) Trail.pop_front();
}

std::string SoakRun::RecentActions() const {
  std::string text;
  for (const std::string& action : Trail) text += action + "; ";
  return text;
}

bool SoakRun::Settled() {
  if (!LinkUp() || DeviceIdentified.load() == 0 || IsImageReadInProgress() || Dialogs.DialogAbove()) {
    StableTicks = 0;
    return false;
  }
  if (AwaitRead && Window.BlocksDecoded <= BlocksAtDrop) return false;
  const Images packed = PackedModel();
  if (!std::equal(packed.Image.begin(), packed.Image.end(), ParamImageShadow.begin()) ||
      !std::equal(packed.Block.begin(), packed.Block.end(), SystemBlockShadow.begin()) ||
      !(DeviceImages(Device.State()) == packed)) {
    StableTicks = 0;
    return false;
  }
  // A few upload ticks with nothing to send: no frame is still on its way.
  return ++StableTicks >= 15;
}

void SoakRun::BeginBurst() {
  Phase = Stage::kEditing;
  BurstLeft = 5 + Actions.Below(36);
  BusyDropAt = Actions.Chance(0.35) ? Actions.Below(BurstLeft) : -1;
}

void SoakRun::InjectDrop(bool quiet) {
  const bool usbInUse = UsbConnected.load() == 1;
  const bool tcpInUse = !usbInUse && LinkClient.GetTcpState() != TcpClient::kNone;
  Drop drop;
  if (quiet) {
    drop = Actions.Chance(0.2) ? Drop::kBoth : usbInUse ? Drop::kHid : Drop::kTcp;
  } else {
    const int pick = Actions.Below(10);
    drop = pick < 4 ? Drop::kTcp : pick < 8 ? Drop::kHid : Drop::kBoth;
  }
  const bool tcp = drop != Drop::kHid, hid = drop != Drop::kTcp;
  const bool inUse = (tcp && tcpInUse) || (hid && usbInUse);
  std::string text = std::string(quiet ? "quiet" : "busy") + " drop of " +
                     (drop == Drop::kTcp   ? "TCP"
                      : drop == Drop::kHid ? "HID"
                                           : "both links") +
                     (inUse ? " (the link in use)" : " (a link not in use)");
  if (tcp) Device.DropTcp();
  if (hid && Device.HidPlugged()) {
    Device.UnplugHid();
    ReplugInTicks = 5 + Actions.Below(100);
  }
  ++Tally[quiet ? "quiet drops" : "busy drops"];
  ++Tally[drop == Drop::kTcp ? "TCP drops" : drop == Drop::kHid ? "HID drops" : "drops of both links"];
  // Now and then the link drops again while the program reconnects or reads.
  if (!quiet && SecondDropInTicks < 0 && Actions.Chance(0.3)) SecondDropInTicks = 15 + Actions.Below(60);
  if (inUse) {
    AwaitRead = true;
    BlocksAtDrop = Window.BlocksDecoded;
    ++ReadsCaused;
  }
  Note(text);
}

void SoakRun::PlanNextEdit() {
  const int pick = Actions.Below(100);
  HWND main = Window.GetSafeHwnd();
  if (pick < 4 || pick >= 97) {
    Action action = pick < 4 ? Dialogs.FilterDialog() : Dialogs.SetupDialog(false);
    Note(action.Text);
    Queue.Add(std::move(action));
  } else if (pick < 9) {
    Action action = Dialogs.MixingDialog(CheckInsideMixingDialog());
    ++Tally["mixing dialogs"];
    Note(action.Text);
    Queue.Add(std::move(action));
  } else {
    Action action =
        Actions.RandomEdit(main, {kMinimizeButtonId, kCloseButtonId, kFileButtonId, kFilterSetupButtonId,
                                  kSetupButtonId, kUpdataButtonId, kExportButtonId, kSaveDspButtonId,
                                  kSavePcButtonId, kLoadDspButtonId, kLoadPcButtonId, kInputVolButtonId});
    Note(action.Text);
    Queue.Add(std::move(action));
  }
  // A user's pause between two edits.
  Queue.Add(Action{"", {Wait(Actions.Below(4))}});
}

Step SoakRun::CheckInsideMixingDialog() {
  const int blocksAtPlan = Window.BlocksDecoded;
  auto cellsChecked = std::make_shared<bool>(false);
  auto ticks = std::make_shared<int>(0);
  return [this, blocksAtPlan, cellsChecked, ticks] {
    HWND dialog = Dialogs.DialogAbove();
    const bool read = Window.BlocksDecoded != blocksAtPlan || IsImageReadInProgress() || ReadDialogOpen() ||
                      !LinkUp() || DeviceIdentified.load() == 0 ||
                      (AwaitRead && Window.BlocksDecoded <= BlocksAtDrop);
    if (read || !dialog || !platform::test::FindChild(dialog, ChInputVolEditIds[0][0])) {
      Note("  the mixing dialog left unchecked (blocks read " + std::to_string(blocksAtPlan) + " -> " +
           std::to_string(Window.BlocksDecoded) + ", reading " + std::to_string(IsImageReadInProgress()) +
           ", progress " + std::to_string(ReadDialogOpen()) + ", link " + std::to_string(LinkUp()) +
           ", identified " + std::to_string(DeviceIdentified.load()) + ", awaiting a read " +
           std::to_string(AwaitRead) + ", dialog " + std::to_string(dialog != nullptr) + ")");
      ++Tally["mixing dialogs unchecked"];
      return true;
    }
    if (!*cellsChecked) {
      CheckMixingCells(dialog);
      *cellsChecked = true;
    }
    const Images packed = PackedModel();
    if (DeviceImages(Device.State()) == packed) {
      ++Tally["mixing dialogs checked"];
      return true;
    }
    if (++*ticks < 10 * kTicksPerSecond) return false;
    Fault("the levels of the open mixing dialog did not reach the device in 10 s: " +
          Differences(packed, DeviceImages(Device.State())));
    return true;
  };
}

void SoakRun::CheckMixingCells(HWND dialog) {
  for (int o = 0; o < kOutputCount; ++o) {
    for (int k = 0; k < kInputCount; ++k) {
      HWND box = platform::test::FindChild(dialog, ChInputVolEditIds[o][k]);
      if (!box || !platform::test::Visible(box)) continue;
      CString want;
      FormatMixLevel(want, o, 1 << k);
      const CString have = platform::test::WindowText(box);
      if (have != want)
        Fault("mixing cell " + std::to_string(o) + "/" + std::to_string(k) + " shows \"" + Narrow(have) +
              "\" where the model holds \"" + Narrow(want) + "\"");
      const int position =
          platform::test::ControlPos(platform::test::FindChild(dialog, ChInputVolSliderIds[o][k]));
      if (position != GetMixLevel(o, 1 << k))
        Fault("mixing slider " + std::to_string(o) + "/" + std::to_string(k) + " stands at " +
              std::to_string(position) + " where the model holds " + std::to_string(GetMixLevel(o, 1 << k)));
    }
  }
}

bool SoakRun::WindowAgrees() {
  const std::vector<main_window_test::Disagreement> left = main_window_test::WindowDisagreements(Window);
  if (left.empty()) return true;
  if (++AgreementTicks < kAgreementTicks) return false;
  Fault("the window does not show the model at a quiet point:\n" + main_window_test::Describe(left));
  return true;
}

void SoakRun::PlanResetAll() {
  Action action = Dialogs.ResetAll([this] { return BoxesAnswered.load(); });
  // The reset takes effect as the question is answered: what it left is what the upload must
  // bring to the device whole.
  action.Steps.push_back(Do([this] {
    MustHold = PackedModel();
    MustHoldReason = "Reset All";
    bool defaults = Model.MasterVolume == 0;
    for (int k = 0; k < kOutputCount; ++k) {
      defaults = defaults && Model.OutputVolumes[k] == 0 && Model.HighPassSlopes[k] == kSlopeOff;
      for (int b = 0; b < kBandCount; ++b) defaults = defaults && Model.BandGains[k][b] == kGainCodeFlat;
    }
    if (!defaults) Fault("Reset All left levels, gains or crossovers away from their defaults");
  }));
  ++Tally["resets of all parameters"];
  Note(action.Text);
  Queue.Add(std::move(action));
}

void SoakRun::ConnectAnotherModel() {
  const std::string from = dspsim::TextOf(Device.State().DeviceId);
  const bool toSix = dspsim::ModelCodeOf(Device.State().DeviceId) != 0;
  const std::string to = toSix ? "QX6-DSP6" : "VD2-DSP12";
  std::string error;
  if (!Device.Replace(dspsim::FactoryState(to, "V1.00"), error)) {
    Fault("the device " + to + " could not take the place of " + from + ": " + error);
    return;
  }
  // The device is the truth on a connect: the window takes the new device's settings, and the
  // presets are the new device's.
  Factory = DeviceImages(Device.State());
  MustHold = Factory;
  MustHoldReason = "the connection to " + to + " in place of " + from;
  StoredSlots = {};
  CountersSeen = {};
  AwaitRead = true;
  BlocksAtDrop = Window.BlocksDecoded;
  ++ReadsCaused;
  ++Tally[toSix ? "connections to a six-output device" : "connections to a twelve-output device"];
  Note("connect " + to + " in place of " + from);
}

void SoakRun::AfterSettle() {
  ++Tally["quiet points"];
  const Images packed = PackedModel();
  const dspsim::DeviceState state = Device.State();
  const dspsim::FrameCounters counters = Device.Counters();
  if (counters.ProtocolErrors != CountersSeen.ProtocolErrors)
    Fault(std::to_string(counters.ProtocolErrors - CountersSeen.ProtocolErrors) +
          " malformed frames reached the device");
  if (counters.IgnoredInUpgrade != CountersSeen.IgnoredInUpgrade)
    Fault(std::to_string(counters.IgnoredInUpgrade - CountersSeen.IgnoredInUpgrade) +
          " commands reached the device in its upgrade mode");
  CountersSeen = counters;
  const int reads = Window.ImagesDecoded - ImagesAtSettle;
  if (Phase != Stage::kFirstRead && reads > ReadsCaused)
    Fault(std::to_string(reads - ReadsCaused) +
          " reads of the device nobody asked for (a link dropped by itself?)");
  if (MustHold && !(*MustHold == packed))
    Fault("edits lost: after " + MustHoldReason +
          " the model is not what it was: " + Differences(*MustHold, packed));
  if (SlotToCheck) {
    const int slot = *SlotToCheck;
    Images stored;
    std::copy(state.Presets[slot].Image.begin(), state.Presets[slot].Image.end(), stored.Image.begin());
    std::copy(state.Presets[slot].Block.begin(), state.Presets[slot].Block.end(), stored.Block.begin());
    std::string holder;
    for (int other = 0; other < kModeCount; ++other) {
      Images held;
      std::copy(state.Presets[other].Image.begin(), state.Presets[other].Image.end(), held.Image.begin());
      std::copy(state.Presets[other].Block.begin(), state.Presets[other].Block.end(), held.Block.begin());
      if (held == packed) holder += " slot " + std::to_string(other) + " holds it;";
    }
    if (!(stored == packed))
      Fault(holder + "the device's slot " + std::to_string(slot) +
            " does not hold the stored preset: " + Differences(packed, stored));
    StoredSlots[slot] = packed;
  }
  if (SlotsBefore && *SlotsBefore != state.Presets)
    Fault("a refused preset store changed the device's presets");
  SlotsBefore.reset();
  if (static_cast<int>(Model.ModelCode.load()) != dspsim::ModelCodeOf(state.DeviceId))
    Fault("the window takes the device " + dspsim::TextOf(state.DeviceId) + " for model " +
          std::to_string(static_cast<int>(Model.ModelCode.load())));
  if (state.InputSource != Model.InputSource.load())
    Fault("the device's input source is " + std::to_string(state.InputSource) + ", the window's " +
          std::to_string(Model.InputSource.load()));
  MustHold.reset();
  SlotToCheck.reset();
  ImagesAtSettle = Window.ImagesDecoded;
  AgreementTicks = 0;
  ReadsCaused = 0;
  AwaitRead = false;
  StableTicks = 0;
  // What follows a quiet point is checked exactly: no drop left over from the burst.
  SecondDropInTicks = -1;
  MemoryTrail.push_back(SampleMemory(Elapsed(), static_cast<int>(Model.ModelCode.load())));
}

bool SoakRun::Tick() {
  // A device that restarted by itself may be back already.
  if (ReplugInTicks >= 0 && --ReplugInTicks < 0 && !Device.HidPlugged() && !Device.PlugHid())
    Fault("the HID device could not be plugged in again");
  if (Phase != Stage::kDone && Elapsed() > Config.Seconds + kOvertimeSeconds) {
    Fault("the run did not come to an end in time");
    Phase = Stage::kDone;
  }
  if (Phase == Stage::kDone) return CloseDialogsToEnd();
  if (SecondDropInTicks >= 0 && --SecondDropInTicks < 0) InjectDrop(false);
  if (!Faults.empty() && !Config.KeepGoing) {
    Phase = Stage::kDone;
    return CloseDialogsToEnd();
  }
  // A dialog that no action opened and that stays open (the start-up dialog and the read's
  // progress close by themselves) is closed as a user would.
  HWND above = Queue.Empty() && !ReadDialogOpen() ? Dialogs.DialogAbove() : nullptr;
  StrayTicks = above && above == StrayDialog ? StrayTicks + 1 : 0;
  StrayDialog = above;
  if (HWND stray = above; stray && StrayTicks > 3 * kTicksPerSecond) {
    StrayTicks = 0;
    ++Tally["stray dialogs closed"];
    Action close = Dialogs.CloseStrayDialog(stray);
    std::string children;
    for (HWND child = GetWindow(stray, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children += " " + std::to_string(GetDlgCtrlID(child));
    Note(close.Text + " (children" + children + "; usb " + std::to_string(UsbConnected.load()) + ", tcp " +
         std::to_string(LinkClient.GetTcpState()) + ", identified " +
         std::to_string(DeviceIdentified.load()) + ")");
    Queue.Add(std::move(close));
  }
  if (!Queue.Empty()) {
    StableTicks = 0;
    Queue.RunOne();
    return false;
  }
  switch (Phase) {
    case Stage::kFirstRead:
      if (!Settled() || !WindowAgrees()) return false;
      AfterSettle();
      BeginBurst();
      return false;
    case Stage::kEditing:
      if (BurstLeft == BusyDropAt) InjectDrop(false);
      if (BurstLeft-- > 0) {
        PlanNextEdit();
        return false;
      }
      // Whatever box holds the focus takes its text before the quiet point.
      Queue.Add(Action{"", {Do([] { platform::test::PressKey(VK_RETURN); }), Wait(2)}});
      Phase = Stage::kSettling;
      SettleTicks = 0;
      return false;
    case Stage::kSettling: {
      if (!Settled()) {
        if (++SettleTicks > kSettleTicks) {
          const Images packed = PackedModel();
          Fault("no quiet point within 30 s: link " + std::string(LinkUp() ? "up" : "down") +
                ", identified " + std::to_string(DeviceIdentified.load()) + ", reading " +
                std::to_string(IsImageReadInProgress()) + ", dialog above " +
                std::to_string(Dialogs.DialogAbove() != nullptr) + ", awaiting a read " +
                std::to_string(AwaitRead) + " (blocks read " + std::to_string(Window.BlocksDecoded) + ", " +
                std::to_string(BlocksAtDrop) + " at the drop; sync state " +
                std::to_string(Window.CurrentSyncState()) + ", USB " + std::to_string(UsbConnected.load()) +
                ", TCP " + std::to_string(LinkClient.GetTcpState()) + ")" +
                "; device vs model: " + Differences(DeviceImages(Device.State()), packed));
          Phase = Stage::kDone;
          return CloseDialogsToEnd();
        }
        return false;
      }
      if (!WindowAgrees()) return false;
      AfterSettle();
      if ((!Faults.empty() && !Config.KeepGoing) || Elapsed() >= Config.Seconds) {
        Phase = Stage::kDone;
        return CloseDialogsToEnd();
      }
      // The run meets a six- and a twelve-output device early on, and opens the dialogs with
      // each: the pictures each layout and each dialog paint once (the mixing dialog's for
      // twelve outputs is some 10 MB at class 4) are in before memory is judged.
      if (EarlySteps < 4) {
        if (EarlySteps++ % 2 == 0) {
          ConnectAnotherModel();
        } else {
          for (Action action : {Dialogs.MixingDialog(CheckInsideMixingDialog()), Dialogs.FilterDialog(),
                                Dialogs.SetupDialog(false)}) {
            Note(action.Text);
            Queue.Add(std::move(action));
          }
        }
        SettleTicks = 0;
        return false;
      }
      // What comes after a quiet point: a drop, a preset action, a reset, another device or the
      // next burst.
      const int pick = Actions.Below(100);
      const Images packed = PackedModel();
      if (pick < 20) {
        MustHold = packed;
        MustHoldReason = "a drop with nothing left to send";
        InjectDrop(true);
        SettleTicks = 0;
        return false;
      }
      if (pick >= 34 && pick < 38) {
        PlanResetAll();
        SettleTicks = 0;
        return false;
      }
      if (pick >= 38 && pick < 43) {
        ConnectAnotherModel();
        SettleTicks = 0;
        return false;
      }
      if (pick < 34 && pick >= 32) {
        Action action = Dialogs.SetupDialog(true);
        MustHold = Factory;
        MustHoldReason = "a factory reset";
        AwaitRead = true;
        BlocksAtDrop = Window.BlocksDecoded;
        ++ReadsCaused;
        // The device's presets are the factory's again.
        StoredSlots = {};
        ++Tally["factory resets"];
        Note(action.Text);
        Queue.Add(std::move(action));
        SettleTicks = 0;
        return false;
      }
      if (pick < 32) {
        const int slot = Actions.Below(kModeCount);
        const int kind = Actions.Below(4);
        Action action;
        // With the master volume OFF a save is refused before anything is asked.
        const bool refused = Model.MasterVolume >= kLevelOff;
        if (kind == 0 && refused) {
          action = Dialogs.RefusedStore();
          MustHold = packed;
          MustHoldReason = "a refused preset store";
          SlotsBefore = Device.State().Presets;
        } else if (kind == 0) {
          action = Dialogs.StorePreset(slot, L"Soak " + std::to_wstring(Actions.Below(1000)));
          MustHold = packed;
          MustHoldReason = "a preset store";
          SlotToCheck = slot;
        } else if (kind == 1) {
          action = Dialogs.RecallPreset(slot);
          if (StoredSlots[slot]) {
            MustHold = StoredSlots[slot];
            MustHoldReason = "the recall of slot " + std::to_string(slot);
          }
          AwaitRead = true;
          BlocksAtDrop = Window.BlocksDecoded;
          ++ReadsCaused;
        } else if (kind == 2) {
          action = Dialogs.SavePresetFile();
          if (!refused) SavedFile = packed;
          MustHold = packed;
          MustHoldReason = "a preset file save";
        } else {
          action = Dialogs.LoadPresetFile();
          if (SavedFile) {
            MustHold = SavedFile;
            MustHoldReason = "the load of the saved preset file";
          }
        }
        static const char* const kKinds[] = {"preset stores", "preset recalls", "preset file saves",
                                             "preset file loads"};
        ++Tally[kKinds[kind]];
        Note(action.Text);
        Queue.Add(std::move(action));
        SettleTicks = 0;
        return false;
      }
      BeginBurst();
      return false;
    }
    case Stage::kDone:
      break;
  }
  return CloseDialogsToEnd();
}

void SoakRun::PrintSummary() const {
  std::printf("soak: %llu actions in %.0f s;", static_cast<unsigned long long>(ActionCount), Elapsed());
  for (const auto& [what, count] : Tally) std::printf(" %s %d;", what.c_str(), count);
  const dspsim::FrameCounters counters = Device.Counters();
  std::printf(" frames in %llu, out %llu, malformed %llu\n",
              static_cast<unsigned long long>(counters.FramesIn),
              static_cast<unsigned long long>(counters.FramesOut),
              static_cast<unsigned long long>(counters.ProtocolErrors));
}

class Soak : public main_window_test::MainWindowTest {};

// A failed run's faults again at the very end of the output, so a log cut to its last lines still
// says why the run failed.
class VerdictAtTheEnd : public testing::Environment {
 public:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  void TearDown() override {
    constexpr std::size_t kLongestLine = 1200;
    for (const std::string& line : Lines()) std::printf("soak: %s\n", line.substr(0, kLongestLine).c_str());
  }
};
testing::Environment* const kVerdictAtTheEnd = testing::AddGlobalTestEnvironment(new VerdictAtTheEnd);

TEST_F(Soak, RandomEditsWithLinkDropsLeaveTheDeviceHoldingTheModel) {
  const Settings settings = FromEnvironment();
  // The seed also chooses the device model, the screen's DPI and the language.
  std::mt19937_64 pick(settings.Seed);
  const char* deviceId = kDeviceIds[pick() % std::size(kDeviceIds)];
  const int dpi = kDpis[pick() % std::size(kDpis)];
  const LANGID language = pick() % 2 == 0 ? 1033 : 2052;
  std::printf("soak: seed %llu (VELTRA_SOAK_SEED=%llu replays it), %.0f s, device %s, %d DPI, language %d\n",
              static_cast<unsigned long long>(settings.Seed), static_cast<unsigned long long>(settings.Seed),
              settings.Seconds, deviceId, dpi, language);
  platform::SetDpiSetting(dpi);
  UiLanguageId = language;
  SetThreadUILanguage(language);
  std::fflush(stdout);
  DualLinkDevice device(dspsim::FactoryState(deviceId, "V1.00"));
  std::FILE* frameLog = nullptr;
  if (const char* path = std::getenv("VELTRA_SOAK_FRAME_LOG")) {
    frameLog = std::fopen(path, "w");
    device.LogFrames(frameLog);
  }
  std::string error;
  ASSERT_TRUE(device.Start(error)) << error;

  ScriptedMainWindow window;
  // The start-up dialog has tests of its own; here it would open at every drop and take the
  // soak's random keys (its Esc ends the program). The window starts laid out for the device's
  // model, as the start-up dialog leaves it once the device has identified itself.
  window.ShowStartupDialog = false;
  // The simulated device tells its model by the numbers the device sends.
  Model.ModelCode = static_cast<DeviceModel>(dspsim::ModelCodeOf(device.State().DeviceId));
  window.UseLinkSettings(main_window_test::SettingsFor(device.TcpPort()));
  window.Patience = std::chrono::seconds(static_cast<long>(settings.Seconds + kOvertimeSeconds) + 60);
  SoakRun run(settings, window, device);

  std::mutex boxesLock;
  std::map<std::string, int> boxes;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
    std::lock_guard lock(boxesLock);
    ++boxes[Utf8(box.Text)];
    run.BoxAnswered();
    return (box.Type & 0xF) == MB_YESNO ? IDYES : IDOK;
  });
  platform::test::SetFileDialogReply([&](const platform::test::FileDialogRequest& request)
                                         -> std::optional<platform::test::FileDialogAnswer> {
    if (request.Open && !std::filesystem::exists(run.PresetFilePath()))
      return platform::test::FileDialogAnswer{};
    return platform::test::FileDialogAnswer{IDOK, CString(run.PresetFilePath().wstring().c_str()), 1};
  });
  window.Script = [&] { return run.Tick(); };
  // The boxes and dialogs reach the window as the application's main window.
  platform::SetMainWnd(&window);
  window.DoModal();
  platform::SetMainWnd(nullptr);
  platform::test::SetFileDialogReply({});
  platform::SetDpiSetting(0);

  device.LogFrames(nullptr);
  if (frameLog) std::fclose(frameLog);
  run.PrintSummary();
  std::printf("soak: message boxes:");
  for (const auto& [text, count] : boxes) std::printf(" \"%s\" x%d;", text.c_str(), count);
  std::printf("\n");
  EXPECT_FALSE(window.TimedOut) << "the run did not end in time; last actions: " << run.RecentActions();
  EXPECT_TRUE(run.Finished());
  for (const std::string& fault : run.FaultsFound()) ADD_FAILURE() << fault;
  const MemoryVerdict memory =
      JudgeMemory(run.Memory(), HeapAllowance{}, UnderAddressSanitizer() ? 0 : 24 * 1024 * 1024);
  std::printf("soak: memory: %s\n", memory.Report.c_str());
  EXPECT_TRUE(memory.Flat) << memory.Report;
  if (!HasFailure()) return;
  const std::string replay = "replay with VELTRA_SOAK_SEED=" + std::to_string(settings.Seed);
  std::printf("soak: %s\n", replay.c_str());
  std::vector<std::string>& verdict = VerdictAtTheEnd::Lines();
  if (window.TimedOut) verdict.push_back("fault: the run did not end in time");
  for (const std::string& fault : run.FaultsFound()) verdict.push_back("fault: " + fault);
  if (!memory.Flat) verdict.push_back("fault: memory grew: " + memory.Report);
  verdict.push_back(replay);
}

}  // namespace
}  // namespace soak
