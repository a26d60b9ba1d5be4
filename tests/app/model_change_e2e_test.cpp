// The main window against a device of one model over TCP and then, at the same address, a device
// of another model: the second device's identification lays the window out for it (its outputs
// shown, inside the window and reachable, the others hidden, the window at its background's size),
// the band readout hovered on the first device's curve is gone, and the model and the device hold
// the second device's settings.
#include "dspsim/device_state.h"
#include "link/image_sync.h"
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/model.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/window_messages.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

struct ModelChange {
  const char* Name;
  const char* FirstId;
  const char* SecondId;
  // The second model's outputs and its window's height at DPI class 0.
  int Outputs;
  int WindowHeight;
};

const ModelChange kChanges[] = {
    {"SixThenTwelve", "VD6-DSP6", "VD2-DSP12", 12, 702},
    {"TwelveThenSix", "VD2-DSP12", "VD6-DSP6", 6, 674},
    {"SixThenTen", "VD6-DSP6", "VDA-DSP10", 10, 732},
};

void PrintTo(const ModelChange& change, std::ostream* out) {
  *out << change.Name;
}

// The 1600 Hz band, hovered before the device changes.
constexpr int kHoveredBand = 19;

// Pixels of the curve view in the readout's ink (the curve view's numbers, their edges blended
// into the ground): blue with hardly any red.
int ReadoutPixels(HWND view) {
  const platform::test::WindowSnapshot shown(view);
  int n = 0;
  for (const std::uint32_t p : shown.Pixels()) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    n += r < 25 && b > 100 && b > g;
  }
  return n;
}

bool InsideClient(CWnd& dlg, HWND control) {
  CRect client, r;
  dlg.GetClientRect(&client);
  ::GetWindowRect(control, &r);
  dlg.ScreenToClient(&r);
  return r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom;
}

class ModelChangeE2e : public MainWindowTest, public ::testing::WithParamInterface<ModelChange> {};

TEST_P(ModelChangeE2e, TheSecondDeviceLaysTheWindowOutForItsModelAndClearsTheReadout) {
  const ModelChange& change = GetParam();
  auto first = std::make_unique<SimulatedDevice>(SimulatedDevice::Link::kTcp,
                                                 dspsim::FactoryState(change.FirstId, "V1.00"));
  const LinkSettings settings = first->Settings();
  std::unique_ptr<SimulatedDevice> second;
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(settings);
  WindowsAbove above(dlg);
  HWND view = nullptr;
  enum class Stage { kFirstRead, kHovering, kFirstPaint, kSecondRead, kSecondPaint, kClicked };
  Stage stage = Stage::kFirstRead;
  int paints = 0;
  bool clicked = false;
  CString readoutBefore;
  int readoutPixelsBefore = 0, readoutPixelsAfter = -1, hoverAfter = -2, modelAfter = -1;
  int selectedAfter = -1, windowHeight = 0;
  std::set<int> wrongShown, outside;
  const auto repaintView = [&] {
    paints = platform::test::PaintCount(view);
    dlg.CurveView.Invalidate(FALSE);
  };
  dlg.Script = [&] {
    switch (stage) {
      case Stage::kFirstRead: {
        if (dlg.BlocksDecoded < 1 || above.Open != 0) return false;
        view = dlg.CurveView.GetSafeHwnd();
        const POINT point = dlg.CurveView.Builder().m_BandPoints[7 * kHoveredBand + 3];
        platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(view, point));
        stage = Stage::kHovering;
        return false;
      }
      case Stage::kHovering:
        if (dlg.CurveView.m_nHoverBand != kHoveredBand) return false;
        readoutBefore = dlg.CurveView.BandInfoText(kHoveredBand);
        repaintView();
        stage = Stage::kFirstPaint;
        return false;
      case Stage::kFirstPaint:
        if (platform::test::PaintCount(view) <= paints) return false;
        readoutPixelsBefore = ReadoutPixels(view);
        // The first device goes off the network; the second answers at its address.
        first.reset();
        second = std::make_unique<SimulatedDevice>(
            SimulatedDevice::Link::kTcp, dspsim::FactoryState(change.SecondId, "V1.00"), settings.TcpPort);
        stage = Stage::kSecondRead;
        return false;
      case Stage::kSecondRead: {
        if (dlg.BlocksDecoded < 2 || above.Open != 0) return false;
        modelAfter = static_cast<int>(Model.ModelCode.load());
        CRect window;
        dlg.GetWindowRect(&window);
        windowHeight = window.Height();
        for (int i = 0; i < kOutputCount; ++i) {
          const bool used = i < change.Outputs;
          for (const int* ids : {ChannelSelectIds, GainEditIds, DelayEditIds, LevelSliderIds, MuteButtonIds,
                                 PhaseButtonIds, LinkButtonIds, ChannelHeaderIds}) {
            const HWND control = platform::test::FindChild(dlg, ids[i]);
            if (platform::test::Visible(control) != used) wrongShown.insert(ids[i]);
            if (used && !InsideClient(dlg, control)) outside.insert(ids[i]);
          }
        }
        repaintView();
        stage = Stage::kSecondPaint;
        return false;
      }
      case Stage::kSecondPaint: {
        if (platform::test::PaintCount(view) <= paints) return false;
        readoutPixelsAfter = ReadoutPixels(view);
        hoverAfter = dlg.CurveView.m_nHoverBand;
        // The last output's select button is where the user finds it.
        const HWND last = platform::test::FindChild(dlg, ChannelSelectIds[change.Outputs - 1]);
        platform::test::ClickWindow(last, POINT{10, 10});
        // Handled after the click's input.
        platform::test::PostToUiThread([&] { clicked = true; });
        stage = Stage::kClicked;
        return false;
      }
      case Stage::kClicked:
        if (!clicked) return false;
        selectedAfter = Model.CurrentChannel;
        return true;
    }
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(readoutBefore, L"F:1600 Q:4.32 G:0.0");
  EXPECT_GT(readoutPixelsBefore, 0) << "the hovered band's readout is drawn";
  EXPECT_EQ(dlg.BlocksDecoded, 2);
  EXPECT_EQ(modelAfter, change.Outputs == 12 ? 2 : change.Outputs == 10 ? 3 : 0);
  EXPECT_EQ(windowHeight, change.WindowHeight) << "the background of the second model";
  EXPECT_TRUE(wrongShown.empty()) << wrongShown.size() << " controls shown or hidden wrongly, the first "
                                  << (wrongShown.empty() ? 0 : *wrongShown.begin());
  EXPECT_TRUE(outside.empty()) << outside.size() << " shown controls outside the window, the first "
                               << (outside.empty() ? 0 : *outside.begin());
  EXPECT_EQ(selectedAfter, change.Outputs - 1) << "the last output's select button takes a click";
  EXPECT_EQ(hoverAfter, -1);
  EXPECT_EQ(readoutPixelsAfter, 0) << "no band readout stays in the curve";
}

