// The crossover filters of the main window and of the filter dialog: a type or slope chosen in a
// combo box reaches the selected output, the outputs coupled with it and the curve view; a
// cut-off left in a box is committed or put back; the dialog's choices come back as the same
// choice in the main window's boxes, at once, and Enter leaves the dialog open.
#include "main_window_fixture.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "ui/window_messages.h"
#include "window_controls.h"

namespace main_window_test {
namespace {

using channels_test::Choose;
using channels_test::Click;
using channels_test::Control;
using channels_test::Notify;
using channels_test::Text;

constexpr int kBessel = 1;
constexpr int kSlope12 = 0;
constexpr int kSlope24 = 2;
constexpr int kSlopeOff = 7;

int Selection(HWND combo) {
  return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

using Crossover = MainWindowTest;

TEST_F(Crossover, AChoiceReachesTheSelectedOutputItsBridgedPartnerAndTheCurveView) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  int highlight = -2, viewType = -1, allTypes0 = -1;
  dlg.Script = [&] {
    Model.CurrentChannel = 1;
    Model.Bridge12 = 1;
    Choose(dlg, kLowPassTypeComboId, kBessel);
    highlight = dlg.CurveView.m_nMarkerHighlight;
    viewType = dlg.CurveView.m_nLpfType;
    allTypes0 = dlg.CurveView.m_nAllLpfType[0];
    Model.Bridge12 = 0;
    Choose(dlg, kHighPassSlopeComboId, kSlope12);
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(Model.LowPassTypes[1], kBessel);
  EXPECT_EQ(Model.LowPassTypes[0], kBessel) << "the bridged partner";
  EXPECT_EQ(highlight, 1) << "the low-pass area highlighted";
  EXPECT_EQ(viewType, kBessel);
  EXPECT_EQ(allTypes0, kBessel);
  EXPECT_EQ(Model.HighPassSlopes[1], kSlope12) << "12dB/Oct stores index 0";
  EXPECT_EQ(Model.HighPassSlopes[0], kSlopeOff) << "apart again";
}

TEST_F(Crossover, ACutOffLeftInItsBoxIsStoredForTheLinkGroupOrPutBack) {
  const struct {
    const wchar_t* Typed;
    int Stored;
    const wchar_t* Shown;
  } cases[] = {{L"15", 20, L"20"}, {L"20001", 20, L"20"}, {L"1k", 20, L"20"}, {L"150", 150, L"150"}};
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  std::vector<std::pair<int, CString>> seen;
  int member = -1, lowPass = -1;
  dlg.Script = [&] {
    Model.LinkMasks[0] = 0x011;  // CH1 and CH5
    for (const auto& c : cases) {
      ::SetWindowTextW(Control(dlg, kLowCutEditId), c.Typed);
      Notify(dlg, kLowCutEditId, EN_KILLFOCUS);
      seen.emplace_back(Model.HighPassFreqs[0], Text(dlg, kLowCutEditId));
    }
    member = Model.HighPassFreqs[4];
    ::SetWindowTextW(Control(dlg, kHighCutEditId), L"8000");
    Notify(dlg, kHighCutEditId, EN_KILLFOCUS);
    lowPass = Model.LowPassFreqs[4];
    return true;
  };
  dlg.DoModal();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].Stored) << ::testing::PrintToString(std::wstring(cases[i].Typed));
    EXPECT_EQ(seen[i].second, cases[i].Shown) << ::testing::PrintToString(std::wstring(cases[i].Typed));
  }
  EXPECT_EQ(member, 150) << "copied to the group";
  EXPECT_EQ(lowPass, 8000);
}

