// The EQ band frequency boxes by key, wheel and typed text, with band 3 of CH1 linked to CH2.
#include "eq_rows.h"
#include "model/model.h"
#include "model/values.h"

namespace edits_test::freq_keys {
namespace {

constexpr int kBand = 3;
constexpr int kUntouched = 999;  // CH2's value while nothing is copied

// The columns are the stored value, the action with its wheel delta or typed text, then the value
// and text expected and whether CH2 follows. A changed value keeps the text as typed, while an
// unchanged or rejected one is written again from the model. The limit of seven counts characters,
// not size: 0000500 is taken and 00000500 is not. The low bytes of the CJK row spell 500, which
// would be in range.
const StepCase<int> kCases[] = {
    {L"up at 20000", 20000, Act::kUp, 0, nullptr, 20000, L"20000", false},
    {L"down at 20", 20, Act::kDown, 0, nullptr, 20, L"20", false},
    {L"up to 20000", 19999, Act::kUp, 0, nullptr, 20000, L"20000", true},
    {L"down to 20", 21, Act::kDown, 0, nullptr, 20, L"20", true},
    {L"wheel +120", 1000, Act::kWheel, 120, nullptr, 1001, L"1001", true},
    {L"wheel -120", 1000, Act::kWheel, -120, nullptr, 999, L"999", true},
    {L"wheel +240", 1000, Act::kWheel, 240, nullptr, 1000, L"1000", false},
    {L"wheel +60", 1000, Act::kWheel, 60, nullptr, 1000, L"1000", false},
    {L"wheel -120 at 20", 20, Act::kWheel, -120, nullptr, 20, L"20", false},
    {L"a step discards the typed text", 1000, Act::kTypeThenUp, 0, L"500", 1001, L"1001", true},
    {L"unchanged", 1000, Act::kEnter, 0, L"1000", 1000, L"1000", false},
    {L"unchanged with a leading zero", 1000, Act::kEnter, 0, L"01000", 1000, L"1000", false},
    {L"changed with a leading zero stays as typed", 1000, Act::kEnter, 0, L"01001", 1001, L"01001", true},
    {L"seven digits", 1000, Act::kEnter, 0, L"0000500", 500, L"0000500", true},
    {L"the lowest", 1000, Act::kEnter, 0, L"20", 20, L"20", true},
    {L"the highest", 1000, Act::kEnter, 0, L"20000", 20000, L"20000", true},
    {L"eight digits", 1000, Act::kEnter, 0, L"00000500", 1000, L"1000", false},
    {L"empty", 1000, Act::kEnter, 0, L"", 1000, L"1000", false},
    {L"19", 1000, Act::kEnter, 0, L"19", 1000, L"1000", false},
    {L"20001", 1000, Act::kEnter, 0, L"20001", 1000, L"1000", false},
    {L"a sign", 1000, Act::kEnter, 0, L"+100", 1000, L"1000", false},
    {L"a blank", 1000, Act::kEnter, 0, L"1 00", 1000, L"1000", false},
    {L"a unit", 1000, Act::kEnter, 0, L"100Hz", 1000, L"1000", false},
    {L"a point", 1000, Act::kEnter, 0, L"100.5", 1000, L"1000", false},
    {L"a separator", 1000, Act::kEnter, 0, L"1,000", 1000, L"1000", false},
    {L"full-width digits", 1000, Act::kEnter, 0, L"\xFF15\xFF10\xFF10", 1000, L"1000", false},
    {L"CJK characters whose low bytes are digits", 1000, Act::kEnter, 0, L"\x4E35\x4E30\x4E30", 1000, L"1000",
     false},
};

// Adds nothing of its own: the frequency boxes and the link from CH1 to CH2 come from EqRowsTest.
class FreqKeys : public EqRowsTest {};

TEST_F(FreqKeys, KeysWheelAndTypedTextStepAndCommitTheBandFrequency) {
  // The first function puts the model and the box into the starting state and returns the box to
  // act on, the second checks the outcome.
  RunCases<StepCase<int>>(
      kCases,
      [&](const StepCase<int>& c) -> CEdit& {
        Model.BandFreqs[0][kBand] = c.Stored;
        Model.BandFreqs[1][kBand] = kUntouched;
        // Writing the model does not change the box, so the text is set to match. Otherwise a box
        // would start with what the previous row left in it.
        SetText(*FreqBoxes[kBand], FrequencyText(c.Stored));
        return *FreqBoxes[kBand];
      },
      [&](const StepCase<int>& c, const CEdit& box) {
        EXPECT_EQ(Model.BandFreqs[0][kBand], c.StoredAfter);
        EXPECT_EQ(Text(box), CString(c.TextAfter));
        EXPECT_EQ(Model.BandFreqs[1][kBand], c.Copied ? c.StoredAfter : kUntouched);
      });
}

TEST_F(FreqKeys, HoldingUpStepsOncePerRepeatAndSelectsAtTheRelease) {
  Model.BandFreqs[0][kBand] = 1000;
  Click(*FreqBoxes[kBand]);
  // Without this the selection made by the click would still be there, and the check during the
  // hold would fail.
  FreqBoxes[kBand]->SetSel(0, 0);
  // One press and nine repeats are ten steps, 1000 to 1010, and the linked CH2 follows to the same
  // value.
  Hold(VK_UP, 9);
  EXPECT_EQ(Model.BandFreqs[0][kBand], 1010);
  EXPECT_EQ(Model.BandFreqs[1][kBand], 1010);
  EXPECT_FALSE(AllSelected(*FreqBoxes[kBand]));
  Release(VK_UP);
  EXPECT_TRUE(AllSelected(*FreqBoxes[kBand]));
}

TEST_F(FreqKeys, EachStepWorksOnTheOutputSelectedAtThatMoment) {
  // Clears the link of CH1, so that CH2 keeps its 777 when CH1 steps.
  Model.LinkMasks[0] = 0;
  Model.BandFreqs[0][kBand] = 1000;
  Model.BandFreqs[4][kBand] = 300;
  Model.BandFreqs[1][kBand] = 777;
  Click(*FreqBoxes[kBand]);
  Press(VK_UP);
  // The selection changes while the box keeps the focus and its text is not refreshed. The next
  // step gives 301, so it starts from the model's 300 for output 4 and not from the 1001 left by
  // the first step.
  Model.CurrentChannel = 4;
  Press(VK_UP);
  EXPECT_EQ(Model.BandFreqs[0][kBand], 1001);
  EXPECT_EQ(Model.BandFreqs[4][kBand], 301);
  EXPECT_EQ(Model.BandFreqs[1][kBand], 777) << "without coupling only the selected output changes";
}

TEST_F(FreqKeys, AnUnfocusedBoxIgnoresTheWheel) {
  Model.BandFreqs[0][kBand] = 1000;
  // Gives the focus to the neighbouring band's box. The wheel message is then sent directly to the
  // first box, since a real turn would not reach it.
  Click(*FreqBoxes[kBand + 1]);
  FreqBoxes[kBand]->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Model.BandFreqs[0][kBand], 1000);
}

}  // namespace
}  // namespace edits_test::freq_keys
