// The crossover cut-off boxes of the main window and of the crossover filter dialog by key,
// wheel and typed text, with CH1 and CH2 bridged, and where Left and Right send the focus.
#include "box_fixture.h"
#include "edithighcutfreq.h"
#include "eidtlowcutfreq.h"
#include "eq_freq_edit.h"
#include "link/model.h"

namespace edits_test {
namespace {

enum class Act { Up, Down, Wheel, Enter };

struct CutCase {
  const wchar_t* name;
  bool highPass;
  int stored;
  Act act;
  int delta;
  const wchar_t* typed;
  int storedAfter;
  const wchar_t* textAfter;
  bool copied;
};

const CutCase kCases[] = {
    {L"high-pass down at 20", true, 20, Act::Down, 0, nullptr, 20, L"20", false},
    {L"low-pass up at 20000", false, 20000, Act::Up, 0, nullptr, 20000, L"20000", false},
    {L"high-pass up", true, 20, Act::Up, 0, nullptr, 21, L"21", true},
    {L"low-pass down", false, 20000, Act::Down, 0, nullptr, 19999, L"19999", true},
    {L"wheel +120", true, 100, Act::Wheel, 120, nullptr, 101, L"101", true},
    {L"wheel -120", false, 100, Act::Wheel, -120, nullptr, 99, L"99", true},
    {L"wheel +240", true, 100, Act::Wheel, 240, nullptr, 100, L"100", false},
    {L"typed", true, 100, Act::Enter, 0, L"250", 250, L"250", true},
    {L"typed with a leading zero stays as typed", false, 100, Act::Enter, 0, L"0500", 500, L"0500", true},
    {L"unchanged is shown again", true, 100, Act::Enter, 0, L"0100", 100, L"100", false},
    {L"19", true, 100, Act::Enter, 0, L"19", 100, L"100", false},
    {L"20001", false, 100, Act::Enter, 0, L"20001", 100, L"100", false},
    {L"letters", false, 100, Act::Enter, 0, L"1k", 100, L"100", false},
    {L"a CJK character whose low byte is '5'", true, 100, Act::Enter, 0, L"\x4E35\x30\x30", 100, L"100",
     false},
};

class CutOffKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(highPass_, 1051);
    Attach(lowPass_, 1052);
    window_.HighPass = &highPass_;
    window_.LowPass = &lowPass_;
    Model.Bridge12 = 1;
  }
  CEidtLowCutFreq highPass_;
  CEditHighCutFreq lowPass_;
};

TEST_F(CutOffKeys, KeysWheelAndTypedTextStepAndCommitTheCutOffs) {
  for (const CutCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(CString(c.name)));
    CEdit& box = c.highPass ? static_cast<CEdit&>(highPass_) : static_cast<CEdit&>(lowPass_);
    int* stored = c.highPass ? Model.HighPassFreqs : Model.LowPassFreqs;
    stored[0] = c.stored;
    stored[1] = 7777;
    SetText(box, FrequencyText(c.stored));
    Click(box);
    switch (c.act) {
      case Act::Up:
        Press(VK_UP);
        break;
      case Act::Down:
        Press(VK_DOWN);
        break;
      case Act::Wheel:
        Wheel(c.delta);
        break;
      case Act::Enter:
        Enter(box, c.typed);
        EXPECT_TRUE(AllSelected(box)) << "the release of Enter selects the text";
        break;
    }
    EXPECT_EQ(stored[0], c.storedAfter);
    EXPECT_EQ(Text(box), CString(c.textAfter));
    EXPECT_EQ(stored[1], c.copied ? c.storedAfter : 7777) << "the bridge partner";
  }
}

TEST_F(CutOffKeys, LeftAndRightGoToTheOtherCutOffBox) {
  for (UINT key : {VK_LEFT, VK_RIGHT}) {
    Click(highPass_);
    Press(key);
    EXPECT_TRUE(AllSelected(lowPass_));
    Press(key);
    EXPECT_TRUE(AllSelected(highPass_));
  }
  Take();
  Press(VK_PRIOR);
  Press(VK_NEXT);
  EXPECT_TRUE(Take().empty()) << "the page keys are not looked at";
}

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
  EXPECT_EQ(platform::test::Focus(), lowPass_.GetSafeHwnd()) << "not the dialog's own low-pass box";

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
}  // namespace edits_test