TEST_F(Crossover, AFilterOptionOutsideTheKindsOrItemsChangesNothing) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  int selection = -2;
  dlg.Script = [&] {
    dlg.SendMessage(WM_FILTER_OPTION, 3, kSlope24);
    dlg.SendMessage(WM_FILTER_OPTION, 4, 1);
    dlg.SendMessage(WM_FILTER_OPTION, 3, 8);
    dlg.SendMessage(WM_FILTER_OPTION, 1, -1);
    selection = Selection(Control(dlg, kLowPassSlopeComboId));
    return true;
  };
  dlg.DoModal();
  EXPECT_EQ(Model.LowPassSlopes[0], kSlope24) << "only the first option was one";
  EXPECT_EQ(Model.HighPassSlopes[0], kSlopeOff);
  EXPECT_EQ(Model.HighPassTypes[0], 0);
  EXPECT_EQ(selection, kSlope24) << "the box keeps its item";
}

// The filter dialog opened from the main window, run by `inDialog` inside its own loop.
void RunFilterDialog(ScriptedMainWindow& dlg, std::function<void(HWND dialog)> inDialog, bool* ran) {
  platform::test::PostToUiThread([&dlg, inDialog, ran] {
    HWND dialog = platform::test::TopModalWindow();
    if (dialog == nullptr || dialog == dlg.GetSafeHwnd()) return;
    inDialog(dialog);
    *ran = true;
  });
  Click(dlg, kFilterSetupButtonId);
}

