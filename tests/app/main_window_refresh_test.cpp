// The main window after a device read shows the model in every control; its colours per kind of
// control; painting leaks no bitmap; the EQ band boxes and sliders, the level and master
// controls keep the model, each other and the mute marking in step.
#include "answered_main_window.h"
#include "app/curve_sync.h"
#include "app/main_window_faces.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "non_default_state.h"
#include "platform/display.h"
#include "platform/slider.h"
#include "presets/preset_text_file.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "ui/dpi.h"
#include "ui/window_messages.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

using MainWindowRefresh = MainWindowTest;

// A click on the middle of a control, through the window's input queue.
void ClickMiddle(CWnd& dlg, int id) {
  HWND button = platform::test::FindChild(dlg, id);
  const RECT r = platform::test::WindowRect(button);
  platform::test::ClickWindow(button, POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2});
}

TEST_F(MainWindowRefresh, AfterAReadOfAStateOffItsDefaultsEveryControlShowsTheModel) {
  const dspsim::DeviceState state = NonDefaultDeviceState();
  dspsim::Simulator simulator(state);
  dspsim::TcpServerOptions options;
  options.Port = 0;
  dspsim::TcpServer tcp(simulator, options);
  std::string error;
  ASSERT_TRUE(tcp.Start(error)) << error;
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(tcp.Port()));
  AgreementWait agrees(dlg, "after the read");
  bool walked = false;
  CString modeLabel;
  dlg.Script = [&] {
    // The names come after the read, when the device is told it is complete.
    if (dlg.BlocksDecoded == 0 || Model.ShownInputSource != 5 ||
        std::wstring(ChannelButtonName(1)) != L"高音左")
      return false;
    walked = true;
    modeLabel = platform::test::WindowText(platform::test::FindChild(dlg, kCurModeLabelId));
    return agrees();
  };
  dlg.DoModal();
  ASSERT_TRUE(walked) << "the read did not complete";
  EXPECT_TRUE(agrees.Agreed());
  EXPECT_EQ(Model.OutputVolumes[3], 60);
  EXPECT_EQ(Model.MasterVolume, 7);
  EXPECT_EQ(Model.BandFreqs[0][0], 21);
  EXPECT_EQ(std::wstring(ChannelButtonName(1)), L"高音左");
  EXPECT_EQ(std::wstring(modeLabel), L"CurrentMode: " + std::to_wstring(Model.CurMode.load() + 1));
}

// A device whose CH2 alone is off the factory's EQ: the selected CH1 is read unchanged, and CH2's
// curve laid over it follows the read all the same.
TEST_F(MainWindowRefresh, AReadGivesTheCurveViewTheNewSettingsOfOutputsNotSelected) {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  const int gain = OutputFieldsOf(1).Gains + 2 * 7;
  state.Image[gain] = 0;
  state.Image[gain + 1] = 77;
  SimulatedDevice device(SimulatedDevice::Link::kTcp, state);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  AgreementWait agrees(dlg, "after the read");
  int viewCode = -1;
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || !agrees()) return false;
    viewCode = GainCodeOfViewGain(dlg.CurveView.m_dAllGain[1][7]);
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(Model.BandGains[1][7], 77);
  EXPECT_EQ(viewCode, 77) << "CH2's curve in the view";
  EXPECT_TRUE(agrees.Agreed());
}

// A preset file whose levels are all off the defaults and whose CH2 has an EQ band, a high-pass
// filter and a level of its own, written where the file dialog will pick it.
PresetFileValues WriteTunedPresetFile(const std::filesystem::path& path) {
  ResetModelParameters();
  DelayStepTable delays;
  PresetFileValues values = PresetValuesOf(Model, delays);
  for (int k = 0; k < kOutputCount; ++k) values.Outputs[k].Level = 3 + 4 * k;
  values.Outputs[1].BandGains[7] = 77;
  values.Outputs[1].HighPassFreq = 120;
  values.Outputs[1].HighPassSlope = 2;
  values.MasterVolume = 9;
  std::ofstream(path, std::ios::binary) << PresetFileBytes(values);
  ResetModelParameters();
  return values;
}

// The faders stand at the model's levels, and the view holds CH2's curve as the model has it.
struct AfterAction {
  std::vector<int> Faders;
  std::vector<int> Levels;
  int OverlayGainCode = -1;
  int OverlayHighPass = -1;
  bool Agreed = false;
};

std::vector<int> FaderPositions(CWnd& dlg) {
  std::vector<int> positions;
  for (int id : LevelSliderIds)
    positions.push_back(platform::test::ControlPos(platform::test::FindChild(dlg, id)));
  return positions;
}

