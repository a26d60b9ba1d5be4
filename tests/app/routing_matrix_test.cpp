// The routing matrix and the high-level mix switch of the main window, clicked through their
// buttons: a cell flips its input for its output, a bridged partner takes the same state, the
// switch flips unless the source is High Level, and the masks go into the system block.
#include "dspsim/device_state.h"
#include "main_window_fixture.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/dc.h"
#include "platform/paint.h"
#include "protocol/image_layout.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/window_messages.h"

#include <chrono>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

void Click(CWnd& dlg, int id) {
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(platform::test::FindChild(dlg, id)));
}

using RoutingMatrix = MainWindowTest;

TEST_F(RoutingMatrix, EveryCellFlipsItsBitAndABridgedPartnerTakesTheSameState) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int wrong = 0;
  dlg.Script = [&] {
    for (const bool bridged : {false, true}) {
      const int flag = bridged ? 1 : 0;
      Model.Bridge12 = Model.Bridge34 = Model.Bridge56 = flag;
      Model.Bridge78 = Model.Bridge910 = Model.Bridge1112 = flag;
      for (int o = 0; o < kOutputCount; ++o) {
        for (int k = 0; k < kInputCount; ++k) {
          for (int& mask : Model.RouteMasks) mask = 0;
          Click(dlg, MixButtonIds[o][k]);
          for (int r = 0; r < kOutputCount; ++r) {
            const bool follows = r == o || (bridged && r == (o ^ 1));
            if (Model.RouteMasks[r] != (follows ? 1 << k : 0)) ++wrong;
          }
          Click(dlg, MixButtonIds[o][k]);
          for (int r = 0; r < kOutputCount; ++r) wrong += Model.RouteMasks[r] != 0;
        }
      }
    }
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(wrong, 0);
}

TEST_F(RoutingMatrix, ThePartnerIsMadeEqualNotFlippedAndLinkGroupsPlayNoPart) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int ch7 = -1, ch8 = -1, ch1 = -1, ch3 = -1;
  dlg.Script = [&] {
    Model.Bridge78 = 1;
    Model.RouteMasks[6] = 0;
    Model.RouteMasks[7] = 0x0080;
    Click(dlg, MixButtonIds[6][7]);
    ch7 = Model.RouteMasks[6];
    ch8 = Model.RouteMasks[7];
    Model.LinkMasks[0] = 0x005;
    Model.FourOutputMode = 1;
    Model.RouteMasks[0] = Model.RouteMasks[2] = 0;
    Click(dlg, MixButtonIds[0][3]);
    ch1 = Model.RouteMasks[0];
    ch3 = Model.RouteMasks[2];
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(ch7, 0x0080);
  EXPECT_EQ(ch8, 0x0080);
  EXPECT_EQ(ch1, 0x0008);
  EXPECT_EQ(ch3, 0) << "a link group member gets no routing change";
}

TEST_F(RoutingMatrix, TheSwitchFlipsUnlessTheSourceIsHighLevelAndTheVolumeIsStoredAsSent) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int onHighLevel = -1, first = -1, second = -1;
  dlg.Script = [&] {
    Model.HiLevelMixOn = 0;
    Model.InputSource = kSourceHighLevel;
    Click(dlg, 1465);
    onHighLevel = Model.HiLevelMixOn;
    Model.InputSource = 2;
    Click(dlg, 1465);
    first = Model.HiLevelMixOn;
    Click(dlg, 1465);
    second = Model.HiLevelMixOn;
    Model.HiLevelMixOn = 1;
    dlg.SendMessage(WM_HILEVEL_MIX_VOLUME, 60, 0);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(onHighLevel, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Model.HiLevelMixVolume, 60);
  Model.RouteMasks[4] = 0x8421;
  PackSystemBlock();
  EXPECT_EQ(SystemBlock[kHiLevelMixOffset], 0x80 | 60);
  EXPECT_EQ(SystemBlock[RouteMaskOffset(4) + 1], 0x84);
  EXPECT_EQ(SystemBlock[RouteMaskOffset(4) + 2], 0x21);
}

// The centre pixel of a control as the window shows it, as a COLORREF.
COLORREF CentrePixel(HWND control) {
  const platform::test::WindowSnapshot shown(control);
  return shown.At(shown.Width() / 2, shown.Height() / 2);
}

COLORREF BitmapCentre(UINT id) {
  CBitmap bitmap;
  bitmap.LoadBitmap(id);
  BITMAP info = {};
  bitmap.GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap* previous = memory.SelectObject(&bitmap);
  const COLORREF colour = memory.GetPixel(info.bmWidth / 2, info.bmHeight / 2);
  memory.SelectObject(previous);
  return colour;
}

