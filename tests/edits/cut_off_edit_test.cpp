// The crossover cut-off boxes of the main window and of the crossover filter dialog by key,
// wheel and typed text, with CH1 and CH2 bridged, and where Left and Right send the focus.
#include "box_fixture.h"
#include "edits/edithighcutfreq.h"
#include "edits/eidtlowcutfreq.h"
#include "edits/eq_freq_edit.h"
#include "model/model.h"
#include "model/values.h"

namespace edits_test::cut_off_keys {
namespace {

struct CutCase {
  const wchar_t* Name;
  bool HighPass;
  int Stored;
  Act Action;
  int Delta;
  const wchar_t* Typed;
  int StoredAfter;
  const wchar_t* TextAfter;
  bool Copied;
};

const CutCase kCases[] = {
    {L"high-pass down at 20", true, 20, Act::kDown, 0, nullptr, 20, L"20", false},
    {L"low-pass up at 20000", false, 20000, Act::kUp, 0, nullptr, 20000, L"20000", false},
    {L"high-pass up", true, 20, Act::kUp, 0, nullptr, 21, L"21", true},
    {L"low-pass down", false, 20000, Act::kDown, 0, nullptr, 19999, L"19999", true},
    {L"wheel +120", true, 100, Act::kWheel, 120, nullptr, 101, L"101", true},
    {L"wheel -120", false, 100, Act::kWheel, -120, nullptr, 99, L"99", true},
    {L"wheel +240", true, 100, Act::kWheel, 240, nullptr, 100, L"100", false},
    {L"typed", true, 100, Act::kEnter, 0, L"250", 250, L"250", true},
    {L"typed with a leading zero stays as typed", false, 100, Act::kEnter, 0, L"0500", 500, L"0500", true},
    {L"unchanged is shown again", true, 100, Act::kEnter, 0, L"0100", 100, L"100", false},
    {L"19", true, 100, Act::kEnter, 0, L"19", 100, L"100", false},
    {L"20001", false, 100, Act::kEnter, 0, L"20001", 100, L"100", false},
    {L"letters", false, 100, Act::kEnter, 0, L"1k", 100, L"100", false},
    {L"a CJK character whose low byte is '5'", true, 100, Act::kEnter, 0, L"\x4E35\x30\x30", 100, L"100",
     false},
};

class CutOffKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(HighPassBox, 1051);
    Attach(LowPassBox, 1052);
    MainWindow.HighPass = &HighPassBox;
    MainWindow.LowPass = &LowPassBox;
    Model.Bridge12 = 1;
  }
  CEidtLowCutFreq HighPassBox;
  CEditHighCutFreq LowPassBox;
};

TEST_F(CutOffKeys, KeysWheelAndTypedTextStepAndCommitTheCutOffs) {
  const auto stored = [](const CutCase& c) { return c.HighPass ? Model.HighPassFreqs : Model.LowPassFreqs; };
  RunCases<CutCase>(
      kCases,
      [&](const CutCase& c) -> CEdit& {
        CEdit& box = c.HighPass ? static_cast<CEdit&>(HighPassBox) : static_cast<CEdit&>(LowPassBox);
        stored(c)[0] = c.Stored;
        stored(c)[1] = 7777;
        SetText(box, FrequencyText(c.Stored));
        return box;
      },
      [&](const CutCase& c, const CEdit& box) {
        EXPECT_EQ(stored(c)[0], c.StoredAfter);
        EXPECT_EQ(Text(box), CString(c.TextAfter));
        EXPECT_EQ(stored(c)[1], c.Copied ? c.StoredAfter : 7777) << "the bridge partner";
      });
}

TEST_F(CutOffKeys, LeftAndRightGoToTheOtherCutOffBox) {
  for (UINT key : {VK_LEFT, VK_RIGHT}) {
    Click(HighPassBox);
    Press(key);
    EXPECT_TRUE(AllSelected(LowPassBox));
    Press(key);
    EXPECT_TRUE(AllSelected(HighPassBox));
  }
  Take();
  Press(VK_PRIOR);
  Press(VK_NEXT);
  EXPECT_TRUE(Take().empty()) << "the page keys are not looked at";
}

// A window standing in for the filter dialog, its owner enabled: which box Left and Right ask to
// take the focus (the main window's, never the dialog's other one), and the focus goes there. In
// the program the dialog is modal and the main window disabled, so the focus stays in the dialog's
// box (Crossover.LeftAndRightInTheModalDialogsCutOffBoxesKeepTheFocusInTheDialog).
TEST_F(CutOffKeys, TheFilterDialogsBoxesGoToTheMainWindowsAndCommitOnlyOnEnter) {
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, L"EditsTestWindow", L"filter", WS_POPUP | WS_VISIBLE, 100, 400, 200, 60,
                              nullptr, nullptr));
  CEidtLowCutFreq dialogHighPass;
  CEditHighCutFreq dialogLowPass;
  AttachTo(dialog, dialogHighPass, 1051, 10, 10);
  AttachTo(dialog, dialogLowPass, 1052, 60, 10);
  dialog.SetActiveWindow();
  Click(dialogHighPass);
  Press(VK_RIGHT);
  EXPECT_EQ(platform::test::Focus(), LowPassBox.GetSafeHwnd()) << "not the dialog's own low-pass box";

  Model.LowPassFreqs[0] = 20000;
  Click(dialogLowPass);
  platform::test::TypeText(L"500");
  Pump();
  Click(dialogHighPass);
  EXPECT_EQ(Model.LowPassFreqs[0], 20000) << "leaving the box commits nothing";
  Enter(dialogLowPass, L"500");
  EXPECT_EQ(Model.LowPassFreqs[0], 500);
  dialogHighPass.UnsubclassWindow();
  dialogLowPass.UnsubclassWindow();
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace edits_test::cut_off_keys