// A preset file load and Reset All set every level and every output's EQ: each fader moves to its
// output's new level, as after a read, and CH2's curve laid over CH1's follows its new settings
// while CH1 stays selected.
TEST_F(MainWindowRefresh, APresetFileLoadAndResetAllMoveEveryFaderAndEveryOverlaidCurve) {
  const auto path = TempFolder("refresh") / "tuned.txt";
  const PresetFileValues file = WriteTunedPresetFile(path);
  AppMainWindow dlg(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  MessageBoxRecorder boxes(IDYES);
  FileDialogPicker picker(path);
  AfterAction loaded, reset;
  std::optional<AgreementWait> agrees;
  int stage = 0;
  const auto record = [&](AfterAction& after) {
    after.Faders = FaderPositions(dlg);
    after.Levels.assign(std::begin(Model.OutputVolumes), std::end(Model.OutputVolumes));
    after.OverlayGainCode = GainCodeOfViewGain(dlg.CurveView.m_dAllGain[1][7]);
    after.OverlayHighPass = dlg.CurveView.m_nAllHpfFreq[1];
  };
  dlg.Script = [&] {
    switch (stage) {
      case 0:
        ClickMiddle(dlg, ChannelHeaderIds[1]);
        ++stage;
        return false;
      case 1:
        if ((dlg.CurveView.GetOverlayMask() & 1 << 1) == 0) return false;
        dlg.SendMessage(WM_PRESET_ACTION, 2, 0);
        agrees.emplace(dlg, "after the preset file load");
        ++stage;
        return false;
      case 2:
        if (!(*agrees)()) return false;
        loaded.Agreed = agrees->Agreed();
        record(loaded);
        // The user pulls CH3's fader down before the reset.
        ::SendMessageW(platform::test::FindChild(dlg, LevelSliderIds[2]), TBM_SETPOS, TRUE, 30);
        dlg.SendMessage(WM_VSCROLL, SB_THUMBPOSITION,
                        reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, LevelSliderIds[2])));
        ClickMiddle(dlg, kResetAllButtonId);
        agrees.emplace(dlg, "after Reset All");
        ++stage;
        return false;
      default:
        if (!(*agrees)()) return false;
        reset.Agreed = agrees->Agreed();
        record(reset);
        return true;
    }
  };
  dlg.DoModal();
  std::filesystem::remove_all(path.parent_path());
  ASSERT_EQ(stage, 3) << "the reset was not reached";
  std::vector<int> fileLevels;
  for (const PresetOutputValues& output : file.Outputs) fileLevels.push_back(output.Level);
  EXPECT_EQ(loaded.Levels, fileLevels);
  EXPECT_EQ(loaded.Faders, fileLevels) << "each fader stands at the level the file gave its output";
  EXPECT_EQ(loaded.OverlayGainCode, 77) << "CH2's overlaid curve has the file's band";
  EXPECT_EQ(loaded.OverlayHighPass, 120);
  EXPECT_TRUE(loaded.Agreed);
  EXPECT_EQ(reset.Faders, std::vector<int>(kOutputCount, 0)) << "Reset All brings every fader to 0 dB";
  EXPECT_EQ(reset.OverlayGainCode, kGainCodeFlat);
  EXPECT_EQ(reset.OverlayHighPass, kMinFreq);
  EXPECT_TRUE(reset.Agreed);
  EXPECT_EQ(boxes.Requests.size(), 1u) << "only Reset All's question";
}

// What the window answers a WM_CTLCOLOR* of a control.
struct Colours {
  COLORREF Text;
  int Mode;
  COLORREF Brush;  // CLR_INVALID: the hollow brush
};

Colours Ask(CVeltraDlg& dlg, UINT message, int id) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetTextColor(RGB(1, 2, 3));
  dc.SetBkMode(OPAQUE);
  HWND control = id == 0 ? dlg.GetSafeHwnd() : platform::test::FindChild(dlg, id);
  const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
      dlg, message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(control)));
  LOGBRUSH info = {};
  ::GetObject(brush, sizeof info, &info);
  return Colours{dc.GetTextColor(), dc.GetBkMode(), info.lbStyle == BS_NULL ? CLR_INVALID : info.lbColor};
}