TEST_F(Crossover, TheDialogShowsTheSelectedOutputAndItsChoicesReachTheMainWindowAtOnce) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  bool ran = false;
  int slopesShown[2] = {-1, -1};
  CString highCutShown;
  int storedInDialog = -1, mainComboInDialog = -1;
  bool openAfterEnter = false;
  int storedFreq = -1;
  dlg.Script = [&] {
    Model.CurrentChannel = 2;
    Model.Bridge34 = 1;
    Model.LowPassFreqs[2] = 5000;
    RunFilterDialog(
        dlg,
        [&](HWND dialog) {
          slopesShown[0] = Selection(::GetDlgItem(dialog, kHighPassSlopeComboId));
          slopesShown[1] = Selection(::GetDlgItem(dialog, kLowPassSlopeComboId));
          highCutShown = platform::test::WindowText(::GetDlgItem(dialog, kHighCutEditId));
          CWnd* window = CWnd::FromHandle(dialog);
          Choose(*window, kLowPassSlopeComboId, kSlope24);
          storedInDialog = Model.LowPassSlopes[2];
          mainComboInDialog = Selection(Control(dlg, kLowPassSlopeComboId));
          // A frequency stepped in the dialog's box.
          HWND edit = ::GetDlgItem(dialog, kLowCutEditId);
          ::SetFocus(edit);
          ::SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
          storedFreq = Model.HighPassFreqs[3];
          // Enter on the dialog itself: the empty OK handler.
          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          openAfterEnter = ::IsWindowVisible(dialog) != FALSE;
          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        &ran);
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  ASSERT_TRUE(ran);
  EXPECT_EQ(slopesShown[0], kSlopeOff) << "default slopes show the OFF entry";
  EXPECT_EQ(slopesShown[1], kSlopeOff);
  EXPECT_EQ(highCutShown, L"5000");
  EXPECT_EQ(storedInDialog, kSlope24) << "stored while the dialog is open";
  EXPECT_EQ(mainComboInDialog, kSlope24) << "the main window's combo 1057 shows 24dB/Oct";
  EXPECT_EQ(Model.LowPassSlopes[3], kSlope24) << "the bridged partner";
  EXPECT_EQ(storedFreq, 21) << "a step in the dialog's box reaches the partner too";
  EXPECT_TRUE(openAfterEnter) << "Enter does not close the dialog";
  EXPECT_EQ(Model.LowPassSlopes[2], kSlope24) << "Cancel takes nothing back";
}

// The dialog's cut-off boxes write the model alone; once it closes, the main window's boxes show
// what the dialog stored, so leaving one of them keeps it.
TEST_F(Crossover, CutOffsSetInTheDialogShowInTheMainWindowsBoxesAfterItCloses) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  // Sets the model behind the window's back: its controls are not expected to follow.
  dlg.AgreesAtTheEnd = false;
  bool ran = false;
  CString lowCutShown, highCutShown;
  int kept = -1;
  dlg.Script = [&] {
    Model.CurrentChannel = 1;
    RunFilterDialog(
        dlg,
        [&](HWND dialog) {
          Model.HighPassFreqs[1] = 180;
          Model.LowPassFreqs[1] = 9500;
          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        &ran);
    lowCutShown = Text(dlg, kLowCutEditId);
    highCutShown = Text(dlg, kHighCutEditId);
    Notify(dlg, kLowCutEditId, EN_KILLFOCUS);
    kept = Model.HighPassFreqs[1];
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  ASSERT_TRUE(ran);
  EXPECT_EQ(lowCutShown, L"180");
  EXPECT_EQ(highCutShown, L"9500");
  EXPECT_EQ(kept, 180) << "leaving the main window's box keeps the dialog's frequency";
}

// Left and Right in the filter dialog's cut-off boxes, with the dialog modal as the program runs
// it: the main window, its owner, is disabled while it is open. The boxes ask the main window's
// other cut-off box to take the focus, but a window under a disabled one cannot take it: the focus
// stays in the dialog's box, the key moves its caret as in any box, and nothing is stored. The
// main window's box only has its text selected.
TEST_F(Crossover, LeftAndRightInTheModalDialogsCutOffBoxesKeepTheFocusInTheDialog) {
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  bool ran = false;
  struct Seen {
    bool OwnerEnabled = true;
    HWND Focus = nullptr;
    HWND Box = nullptr;
    int Caret = -1;
    platform::test::Selection MainBox;
  };
  Seen left, right;
  int highPass = -1, lowPass = -1;
  dlg.Script = [&] {
    RunFilterDialog(
        dlg,
        [&](HWND dialog) {
          const auto press = [&](int boxId, UINT key, Seen& seen) {
            HWND box = ::GetDlgItem(dialog, boxId);
            platform::test::ClickWindow(box, POINT{4, 4});
            platform::PumpPending();
            ::SendMessageW(box, EM_SETSEL, 2, 2);
            platform::test::PressKey(key);
            platform::PumpPending();
            seen.OwnerEnabled = ::IsWindowEnabled(dlg) != FALSE;
            seen.Focus = platform::test::Focus();
            seen.Box = box;
            seen.Caret = platform::test::EditSelection(box).Caret;
            seen.MainBox = platform::test::EditSelection(
                Control(dlg, boxId == kLowCutEditId ? kHighCutEditId : kLowCutEditId));
          };
          press(kLowCutEditId, VK_LEFT, left);
          press(kHighCutEditId, VK_RIGHT, right);
          highPass = Model.HighPassFreqs[0];
          lowPass = Model.LowPassFreqs[0];
          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        &ran);
    return true;
  };
  platform::SetMainWnd(&dlg);
  dlg.DoModal();
  platform::SetMainWnd(nullptr);
  ASSERT_TRUE(ran);
  for (const Seen* seen : {&left, &right}) {
    SCOPED_TRACE(seen == &left ? "Left in the high-pass box" : "Right in the low-pass box");
    EXPECT_FALSE(seen->OwnerEnabled) << "the main window is disabled while the dialog is open";
    EXPECT_EQ(seen->Focus, seen->Box) << "the focus stays in the dialog's box";
    EXPECT_EQ(seen->Caret, seen == &left ? 1 : 3) << "the key moves the caret";
    EXPECT_EQ(seen->MainBox.Start, 0) << "the main window's other box has its text selected";
    EXPECT_EQ(seen->MainBox.End, seen == &left ? 5 : 2);
  }
  EXPECT_EQ(highPass, 20);
  EXPECT_EQ(lowPass, 20000);
}

}  // namespace
}  // namespace main_window_test