// A ten-output device as the factory leaves it but for CH1's band 15 one hertz up and its high-pass
// at 23 Hz.
dspsim::DeviceState TenOutputsWithCh1Edited() {
  dspsim::DeviceState state = dspsim::FactoryState("VDA-DSP10", "V1.00");
  const OutputFields ch1 = OutputFieldsOf(0);
  const auto put = [&](int at, int value) {
    state.Image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value >> 8);
    state.Image[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(value & 0xFF);
  };
  put(ch1.Freqs + 2 * 14, BandCenterFreqs[14] + 1);
  put(ch1.HighPassFreq, kMinFreq + 3);
  return state;
}

// What the window and the test share on the way.
struct SwapRun {
  ScriptedMainWindow& Window;
  std::unique_ptr<SimulatedDevice>& Device;
  std::uint16_t Port;
  // The reads complete when the path or the swap began.
  int ReadsBefore;
};

// A path by which CH1's model changes away from the factory's while CH10 is selected: the view is
// given none of it. Start takes the path; Done says when the device holds what it made.
struct Ch1Path {
  const char* Name;
  std::function<void(SwapRun& run)> Start;
  std::function<bool(SwapRun& run)> Done;
};

void PrintTo(const Ch1Path& path, std::ostream* out) {
  *out << path.Name;
}

void StepUp(CWnd& dlg, int boxId, int times) {
  HWND box = platform::test::FindChild(dlg, boxId);
  ::SetFocus(box);
  for (int i = 0; i < times; ++i) ::SendMessageW(box, WM_KEYDOWN, VK_UP, 0);
}

bool DeviceHoldsTheModel(const SimulatedDevice& device) {
  PackParamImage();
  PackSystemBlock();
  const dspsim::DeviceState held = device.State();
  return !ChangesWaitToBeSent() && std::equal(ParamImage.begin(), ParamImage.end(), held.Image.begin()) &&
         std::equal(SystemBlock.begin(), SystemBlock.end(), held.Block.begin());
}