TEST_F(MainWindowRefresh, EachKindOfControlGetsItsColours) {
  constexpr COLORREF kWindow = RGB(45, 45, 48), kEdit = RGB(63, 63, 70);
  constexpr COLORREF kBright = RGB(254, 254, 254), kDim = RGB(179, 179, 179);
  struct Case {
    const char* What;
    UINT Message;
    int Id;
    Colours Want;
    // Asked while a USB device is connected.
    bool Connected = false;
  };
  const Case cases[] = {
      {"an edit", WM_CTLCOLOREDIT, GainEditIds[0], {RGB(220, 220, 220), TRANSPARENT, kEdit}},
      {"a list", WM_CTLCOLORLISTBOX, kSourceComboId, {RGB(220, 220, 220), TRANSPARENT, kEdit}},
      {"a label", WM_CTLCOLORSTATIC, 1412, {kDim, TRANSPARENT, CLR_INVALID}},
      {"the master caption", WM_CTLCOLORSTATIC, 1464, {kBright, TRANSPARENT, CLR_INVALID}},
      {"the high-pass caption", WM_CTLCOLORSTATIC, 1738, {kBright, TRANSPARENT, CLR_INVALID}},
      {"the connection label offline",
       WM_CTLCOLORSTATIC,
       kConnectionLabelId,
       {kDim, TRANSPARENT, CLR_INVALID}},
      {"the connection label connected",
       WM_CTLCOLORSTATIC,
       kConnectionLabelId,
       {kBright, TRANSPARENT, CLR_INVALID},
       true},
      {"a High Level input label",
       WM_CTLCOLORSTATIC,
       MixLabelIds[3][12],
       {kBright, TRANSPARENT, CLR_INVALID}},
      {"an optical input label", WM_CTLCOLORSTATIC, MixLabelIds[3][8], {kDim, TRANSPARENT, CLR_INVALID}},
      {"a button", WM_CTLCOLORBTN, 1236, {kDim, TRANSPARENT, CLR_INVALID}},
      {"a disabled frequency box", WM_CTLCOLORSTATIC, kFreqEditIds[4], {kDim, OPAQUE, kWindow}},
      {"a read-only CH9 level box", WM_CTLCOLORSTATIC, 1241, {kDim, OPAQUE, kWindow}},
      // Only the brush is the window's own answer here; the colours are the default handling's.
      {"the window itself", WM_CTLCOLORDLG, 0, {CLR_INVALID, 0, kWindow}},
      {"a scroll bar", WM_CTLCOLORSCROLLBAR, kBandSliderIds[0], {CLR_INVALID, 0, kWindow}},
  };
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  std::vector<Colours> got;
  dlg.Script = [&] {
    for (const Case& c : cases) {
      UsbConnected = c.Connected ? 1 : 0;
      got.push_back(Ask(dlg, c.Message, c.Id));
      UsbConnected = 0;
    }
    return true;
  };
  dlg.DoModal();
  ASSERT_EQ(got.size(), std::size(cases));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(cases[i].What);
    if (cases[i].Want.Text != CLR_INVALID) {
      EXPECT_EQ(got[i].Text, cases[i].Want.Text);
      EXPECT_EQ(got[i].Mode, cases[i].Want.Mode);
    }
    EXPECT_EQ(got[i].Brush, cases[i].Want.Brush);
  }
}

TEST_F(MainWindowRefresh, AHundredPaintsWithTheConnectionPictureSwappingLeakNoBitmap) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int paints = 0, before = -1, after = -1;
  bool unchangedKept = false;
  HBITMAP shownFirst = nullptr, shownLast = nullptr;
  dlg.Script = [&] {
    const HWND picture = platform::test::FindChild(dlg, 1266);
    const auto paint = [&] {
      dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    paint();
    before = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    shownFirst = reinterpret_cast<HBITMAP>(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    paint();
    unchangedKept =
        shownFirst == reinterpret_cast<HBITMAP>(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    for (paints = 0; paints < 100; ++paints) {
      // Every tenth paint the connection changes, so the picture control gets a new bitmap.
      if (paints % 10 == 0) UsbConnected = UsbConnected.load() == 0 ? 1 : 0;
      paint();
    }
    UsbConnected = 0;
    paint();
    after = platform::LiveObjectCount(platform::GdiKind::kBitmap);
    shownLast = reinterpret_cast<HBITMAP>(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(paints, 100);
  EXPECT_GT(before, 0);
  EXPECT_EQ(after, before) << "every swapped bitmap was released, nothing else was kept";
  EXPECT_NE(shownLast, nullptr);
  EXPECT_EQ(platform::KindOf(shownLast), platform::GdiKind::kBitmap) << "the shown bitmap is alive";
  EXPECT_TRUE(unchangedKept) << "a paint that changes nothing hands the control nothing new";
}

}  // namespace
}  // namespace main_window_test
