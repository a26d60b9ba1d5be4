// The main window after a device read shows the model in every control; its colours per kind of
// control; painting leaks no bitmap; the EQ band boxes and sliders, the level and master
// controls keep the model, each other and the mute marking in step.
#include "app/dpi.h"
#include "app/main_window_faces.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/link_state.h"
#include "link/window_messages.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "non_default_state.h"
#include "platform/display.h"
#include "platform/slider.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"

#include <string>
#include <vector>

namespace main_window_test {
namespace {

std::wstring Text(HWND wnd) {
  return std::wstring(platform::test::WindowText(wnd));
}

struct Mismatch {
  std::string What;
  std::wstring Shown;
  std::wstring Model;
};

// Every control of the window against the model: what differs.
std::vector<Mismatch> WalkControls(CVeltraDlg& dlg) {
  std::vector<Mismatch> out;
  const auto check = [&](const std::string& what, const std::wstring& shown, const std::wstring& model) {
    if (shown != model) out.push_back({what, shown, model});
  };
  const auto child = [&](int id) { return platform::test::FindChild(dlg, id); };
  const auto number = [](long v) { return std::to_wstring(v); };
  const auto sliderPos = [&](int id) { return ::SendMessageW(child(id), TBM_GETPOS, 0, 0); };
  const auto selection = [&](int id) { return ::SendMessageW(child(id), CB_GETCURSEL, 0, 0); };
  const int o = Model.CurrentChannel;
  for (int b = 0; b < kBandCount; ++b) {
    const std::string band = " of band " + std::to_string(b);
    check("frequency" + band, Text(child(kFreqEditIds[b])), number(Model.BandFreqs[o][b]));
    CString gain;
    FormatEqGain(gain, b);
    check("gain" + band, Text(child(kBandGainEditIds[b])), std::wstring(gain));
    CString q;
    q.Format(L"%.2lf", Model.BandQs[o][b]);
    check("Q" + band, Text(child(kQEditIds[b])), std::wstring(q));
    check("slider" + band, number(static_cast<long>(sliderPos(kBandSliderIds[b]))),
          number(Model.BandGains[o][b]));
    ItemFace face;
    MainWindowItemFace(BandButtonIds[b], 0, FaceInputs{}, face);
    check("bypass picture" + band, number(face.Picture),
          number(Model.BandGains[o][b] == 150 ? (DPI_CLASS() == 0 ? 161 : 322)
                                              : (DPI_CLASS() == 0 ? 177 : 319)));
  }
  check("high-pass box", Text(child(1051)), number(Model.HighPassFreqs[o]));
  check("low-pass box", Text(child(1052)), number(Model.LowPassFreqs[o]));
  check("high-pass type", number(static_cast<long>(selection(kHighPassTypeComboId))),
        number(Model.HighPassTypes[o]));
  check("high-pass slope", number(static_cast<long>(selection(kHighPassSlopeComboId))),
        number(Model.HighPassSlopes[o]));
  check("low-pass type", number(static_cast<long>(selection(kLowPassTypeComboId))),
        number(Model.LowPassTypes[o]));
  check("low-pass slope", number(static_cast<long>(selection(kLowPassSlopeComboId))),
        number(Model.LowPassSlopes[o]));
  check("source", number(static_cast<long>(selection(kSourceComboId))),
        number(SourceComboItem(Model.InputSource.load())));
  for (int k = 0; k < kOutputCount; ++k) {
    const std::string output = " of CH" + std::to_string(k + 1);
    CString level;
    FormatOutputVolume(level, k);
    check("level box" + output, Text(child(GainEditIds[k])), std::wstring(level));
    check("level slider" + output, number(static_cast<long>(sliderPos(LevelSliderIds[k]))),
          number(Model.OutputVolumes[k]));
    const bool muted = (Model.MuteBits & MuteBitOf(k)) != 0;
    check("mute marking" + output, Text(child(MuteButtonIds[k])), muted ? kMutedText : kNotMutedText);
    check("mute follows OFF" + output, muted ? L"1" : L"0", Model.OutputVolumes[k] == 60 ? L"1" : L"0");
    ItemFace face;
    MainWindowItemFace(PhaseButtonIds[k], 0, FaceInputs{}, face);
    check("phase" + output, std::wstring(face.Caption), (Model.PhaseBits & 1 << k) != 0 ? L" 180°" : L"  0°");
    check("phase text" + output, Text(child(PhaseButtonIds[k])), std::wstring(face.Caption));
    CString delay;
    const int step = DelaySteps().GetDelayStep(k);
    FormatDelay(&step, delay, FALSE);
    check("delay" + output, Text(child(DelayEditIds[k])), std::wstring(delay));
    MainWindowItemFace(ChannelSelectIds[k], 0, FaceInputs{}, face);
    check("name" + output, std::wstring(face.Caption), std::wstring(ChannelButtonName(k)));
    for (int c = 0; c < kInputCount; ++c) {
      MainWindowItemFace(kMixButtonIds[k][c], 0, FaceInputs{}, face);
      const bool routed = (Model.RouteMasks[k] & 1 << c) != 0;
      if (face.Picture != (routed ? (DPI_CLASS() == 0 ? 238 : 368) : (DPI_CLASS() == 0 ? 239 : 374)))
        check("routing cell" + output + " input " + std::to_string(c), L"other picture", L"its bit");
    }
  }
  CString master;
  FormatMasterVolume(master);
  check("master box", Text(child(kMasterEditId)), std::wstring(master));
  check("master slider", number(static_cast<long>(sliderPos(kMasterSliderId))), number(Model.MasterVolume));
  check("mode label", Text(child(kCurModeLabelId)), L"CurrentMode: " + number(Model.CurMode.load() + 1));
  return out;
}

using MainWindowRefresh = MainWindowTest;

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
  dlg.Patience = std::chrono::seconds(30);
  std::vector<Mismatch> mismatches;
  bool walked = false;
  dlg.Script = [&] {
    // The names come after the read, when the device is told it is complete.
    if (dlg.BlocksDecoded == 0 || Model.ShownInputSource != 5 ||
        std::wstring(ChannelButtonName(1)) != L"高音左")
      return false;
    mismatches = WalkControls(dlg);
    walked = true;
    return true;
  };
  dlg.DoModal();
  ASSERT_TRUE(walked) << "the read did not complete";
  EXPECT_EQ(Model.OutputVolumes[3], 60);
  EXPECT_EQ(Model.MasterVolume, 7);
  EXPECT_EQ(Model.BandFreqs[0][0], 21);
  EXPECT_EQ(std::wstring(ChannelButtonName(1)), L"高音左");
  for (const Mismatch& m : mismatches)
    ADD_FAILURE() << m.What << ": shows '" << std::string(m.Shown.begin(), m.Shown.end()) << "'";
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
    UINT message;
    int Id;
    Colours Want;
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
      {"a High Level input label",
       WM_CTLCOLORSTATIC,
       kMixLabelIds[3][12],
       {kBright, TRANSPARENT, CLR_INVALID}},
      {"an optical input label", WM_CTLCOLORSTATIC, kMixLabelIds[3][8], {kDim, TRANSPARENT, CLR_INVALID}},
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
    for (const Case& c : cases) got.push_back(Ask(dlg, c.message, c.Id));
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
