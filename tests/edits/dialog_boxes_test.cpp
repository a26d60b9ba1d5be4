// The boxes of the input mixing dialog and of the setup dialog in a small dialog of their kind:
// the messages they send their dialog, in which order against the dialog's own keys and focus
// notifications, and how the dialog's answers show in them.
#include "box_fixture.h"
#include "edits/editgain.h"
#include "edits/editvol.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "resources/resource_ids.h"

namespace edits_test {
namespace {

constexpr UINT kTemplate = 9401;
constexpr int kCellA = 2001;  // output 2, input 3
constexpr int kCellB = 2002;  // output 2, input 4
constexpr int kOther = 2010;
constexpr int kOutput = 2;
// A cell is named by the bit of its input, not by the input's number. Such a bit is never 0, which
// leaves lParam 0 free to mark the setup box in the messages.
constexpr int kBitA = 1 << 3;
constexpr int kBitB = 1 << 4;

// Describes the dialog in memory. It has to be registered before the dialog is created, since
// Create looks the template up by its id.
void RegisterTemplate() {
  platform::DialogTemplate t;
  t.Id = kTemplate;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 200;
  t.Cy = 80;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  const DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
  // The items share one row and one size. With a width of 36 and steps of 40 in x, the visible
  // ones do not overlap and can each be clicked.
  auto item = [](int id, const wchar_t* cls, DWORD style, short x) {
    platform::DialogItemTemplate i;
    i.Id = id;
    i.ClassName = cls;
    i.Style = style;
    i.X = x;
    i.Y = 10;
    i.Cx = 36;
    i.Cy = 12;
    return i;
  };
  // The OK button has no WS_VISIBLE but is still the default button, so Enter in a box reaches
  // OnOK.
  t.Items = {
      item(IDOK, L"Button", WS_CHILD | BS_DEFPUSHBUTTON, 150),  // hidden, as in the skinned dialogs
      item(kCellA, L"Edit", box, 10),
      item(kCellB, L"Edit", box, 50),
      item(kSetupLevelEditId, L"Edit", box, 90),
      item(kOther, L"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 130),
  };
  platform::RegisterDialogTemplate(t);
}

// A dialog that answers its boxes as the mixing and setup dialogs do: it shows a stepped mix
// level, parses an entered one with ParseLevelText, moves between its two cells on Left and
// Right, and steps and parses its own high-level mix level for the setup box.
class BoxDialog : public CDialog {
 public:
  BoxDialog() : CDialog(kTemplate) {}
  std::vector<Sent> Log;
  CEditGain CellA;
  CEditGain CellB;
  CEditVol SetupLevel;
  // The level is an attenuation: 10 is shown as -10dB, and a larger number is quieter.
  int Level = 10;

 protected:
  // The base class call comes first, then the boxes are attached to the controls. SetChannel gives
  // each cell the output and input bit that it later sends as wParam and lParam, and the texts are
  // filled in last.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CellA.SubclassDlgItem(kCellA, this);
    CellB.SubclassDlgItem(kCellB, this);
    SetupLevel.SubclassDlgItem(kSetupLevelEditId, this);
    CellA.SetChannel(kOutput, kBitA);
    CellB.SetChannel(kOutput, kBitB);
    ShowCell(kBitA);
    ShowCell(kBitB);
    ShowLevel();
    return TRUE;
  }
  // Logs the key and does not call the base class, which would end the dialog on Enter while the
  // test still needs it.
  void OnOK() override { Log.push_back(Sent{WM_COMMAND, IDOK, 0}); }
  // Logs the focus changes as they arrive and then passes the command on, so that the order
  // against the boxes' own messages can be compared. OnOK is reached through the base class call.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT code = HIWORD(wParam);
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) Log.push_back(FocusNote(code, LOWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
  // A cell has already changed its mix level in the model when it sends this, so the dialog just
  // shows it. The setup box sends the direction in wParam and leaves the stepping to the dialog:
  // up lowers Level, and the result is held between 0 and kLevelOff.
  afx_msg LRESULT OnValueStepped(WPARAM wParam, LPARAM lParam) {
    Log.push_back(Sent{WM_VALUE_STEPPED, wParam, lParam});
    if (lParam != 0) {
      ShowCell(static_cast<int>(lParam));
    } else {
      Level = wParam == VK_UP ? std::max(Level - 1, 0) : std::min(Level + 1, kLevelOff);
      ShowLevel();
    }
    return 0;
  }
  // For a cell, wParam is the output and lParam the input bit. The text is parsed into the model
  // and then written again from the model, so a rejected text gives way to the level still held.
  // For the setup box the dialog simply shows Level again.
  afx_msg LRESULT OnValueEntered(WPARAM wParam, LPARAM lParam) {
    Log.push_back(Sent{WM_VALUE_ENTERED, wParam, lParam});
    if (lParam != 0) {
      CString text;
      Cell(static_cast<int>(lParam)).GetWindowText(text);
      ParseLevelText(text, static_cast<int>(wParam), static_cast<int>(lParam));
      ShowCell(static_cast<int>(lParam));
    } else {
      ShowLevel();
    }
    return 0;
  }
  // Left and Right both go to the other cell, as there are just two. The forwarded message has
  // wParam 0, a request to take the focus, and goes to the cell, so it does not appear in the log.
  afx_msg LRESULT OnFocusNav(WPARAM wParam, LPARAM lParam) {
    Log.push_back(Sent{WM_FOCUS_NAV, wParam, lParam});
    if (wParam == VK_LEFT || wParam == VK_RIGHT) {
      CWnd& other = GetFocus() == &CellA ? static_cast<CWnd&>(CellB) : static_cast<CWnd&>(CellA);
      other.SendMessage(WM_FOCUS_NAV, 0, 0);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  CEditGain& Cell(int bit) { return bit == kBitA ? CellA : CellB; }
  void ShowCell(int bit) {
    CString text;
    FormatMixLevel(text, kOutput, bit);
    Cell(bit).SetWindowText(text);
  }
  void ShowLevel() {
    CString text;
    text.Format(L"-%ddB", Level);
    SetupLevel.SetWindowText(text);
  }
};

BEGIN_MESSAGE_MAP(BoxDialog, CDialog)
ON_MESSAGE(WM_VALUE_STEPPED, &BoxDialog::OnValueStepped)
ON_MESSAGE(WM_VALUE_ENTERED, &BoxDialog::OnValueEntered)
ON_MESSAGE(WM_FOCUS_NAV, &BoxDialog::OnFocusNav)
END_MESSAGE_MAP()

class DialogBoxes : public BoxTest {
 protected:
  // Creating and activating the dialog moves the focus, so the messages are pumped and the log is
  // emptied before a test starts.
  void SetUp() override {
    BoxTest::SetUp();
    RegisterTemplate();
    ASSERT_TRUE(Dialog.Create(kTemplate, &MainWindow));
    Dialog.SetActiveWindow();
    Pump();
    TakeDialog();
  }
  // The dialog goes before the base class takes down its side, because the main window was given
  // as its parent.
  void TearDown() override {
    Dialog.DestroyWindow();
    BoxTest::TearDown();
  }
  // Hands the log over and leaves it empty, so each call returns what came in since the last one.
  std::vector<Sent> TakeDialog() {
    std::vector<Sent> taken;
    taken.swap(Dialog.Log);
    return taken;
  }
  // The second index of MixLevels is a slot, so the bit has to be converted first. The reference
  // lets a test both set and read the level.
  int& MixA() { return Model.MixLevels[kOutput][InputBitToMixSlot(kBitA)]; }
  int& MixB() { return Model.MixLevels[kOutput][InputBitToMixSlot(kBitB)]; }

  BoxDialog Dialog;
};

TEST_F(DialogBoxes, ACellStepsOnlyItsOwnMixLevelAndTellsItsDialog) {
  // Outputs 2 and 3 are bridged here, yet output 3 must keep its level: a step in a mix cell is
  // not copied to the partner.
  Model.Bridge34 = 1;
  MixA() = 59;
  Model.OutputVolumes[kOutput] = 5;
  Click(Dialog.CellA);
  TakeDialog();
  Press(VK_DOWN);
  // The first press goes from 59 to the limit of 60. The second finds it there, and the single
  // message in the log shows that it was not reported.
  Press(VK_DOWN);
  EXPECT_EQ(MixA(), 60);
  EXPECT_EQ(Text(Dialog.CellA), L"-60dB");
  EXPECT_EQ(TakeDialog(), (std::vector<Sent>{{WM_VALUE_STEPPED, kOutput, kBitA}})) << "nothing at the bound";
  EXPECT_EQ(Model.MixLevels[3][InputBitToMixSlot(kBitA)], 0) << "the bridge partner's cell stays";
  EXPECT_EQ(Model.OutputVolumes[kOutput], 5);
  EXPECT_TRUE(Take().empty()) << "the main window hears nothing";
}

TEST_F(DialogBoxes, AWheelNotchStepsTheFocusedCellAndOnlyAWholeNotchCounts) {
  MixA() = 10;
  Click(Dialog.CellA);
  TakeDialog();
  // Two notches in one message do nothing. The single notch that follows takes the level from 10
  // to 9, so the log holds one step.
  Wheel(240);
  Wheel(120);
  EXPECT_EQ(MixA(), 9);
  EXPECT_TRUE(AllSelected(Dialog.CellA));
  EXPECT_EQ(TakeDialog(), (std::vector<Sent>{{WM_VALUE_STEPPED, kOutput, kBitA}}));
  Dialog.CellB.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(MixB(), 0) << "a cell without the focus ignores the wheel";
}

TEST_F(DialogBoxes, EnterInACellIsSeenByTheCellFirstAndThenByTheDialogsKeys) {
  Enter(Dialog.CellA, L"-7");
  EXPECT_EQ(MixA(), 7);
  EXPECT_EQ(Text(Dialog.CellA), L"-7dB");
  EXPECT_TRUE(AllSelected(Dialog.CellA));
  const std::vector<Sent> log = TakeDialog();
  const std::vector<Sent> expected = {{WM_VALUE_ENTERED, kOutput, kBitA}, {WM_COMMAND, IDOK, 0}};
  // Focusing and typing may log entries of their own, so just the last two are compared. The
  // minimum keeps the range valid if the log is shorter than that.
  std::vector<Sent> tail(log.end() - std::min<std::ptrdiff_t>(2, log.size()), log.end());
  EXPECT_EQ(tail, expected);
}

TEST_F(DialogBoxes, LeavingACellCommitsItBeforeTheNextCellGetsTheFocus) {
  MixA() = 3;
  Click(Dialog.CellA);
  platform::test::TypeText(L"-9");
  Pump();
  // Drops what the click and the typing logged, so that the list below starts with leaving the
  // cell.
  TakeDialog();
  Click(Dialog.CellB);
  EXPECT_EQ(TakeDialog(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, kCellA),
                                             {WM_VALUE_ENTERED, kOutput, kBitA},
                                             FocusNote(EN_SETFOCUS, kCellB)}));
  EXPECT_EQ(MixA(), 9);
  EXPECT_EQ(Text(Dialog.CellA), L"-9dB");
}

TEST_F(DialogBoxes, ALongOrForeignTextInACellChangesNothing) {
  // Two of these texts have low bytes that spell -7 and OFF, so a parser that cut wide characters
  // to bytes would accept them. The trailing blank makes the otherwise valid -7dB one character
  // too long.
  for (const wchar_t* typed : {L"-12dB", L"-7dB ", L"\x4E2D\x37", L"-\xFF17", L"\x4F4F\x5046\x5046"}) {
    SCOPED_TRACE(testing::PrintToString(CString(typed)));
    MixA() = 3;
    Enter(Dialog.CellA, typed);
    EXPECT_EQ(MixA(), 3);
    EXPECT_EQ(Text(Dialog.CellA), L"-3dB");
  }
}

TEST_F(DialogBoxes, ACellsArrowAndPageKeysGoToItsDialog) {
  Click(Dialog.CellA);
  TakeDialog();
  Press(VK_RIGHT);
  EXPECT_TRUE(AllSelected(Dialog.CellB)) << "the dialog's target takes the focus and selects";
  // The focus is in CellB now, so Left brings it back to CellA, and the page keys that follow come
  // from there. Unlike the delay boxes, a cell forwards those too.
  Press(VK_LEFT);
  Press(VK_PRIOR);
  Press(VK_NEXT);
  EXPECT_EQ(Only(TakeDialog(), WM_FOCUS_NAV), (std::vector<Sent>{{WM_FOCUS_NAV, VK_RIGHT, 0},
                                                                 {WM_FOCUS_NAV, VK_LEFT, 0},
                                                                 {WM_FOCUS_NAV, VK_PRIOR, 0},
                                                                 {WM_FOCUS_NAV, VK_NEXT, 0}}));
}

TEST_F(DialogBoxes, TheSetupBoxForwardsEveryStepWithoutLookingAtBounds) {
  Dialog.Level = 0;
  Click(Dialog.SetupLevel);
  TakeDialog();
  // One press and two repeats send three messages although Level is already 0: the box does not
  // know the limit, the dialog applies it. Of the three wheel turns just -120 counts, which takes
  // Level from 0 to 1.
  Hold(VK_UP, 2);
  Release(VK_UP);
  Wheel(-120);
  Wheel(240);
  Wheel(-60);
  EXPECT_EQ(TakeDialog(), (std::vector<Sent>{{WM_VALUE_STEPPED, VK_UP, 0},
                                             {WM_VALUE_STEPPED, VK_UP, 0},
                                             {WM_VALUE_STEPPED, VK_UP, 0},
                                             {WM_VALUE_STEPPED, VK_DOWN, 0}}));
  EXPECT_EQ(Text(Dialog.SetupLevel), L"-1dB");
  Press(VK_LEFT);
  Press(VK_RIGHT);
  Dialog.SetupLevel.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_TRUE(Only(TakeDialog(), WM_FOCUS_NAV).empty());
}

TEST_F(DialogBoxes, TheSetupBoxTellsEnterAndTheLossOfTheFocus) {
  Click(Dialog.SetupLevel);
  TakeDialog();
  Press(VK_RETURN);
  // Clicking another box takes the focus away, which sends the second message. It carries the same
  // two zeros as Enter, so the dialog cannot tell them apart.
  Click(Dialog.CellA);
  EXPECT_EQ(Only(TakeDialog(), WM_VALUE_ENTERED),
            (std::vector<Sent>{{WM_VALUE_ENTERED, 0, 0}, {WM_VALUE_ENTERED, 0, 0}}));
}

}  // namespace
}  // namespace edits_test