const Ch1Path kCh1Paths[] = {
    {"LinkedBoxEdits",
     [](SwapRun& run) {
       // CH1 joins CH10's link group: CH10's box steps reach CH1's model alone.
       run.Window.SendMessage(WM_COMMAND, MAKEWPARAM(LinkButtonIds[0], BN_CLICKED), 0);
       StepUp(run.Window, kFreqEditIds[14], 1);
       StepUp(run.Window, kLowCutEditId, 3);
     },
     [](SwapRun& run) { return DeviceHoldsTheModel(*run.Device); }},
    {"ReadOfAnotherTenOutputDevice",
     [](SwapRun& run) {
       run.Device.reset();
       run.Device = std::make_unique<SimulatedDevice>(SimulatedDevice::Link::kTcp, TenOutputsWithCh1Edited(),
                                                      run.Port);
     },
     [](SwapRun& run) {
       return run.Window.BlocksDecoded > run.ReadsBefore && DeviceHoldsTheModel(*run.Device);
     }},
};

class ModelChangeRead : public MainWindowTest, public ::testing::WithParamInterface<Ch1Path> {};

// CH10 selected, and CH1's model changed by a path that gives the curve view nothing of it. A
// six-output device in place of the ten moves the selection to CH1, and its read comes in before
// the curve sync's next tick (a loaded machine, or a read quicker than one tick). CH1 then holds
// the six-output device's values, and the device gets nothing of the ten-output device's CH1.
TEST_P(ModelChangeRead, TheSelectionMovedByANewModelTakesTheReadsValuesWhenTheCurveTickComesAfterIt) {
  constexpr int kBand = 14;
  auto device = std::make_unique<SimulatedDevice>(SimulatedDevice::Link::kTcp,
                                                  dspsim::FactoryState("VDA-DSP10", "V1.00"));
  const LinkSettings settings = device->Settings();
  const dspsim::DeviceState factory = dspsim::FactoryState("VD6-DSP6", "V1.00");
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(settings);
  WindowsAbove above(dlg);
  SwapRun run{dlg, device, settings.TcpPort, 0};
  enum class Stage { kFirstRead, kPath, kSixOutputRead, kSettled };
  Stage stage = Stage::kFirstRead;
  bool holding = false;
  int ticksAfterRead = 0;
  dlg.HoldsTick = [&](UINT_PTR id) { return id == TIMER_CURVE_SYNC && holding; };
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id == TIMER_CURVE_SYNC && stage == Stage::kSettled) ++ticksAfterRead;
  };
  dlg.Script = [&] {
    switch (stage) {
      case Stage::kFirstRead:
        if (dlg.BlocksDecoded < 1 || above.Open != 0) return false;
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ChannelSelectIds[9], BN_CLICKED), 0);
        run.ReadsBefore = dlg.BlocksDecoded;
        GetParam().Start(run);
        stage = Stage::kPath;
        return false;
      case Stage::kPath:
        if (above.Open != 0 || !GetParam().Done(run)) return false;
        EXPECT_EQ(Model.BandFreqs[0][kBand], BandCenterFreqs[kBand] + 1);
        EXPECT_EQ(Model.HighPassFreqs[0], kMinFreq + 3);
        EXPECT_EQ(Model.CurrentChannel, 9);
        run.ReadsBefore = dlg.ImagesDecoded;
        device.reset();
        holding = true;
        device = std::make_unique<SimulatedDevice>(SimulatedDevice::Link::kTcp, factory, settings.TcpPort);
        stage = Stage::kSixOutputRead;
        return false;
      case Stage::kSixOutputRead:
        if (dlg.ImagesDecoded <= run.ReadsBefore) return false;
        EXPECT_EQ(Model.CurrentChannel, 0) << "CH10 is not an output of the six-output device";
        holding = false;
        stage = Stage::kSettled;
        return false;
      case Stage::kSettled:
        return dlg.BlocksDecoded > run.ReadsBefore && above.Open == 0 && ticksAfterRead >= 5 &&
               DeviceHoldsTheModel(*device);
    }
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(Model.BandFreqs[0][kBand], BandCenterFreqs[kBand]);
  EXPECT_EQ(Model.HighPassFreqs[0], kMinFreq);
  EXPECT_TRUE(device->State().Image == factory.Image) << "the device got settings it never held";
}

INSTANTIATE_TEST_SUITE_P(Paths, ModelChangeRead, ::testing::ValuesIn(kCh1Paths),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Models, ModelChangeE2e, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace main_window_test