TEST_F(RoutingMatrix, TheMasksOfADeviceReadShowInTheCells) {
  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V1.00");
  const auto setMask = [&](int output, int mask) {
    state.Block[static_cast<std::size_t>(RouteMaskOffset(output))] = 0;
    state.Block[static_cast<std::size_t>(RouteMaskOffset(output) + 1)] = static_cast<std::uint8_t>(mask >> 8);
    state.Block[static_cast<std::size_t>(RouteMaskOffset(output) + 2)] = static_cast<std::uint8_t>(mask);
  };
  setMask(1, 0x8421);
  setMask(11, 0x0F0F);
  SimulatedDevice device(SimulatedDevice::Link::kTcp, state);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(device.Settings());
  WindowsAbove above(dlg);
  int waits = 0;
  std::string ch2, ch12;
  const COLORREF routed = BitmapCentre(238), unrouted = BitmapCentre(239);
  dlg.Script = [&] {
    if (dlg.BlocksDecoded == 0 || above.Open != 0 || waits++ < 5) return false;
    platform::FlushDisplay();
    const auto row = [&](int output) {
      std::string cells;
      for (int k = 0; k < kInputCount; ++k) {
        const COLORREF c = CentrePixel(platform::test::FindChild(dlg, MixButtonIds[output][k]));
        cells += c == routed ? '#' : c == unrouted ? '.' : '?';
      }
      return cells;
    };
    ch2 = row(1);
    ch12 = row(11);
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_NE(routed, unrouted);
  // Input bits 0..15, left to right.
  EXPECT_EQ(ch2, "#....#....#....#");
  EXPECT_EQ(ch12, "####....####....");
}

class RepaintWindow : public ScriptedMainWindow {
 public:
  using CVeltraDlg::RepaintRouting;
};

TEST_F(RoutingMatrix, TheRepaintAfterADecodedBlockTakesTheCellsOfTheChangedOutputsAndTheSwitch) {
  RepaintWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int step = 0;
  int counts[kOutputCount][kInputCount] = {};
  int switchCount = 0;
  int wrong = 0;
  const auto paints = [&](int id) { return platform::test::PaintCount(platform::test::FindChild(dlg, id)); };
  dlg.Script = [&] {
    if (step++ == 0) {
      for (int o = 0; o < kOutputCount; ++o)
        for (int k = 0; k < kInputCount; ++k) counts[o][k] = paints(MixButtonIds[o][k]);
      switchCount = paints(1465);
      // CH2 and CH12 changed, and the switch.
      dlg.RepaintRouting(0x802, true);
      return false;
    }
    for (int o = 0; o < kOutputCount; ++o) {
      for (int k = 0; k < kInputCount; ++k) {
        const bool repainted = paints(MixButtonIds[o][k]) > counts[o][k];
        if (repainted != (o == 1 || o == 11)) ++wrong;
      }
    }
    switchCount = paints(1465) - switchCount;
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(switchCount, 1);
}

// A click repaints what it changed: the clicked cell, the cell of a bridged partner, and the
// high-level mix switch. The bridges and a source other than High Level are set first, and the
// status timer's repaint of the switch for the new source is waited for; then each click waits
// for its buttons to be painted again.
TEST_F(RoutingMatrix, AClickRepaintsItsCellItsBridgedPartnersCellAndTheSwitch) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  const auto paints = [&](int id) { return platform::test::PaintCount(platform::test::FindChild(dlg, id)); };
  struct Press {
    const char* What;
    int Button;
    std::vector<int> Repainted;
  };
  const Press presses[] = {
      {"CH4 AUX1 apart", MixButtonIds[3][6], {MixButtonIds[3][6]}},
      {"CH7 Hi.3 bridged with CH8", MixButtonIds[6][2], {MixButtonIds[6][2], MixButtonIds[7][2]}},
      {"CH12 BT-R bridged with CH11", MixButtonIds[11][11], {MixButtonIds[11][11], MixButtonIds[10][11]}},
      {"the high-level mix switch", kHiLevelMixSwitchId, {kHiLevelMixSwitchId}},
      {"the high-level mix switch back", kHiLevelMixSwitchId, {kHiLevelMixSwitchId}},
  };
  // How long a click's repaint may take before its buttons count as not repainted.
  constexpr auto kRepaintPatience = std::chrono::seconds(3);
  const int source = Model.InputSource;
  enum class Stage { kSetUp, kSourceShown, kClick, kRepaint, kDone } stage = Stage::kSetUp;
  int switchPaints = 0;
  std::size_t next = 0;
  std::vector<int> before;
  std::chrono::steady_clock::time_point deadline;
  std::vector<std::string> stale;
  dlg.Script = [&] {
    switch (stage) {
      case Stage::kSetUp:
        Model.Bridge78 = Model.Bridge1112 = 1;
        switchPaints = paints(kHiLevelMixSwitchId);
        Model.InputSource = 2;
        stage = Stage::kSourceShown;
        return false;
      case Stage::kSourceShown:
        if (Model.ShownInputSource != 2 || paints(kHiLevelMixSwitchId) <= switchPaints) return false;
        stage = Stage::kClick;
        return false;
      case Stage::kClick: {
        const Press& c = presses[next];
        before.clear();
        for (int id : c.Repainted) before.push_back(paints(id));
        Click(dlg, c.Button);
        deadline = std::chrono::steady_clock::now() + kRepaintPatience;
        stage = Stage::kRepaint;
        return false;
      }
      case Stage::kRepaint: {
        const Press& c = presses[next];
        std::vector<int> pending;
        for (std::size_t i = 0; i < c.Repainted.size(); ++i)
          if (paints(c.Repainted[i]) <= before[i]) pending.push_back(c.Repainted[i]);
        if (!pending.empty() && std::chrono::steady_clock::now() < deadline) return false;
        for (int id : pending)
          stale.push_back(std::string(c.What) + ": button " + std::to_string(id) + " not repainted");
        stage = ++next == std::size(presses) ? Stage::kDone : Stage::kClick;
        return false;
      }
      case Stage::kDone:
        break;
    }
    Model.Bridge78 = Model.Bridge1112 = 0;
    // The source was set behind the window's back: the switch is drawn again for the one it had.
    Model.InputSource = source;
    ::InvalidateRect(platform::test::FindChild(dlg, kHiLevelMixSwitchId), nullptr, TRUE);
    return true;
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(next, std::size(presses));
  for (const std::string& s : stale) ADD_FAILURE() << s;
}

}  // namespace
}  // namespace main_window_test
