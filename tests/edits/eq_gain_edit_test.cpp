// The EQ band gain boxes by key, wheel and typed text: the gain code, its text, the band's
// slider and the copy to CH2, which is linked with CH1.
#include "eq_rows.h"
#include "model/model.h"
#include "model/values.h"

namespace edits_test::gain_keys {
namespace {

constexpr int kBand = 10;
// Differs from every StoredAfter in the table, so a copy made by mistake cannot pass for the
// untouched value.
constexpr int kUntouched = 77;  // CH2's code while nothing is copied

// The code counts tenths of a dB downward from +15.0, so gain = (150 - code) / 10: 115 is 3.5 and
// 185 is -3.5, and a step up lowers the code. Digits after the first decimal are cut, not rounded:
// 1.25 gives 138 (1.2). Of "-12.34" the first five characters count, giving 150 + 123 = 273. An
// empty text or a lone minus means 0.0, while a refused text brings back the stored gain's text.
const StepCase<int> kCases[] = {
    {L"up at +15.0", 0, Act::kUp, 0, nullptr, 0, L"15.0", false},
    {L"down at -15.0", 300, Act::kDown, 0, nullptr, 300, L"-15.0", false},
    {L"up from 0.0", 150, Act::kUp, 0, nullptr, 149, L"0.1", true},
    {L"down from 0.0", 150, Act::kDown, 0, nullptr, 151, L"-0.1", true},
    {L"down from 0.1", 149, Act::kDown, 0, nullptr, 150, L"0.0", true},
    {L"up from -0.1", 151, Act::kUp, 0, nullptr, 150, L"0.0", true},
    {L"wheel +120", 150, Act::kWheel, 120, nullptr, 149, L"0.1", true},
    {L"wheel -120 at -15.0", 300, Act::kWheel, -120, nullptr, 300, L"-15.0", false},
    {L"wheel +240", 150, Act::kWheel, 240, nullptr, 150, L"0.0", false},
    {L"wheel -60", 150, Act::kWheel, -60, nullptr, 150, L"0.0", false},
    {L"a step discards the typed text", 150, Act::kTypeThenUp, 0, L"5", 149, L"0.1", true},
    {L"a refused step keeps the typed text", 0, Act::kTypeThenUp, 0, L"5", 0, L"5", false},
    {L"3.5", 150, Act::kEnter, 0, L"3.5", 115, L"3.5", true},
    {L"-3.5", 150, Act::kEnter, 0, L"-3.5", 185, L"-3.5", true},
    {L"3", 150, Act::kEnter, 0, L"3", 120, L"3.0", true},
    {L"15", 150, Act::kEnter, 0, L"15", 0, L"15.0", true},
    {L"-15", 150, Act::kEnter, 0, L"-15", 300, L"-15.0", true},
    {L"3.50 unchanged", 115, Act::kEnter, 0, L"3.50", 115, L"3.5", false},
    {L"3.55 unchanged", 115, Act::kEnter, 0, L"3.55", 115, L"3.5", false},
    {L"1.25 toward 0 dB", 150, Act::kEnter, 0, L"1.25", 138, L"1.2", true},
    {L"-1.25 toward 0 dB", 150, Act::kEnter, 0, L"-1.25", 162, L"-1.2", true},
    {L"five characters read", 150, Act::kEnter, 0, L"-12.34", 273, L"-12.3", true},
    {L"empty", 115, Act::kEnter, 0, L"", 150, L"0.0", true},
    {L"a lone minus", 115, Act::kEnter, 0, L"-", 150, L"0.0", true},
    {L"15.1", 115, Act::kEnter, 0, L"15.1", 115, L"3.5", false},
    {L"16", 115, Act::kEnter, 0, L"16", 115, L"3.5", false},
    {L"21", 115, Act::kEnter, 0, L"21", 115, L"3.5", false},
    {L"100", 115, Act::kEnter, 0, L"100", 115, L"3.5", false},
    {L"+3", 115, Act::kEnter, 0, L"+3", 115, L"3.5", false},
    {L"3dB", 115, Act::kEnter, 0, L"3dB", 115, L"3.5", false},
    {L".5", 115, Act::kEnter, 0, L".5", 115, L"3.5", false},
    {L"abc", 115, Act::kEnter, 0, L"abc", 115, L"3.5", false},
    {L"a full-width digit", 115, Act::kEnter, 0, L"\xFF13", 115, L"3.5", false},
    {L"a CJK character whose low byte is '-'", 115, Act::kEnter, 0, L"\x4E2D\x33", 115, L"3.5", false},
    {L"a CJK character whose low byte is '3'", 115, Act::kEnter, 0, L"\x4E33", 115, L"3.5", false},
};

class GainKeys : public EqRowsTest {};

TEST_F(GainKeys, KeysWheelAndTypedTextStepAndCommitTheGainAndMoveTheSlider) {
  RunCases<StepCase<int>>(
      kCases,
      [&](const StepCase<int>& c) -> CEdit& {
        Model.BandGains[0][kBand] = c.Stored;
        // Set anew for each case, as a case with Copied leaves its own code here.
        Model.BandGains[1][kBand] = kUntouched;
        CString shown;
        // FormatEqGain gets only the band, so the code must already be in the Model.
        FormatEqGain(shown, kBand);
        SetText(*GainBoxes[kBand], shown);
        // A refused step or text must leave the slider where it was, so it starts at the stored
        // code.
        Sliders[kBand].SetPos(c.Stored);
        return *GainBoxes[kBand];
      },
      [&](const StepCase<int>& c, const CEdit& box) {
        EXPECT_EQ(Model.BandGains[0][kBand], c.StoredAfter);
        EXPECT_EQ(Text(box), CString(c.TextAfter));
        EXPECT_EQ(Sliders[kBand].GetPos(), c.StoredAfter);
        // Entering the value already stored counts as no change: "3.50" at 115 rewrites the text
        // but copies nothing to CH2.
        EXPECT_EQ(Model.BandGains[1][kBand], c.Copied ? c.StoredAfter : kUntouched);
      });
}

TEST_F(GainKeys, HoldingDownStepsOncePerRepeat) {
  Model.BandGains[0][kBand] = 150;
  Click(*GainBoxes[kBand]);
  // Clears the selection made so far, so that the one found at the end can only come from the
  // key's release.
  GainBoxes[kBand]->SetSel(0, 0);
  // The first key down and four repeats make five steps: 150 to 155, which is (150 - 155) / 10 =
  // -0.5 dB.
  Hold(VK_DOWN, 4);
  EXPECT_EQ(Model.BandGains[0][kBand], 155);
  EXPECT_EQ(Text(*GainBoxes[kBand]), L"-0.5");
  EXPECT_FALSE(AllSelected(*GainBoxes[kBand]));
  Release(VK_DOWN);
  EXPECT_TRUE(AllSelected(*GainBoxes[kBand]));
}

// CH1 already holds 115, the code of the typed 3.5, while the selected output 5 holds 150. A
// comparison with CH1 would find no change and leave output 5 at 150.
TEST_F(GainKeys, EnterComparesWithTheOutputSelectedNow) {
  Model.BandGains[0][kBand] = 115;
  Model.BandGains[5][kBand] = 150;
  Model.CurrentChannel = 5;
  Enter(*GainBoxes[kBand], L"3.5");
  EXPECT_EQ(Model.BandGains[5][kBand], 115);
  EXPECT_EQ(Sliders[kBand].GetPos(), 115);
}

}  // namespace
}  // namespace edits_test::gain_keys
