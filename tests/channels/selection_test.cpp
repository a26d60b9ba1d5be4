// The main window's output selection, curve overlay and focus moves, driven by real clicks and
// keys through the window's input queue: a click on a select button selects the output for the
// band and crossover controls and the curve view; a double click selects it and opens its rename
// dialog; the overlay buttons flip their own output's curve in the view; the arrow keys move the
// focus round the row of delay boxes and the row of level boxes.
#include "main_window_fixture.h"
#include "model/model.h"
#include "protocol/commands.h"
#include "resources/resource_ids.h"
#include "simulated_device.h"
#include "test_support/test_seams.h"
#include "ui/window_messages.h"
#include "window_controls.h"

#include <array>
#include <memory>
#include <vector>

namespace main_window_test {
namespace {

using channels_test::Control;
using channels_test::Text;

// Half the width and height of the window's rectangle, so the point is relative to the control's
// own corner and not to the screen.
POINT Middle(HWND window) {
  const RECT r = platform::test::WindowRect(window);
  return POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

// offset: pixels right of the middle; two clicks at places apart are two clicks, not a double one.
void ClickControl(CWnd& dlg, int id, int offset = 0) {
  POINT at = Middle(Control(dlg, id));
  at.x += offset;
  platform::test::ClickWindow(Control(dlg, id), at);
}

// A snapshot of the running paint counters. A single snapshot says little; the tests compare two
// of them to see which buttons were painted in between.
std::array<int, kOutputCount> SelectButtonPaints(CWnd& dlg) {
  std::array<int, kOutputCount> counts{};
  for (int k = 0; k < kOutputCount; ++k)
    counts[k] = platform::test::PaintCount(Control(dlg, ChannelSelectIds[k]));
  return counts;
}

class Selection : public MainWindowTest {
 protected:
  // The window is made after the link's reset, which would take its delay boxes from the link.
  void SetUp() override {
    MainWindowTest::SetUp();
    Dlg = std::make_unique<ScriptedMainWindow>();
  }
  // Dlg->Script must be set before this call, since DoModal returns only when the window has
  // closed. Without an argument the window runs with no TCP device.
  void Run(const LinkSettings& settings = SettingsFor(kNoTcpDevice)) {
    Dlg->UseLinkSettings(settings);
    Dlg->ShowStartupDialog = false;
    // The dialog is registered as the main window just for the modal run and cleared afterwards,
    // so no pointer to it is left behind when Dlg is destroyed.
    platform::SetMainWnd(Dlg.get());
    Dlg->DoModal();
    platform::SetMainWnd(nullptr);
    // A script that keeps waiting for a state that doesn't come is reported here, whatever the
    // test's own checks say.
    EXPECT_FALSE(Dlg->TimedOut);
  }
  std::unique_ptr<ScriptedMainWindow> Dlg;
};

TEST_F(Selection, AClickOnASelectButtonShowsThatOutputInTheBandAndCrossoverControlsAndTheCurve) {
  // The script is called again after each false and ends the run with true. Returning false gives
  // the window time to handle queued clicks and paints, so a result is read in a later step than
  // the click that causes it.
  int step = 0;
  std::array<int, kOutputCount> paintsBefore{}, paintsAfter{};
  CString firstFrequency, highPass;
  unsigned int viewFrequency = 0;
  int viewChannel = -1;
  Dlg->Script = [&] {
    switch (step++) {
      case 0:
        // Both values are put in output index 8 while another output is selected, so the controls
        // can show 1234 and 345 only after they have been refilled from the newly selected output.
        Model.BandFreqs[8][0] = 1234;
        Model.HighPassFreqs[8] = 345;
        paintsBefore = SelectButtonPaints(*Dlg);
        ClickControl(*Dlg, ChannelSelectIds[8]);
        return false;
      case 1:
        return false;  // the buttons' repaint
      default:
        paintsAfter = SelectButtonPaints(*Dlg);
        firstFrequency = Text(*Dlg, kFreqEditIds[0]);
        highPass = Text(*Dlg, kLowCutEditId);
        viewFrequency = Dlg->CurveView.GetCurrentFrequencies()[0];
        viewChannel = Dlg->CurveView.m_nCurChannel;
        return true;
    }
  };
  Run();
  EXPECT_EQ(Model.CurrentChannel, 8);
  EXPECT_EQ(firstFrequency, L"1234");
  EXPECT_EQ(highPass, L"345");
  EXPECT_EQ(viewFrequency, 1234u);
  EXPECT_EQ(viewChannel, 8);
  for (int k = 0; k < kOutputCount; ++k)
    EXPECT_GT(paintsAfter[k], paintsBefore[k]) << "CH" << k + 1 << " repainted";
}

// The rename goes to the device: the window is connected to one.
TEST_F(Selection, ADoubleClickSelectsTheOutputAndOpensItsRenameDialogWhichEscLeavesUnchanged) {
  SimulatedDevice device(SimulatedDevice::Link::kTcp, dspsim::FactoryState("VD2-DSP12", "V1.00"));
  int step = 0;
  int selectedWhenOpen = -1;
  CString oldName;
  HWND dialog = nullptr;
  Dlg->Script = [&] {
    // Holds the first step back until a block from the device has been decoded and the main window
    // is the top modal window. A double click sent earlier could be handled before the window is
    // ready for it. The test applies to step 0 alone, as later steps expect another dialog on top.
    if (step == 0 && (Dlg->BlocksDecoded == 0 || platform::test::TopModalWindow() != Dlg->GetSafeHwnd()))
      return false;
    switch (step++) {
      case 0:
        platform::test::DoubleClickWindow(Control(*Dlg, ChannelSelectIds[4]),
                                          Middle(Control(*Dlg, ChannelSelectIds[4])));
        return false;
      case 1:
        dialog = platform::test::TopModalWindow();
        if (dialog == nullptr || dialog == Dlg->GetSafeHwnd()) {
          // The switch has already raised step to 2, so it is set back to 1 to look for the dialog
          // again on the next call. Without this the script would go on to the last case without
          // having typed anything.
          step = 1;
          return false;
        }
        // The selection is read while the dialog is still open, which shows that it changed before
        // the rename was finished.
        selectedWhenOpen = Model.CurrentChannel;
        oldName = platform::test::WindowText(::GetDlgItem(dialog, kOldChannelNameEditId));
        // A new name is typed before Esc, so the check for an empty stored name proves that typed
        // text is discarded, not merely that nothing was entered.
        platform::test::TypeText(L"Sub");
        platform::test::PressKey(VK_ESCAPE);
        return false;
      default:
        // Repeats until the rename dialog has closed and the main window is on top again; ending
        // the run earlier would leave a nested dialog open.
        return platform::test::TopModalWindow() == Dlg->GetSafeHwnd();
    }
  };
  Run(device.Settings());
  EXPECT_EQ(selectedWhenOpen, 4) << "the first click of the two selects";
  EXPECT_EQ(oldName, L"CH5") << "an empty name shows the output's label";
  EXPECT_EQ(Model.ChannelNames[4].Get(), DeviceName{}) << "Esc stores nothing";
}

TEST_F(Selection, EachOverlayButtonFlipsItsOwnOutputsCurveAndTheViewRedrawsEveryTime) {
  std::vector<int> masks;
  std::vector<bool> viewRepainted;
  int paints = 0;
  int step = 0;
  // CH3 twice, then CH1 (the selected output) and CH12.
  const int clicks[] = {2, 2, 0, 11};
  Dlg->Script = [&] {
    // Each call first records the effect of the previous click and then makes the next one. Four
    // clicks therefore take five calls, and the first call has nothing to record.
    if (step > 0) {
      masks.push_back(Dlg->CurveView.GetOverlayMask());
      viewRepainted.push_back(platform::test::PaintCount(Dlg->CurveView.m_hWnd) > paints);
    }
    if (step == static_cast<int>(std::size(clicks))) return true;
    paints = platform::test::PaintCount(Dlg->CurveView.m_hWnd);
    // The offset is 0 for even steps and 4 for odd ones. The second click on CH3 thus lands 4
    // pixels beside the first and isn't joined with it into a double click.
    ClickControl(*Dlg, ChannelHeaderIds[clicks[step]], step % 2 * 4);
    ++step;
    return false;
  };
  Run();
  // Traced through the clicks: CH3 sets bit 2 (0x004), CH3 again clears it, CH1 sets bit 0, and
  // CH12 adds bit 11 to give 0x801. The selected output gets no special treatment.
  EXPECT_EQ(masks, (std::vector<int>{0x004, 0x000, 0x001, 0x801}));
  EXPECT_EQ(viewRepainted, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Model.CurrentChannel, 0) << "an overlay button selects nothing";
}

TEST_F(Selection, ANameChangeRepaintsOnlyThatOutputsButtonAndAnOutputBeyondTwelveNothing) {
  std::array<int, kOutputCount> before{}, afterBeyond{}, afterCh4{};
  int step = 0;
  Dlg->Script = [&] {
    switch (step++) {
      case 0:
        return false;  // the first paint
      case 1:
        before = SelectButtonPaints(*Dlg);
        // The messages are posted, not sent, so they are handled after this step returns. Index 12
        // is the first one past the last output, and 255 lies far outside; neither may reach the
        // button table.
        Dlg->PostMessage(WM_CHANNEL_NAME_CHANGED, 12, 12);
        Dlg->PostMessage(WM_CHANNEL_NAME_CHANGED, 255, 255);
        return false;
      case 2:
        afterBeyond = SelectButtonPaints(*Dlg);
        Dlg->PostMessage(WM_CHANNEL_NAME_CHANGED, 3, 3);
        return false;
      default:
        afterCh4 = SelectButtonPaints(*Dlg);
        return true;
    }
  };
  Run();
  EXPECT_EQ(afterBeyond, before);
  // The difference must be exactly one paint for CH4, so a double repaint fails as well as a
  // missing one.
  for (int k = 0; k < kOutputCount; ++k)
    EXPECT_EQ(afterCh4[k] - afterBeyond[k], k == 3 ? 1 : 0) << "CH" << k + 1;
}

struct FocusMove {
  int ModelCode;
  // Points at one of the two id tables. It is also compared with DelayEditIds to find out which
  // row the move belongs to, so it must be the table itself and not a copy.
  const int* Row;
  int From;  // output 0..11
  UINT Key;
  int To;
};

TEST_F(Selection, TheArrowKeysMoveTheFocusRoundTheDelayRowAndTheLevelRowOfTheDevicesOutputs) {
  // The wrap point depends on the model code: after six outputs for 0, ten for 3 and twelve for 2,
  // 4 and 7. Code 1 has eight outputs in its main ring, where right from index 7 gives 0 and left
  // from 0 gives 7, but a focus on index 8 or above still moves: 8 goes right to 9 or left to 7,
  // and 11 goes right to 0.
  const FocusMove moves[] = {
      {0, DelayEditIds, 5, VK_RIGHT, 0},  {0, GainEditIds, 0, VK_LEFT, 5},
      {0, DelayEditIds, 2, VK_RIGHT, 3},  {0, GainEditIds, 3, VK_LEFT, 2},
      {3, DelayEditIds, 9, VK_RIGHT, 0},  {3, GainEditIds, 0, VK_LEFT, 9},
      {2, DelayEditIds, 9, VK_RIGHT, 10}, {2, GainEditIds, 11, VK_RIGHT, 0},
      {2, DelayEditIds, 0, VK_LEFT, 11},  {4, GainEditIds, 0, VK_LEFT, 11},
      {7, DelayEditIds, 0, VK_LEFT, 11},  {1, DelayEditIds, 7, VK_RIGHT, 0},
      {1, GainEditIds, 8, VK_RIGHT, 9},   {1, DelayEditIds, 11, VK_RIGHT, 0},
      {1, GainEditIds, 8, VK_LEFT, 7},    {1, GainEditIds, 0, VK_LEFT, 7},
  };
  std::vector<int> reached;
  std::size_t next = 0;
  Dlg->Script = [&] {
    if (next > 0) {
      const FocusMove& done = moves[next - 1];
      const HWND focus = platform::test::Focus();
      // -1 stands for a focus outside both rows, and 100 + k for a box in the other row, so a
      // failure message shows where the focus went.
      int at = -1;
      for (int k = 0; k < kOutputCount; ++k)
        if (Control(*Dlg, done.Row[k]) == focus) at = k;
      if (at < 0)
        for (int k = 0; k < kOutputCount; ++k)
          if (Control(*Dlg, done.Row == DelayEditIds ? GainEditIds[k] : DelayEditIds[k]) == focus)
            at = 100 + k;
      reached.push_back(at);
    }
    if (next == std::size(moves)) return true;
    const FocusMove& move = moves[next++];
    // The model code has to be in place before the key is handled, because the handler takes the
    // length of the row from it.
    Model.ModelCode = static_cast<DeviceModel>(move.ModelCode);
    ::SetFocus(Control(*Dlg, move.Row[move.From]));
    platform::test::PressKey(move.Key);
    return false;
  };
  Run();
  // The loop below uses one index for both lists, so the test stops here if the script ended
  // early.
  ASSERT_EQ(reached.size(), std::size(moves));
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const FocusMove& m = moves[i];
    EXPECT_EQ(reached[i], m.To) << "ModelCode " << m.ModelCode
                                << (m.Row == DelayEditIds ? ", delay" : ", level") << " row, CH" << m.From + 1
                                << (m.Key == VK_RIGHT ? " right" : " left")
                                << " (100 + k: the other row's box)";
  }
}

TEST_F(Selection, KeysOtherThanLeftAndRightAndAFocusOutsideTheRowsMoveNothing) {
  HWND afterUp = nullptr, afterOutside = nullptr;
  HWND box = nullptr, band = nullptr;
  Dlg->Script = [&] {
    box = Control(*Dlg, DelayEditIds[3]);
    ::SetFocus(box);
    // SendMessage returns after the handler has run, so the focus can be read at once and the test
    // needs no steps.
    Dlg->SendMessage(WM_FOCUS_NAV, VK_UP, 0);
    afterUp = platform::test::Focus();
    // A band's frequency box belongs to neither row, so there is no position to move from and the
    // focus must stay.
    band = Control(*Dlg, kFreqEditIds[4]);
    ::SetFocus(band);
    Dlg->SendMessage(WM_FOCUS_NAV, VK_RIGHT, 0);
    afterOutside = platform::test::Focus();
    return true;
  };
  Run();
  EXPECT_EQ(afterUp, box);
  EXPECT_EQ(afterOutside, band);
}

}  // namespace
}  // namespace main_window_test
