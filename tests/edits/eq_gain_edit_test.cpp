// The EQ band gain boxes by key, wheel and typed text: the gain code, its text, the band's
// slider and the copy to CH2, which is linked with CH1.
#include "eq_rows.h"
#include "link/model.h"
#include "link/values.h"

namespace edits_test {
namespace {

constexpr int kBand = 10;
constexpr int kUntouched = 77;  // CH2's code while nothing is copied

enum class Act { Up, Down, Wheel, TypeThenUp, Enter };

struct GainCase {
  const wchar_t* name;
  int stored;
  Act act;
  int delta;
  const wchar_t* typed;
  int storedAfter;
  const wchar_t* textAfter;
  bool copied;
};

const GainCase kCases[] = {
    {L"up at +15.0", 0, Act::Up, 0, nullptr, 0, L"15.0", false},
    {L"down at -15.0", 300, Act::Down, 0, nullptr, 300, L"-15.0", false},
    {L"up from 0.0", 150, Act::Up, 0, nullptr, 149, L"0.1", true},
    {L"down from 0.0", 150, Act::Down, 0, nullptr, 151, L"-0.1", true},
    {L"down from 0.1", 149, Act::Down, 0, nullptr, 150, L"0.0", true},
    {L"up from -0.1", 151, Act::Up, 0, nullptr, 150, L"0.0", true},
    {L"wheel +120", 150, Act::Wheel, 120, nullptr, 149, L"0.1", true},
    {L"wheel -120 at -15.0", 300, Act::Wheel, -120, nullptr, 300, L"-15.0", false},
    {L"wheel +240", 150, Act::Wheel, 240, nullptr, 150, L"0.0", false},
    {L"wheel -60", 150, Act::Wheel, -60, nullptr, 150, L"0.0", false},
    {L"a step discards the typed text", 150, Act::TypeThenUp, 0, L"5", 149, L"0.1", true},
    {L"a refused step keeps the typed text", 0, Act::TypeThenUp, 0, L"5", 0, L"5", false},
    {L"3.5", 150, Act::Enter, 0, L"3.5", 115, L"3.5", true},
    {L"-3.5", 150, Act::Enter, 0, L"-3.5", 185, L"-3.5", true},
    {L"3", 150, Act::Enter, 0, L"3", 120, L"3.0", true},
    {L"15", 150, Act::Enter, 0, L"15", 0, L"15.0", true},
    {L"-15", 150, Act::Enter, 0, L"-15", 300, L"-15.0", true},
    {L"3.50 unchanged", 115, Act::Enter, 0, L"3.50", 115, L"3.5", false},
    {L"3.55 unchanged", 115, Act::Enter, 0, L"3.55", 115, L"3.5", false},
    {L"1.25 toward 0 dB", 150, Act::Enter, 0, L"1.25", 138, L"1.2", true},
    {L"-1.25 toward 0 dB", 150, Act::Enter, 0, L"-1.25", 162, L"-1.2", true},
    {L"five characters read", 150, Act::Enter, 0, L"-12.34", 273, L"-12.3", true},
    {L"empty", 115, Act::Enter, 0, L"", 150, L"0.0", true},
    {L"a lone minus", 115, Act::Enter, 0, L"-", 150, L"0.0", true},
    {L"15.1", 115, Act::Enter, 0, L"15.1", 115, L"3.5", false},
    {L"16", 115, Act::Enter, 0, L"16", 115, L"3.5", false},
    {L"21", 115, Act::Enter, 0, L"21", 115, L"3.5", false},
    {L"100", 115, Act::Enter, 0, L"100", 115, L"3.5", false},
    {L"+3", 115, Act::Enter, 0, L"+3", 115, L"3.5", false},
    {L"3dB", 115, Act::Enter, 0, L"3dB", 115, L"3.5", false},
    {L".5", 115, Act::Enter, 0, L".5", 115, L"3.5", false},
    {L"abc", 115, Act::Enter, 0, L"abc", 115, L"3.5", false},
    {L"a full-width digit", 115, Act::Enter, 0, L"\xFF13", 115, L"3.5", false},
    {L"a CJK character whose low byte is '-'", 115, Act::Enter, 0, L"\x4E2D\x33", 115, L"3.5", false},
    {L"a CJK character whose low byte is '3'", 115, Act::Enter, 0, L"\x4E33", 115, L"3.5", false},
};

class GainKeys : public EqRowsTest {};

TEST_F(GainKeys, KeysWheelAndTypedTextStepAndCommitTheGainAndMoveTheSlider) {
  EqGainEdit& box = *gain_[kBand];
  for (const GainCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(CString(c.name)));
    Model.BandGains[0][kBand] = c.stored;
    Model.BandGains[1][kBand] = kUntouched;
    CString shown;
    FormatEqGain(shown, kBand);
    SetText(box, shown);
    slider_[kBand].SetPos(c.stored);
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
      case Act::TypeThenUp:
        platform::test::TypeText(c.typed);
        Pump();
        Press(VK_UP);
        break;
      case Act::Enter:
        Enter(box, c.typed);
        EXPECT_TRUE(AllSelected(box)) << "Enter selects the text";
        break;
    }
    EXPECT_EQ(Model.BandGains[0][kBand], c.storedAfter);
    EXPECT_EQ(Text(box), CString(c.textAfter));
    EXPECT_EQ(slider_[kBand].GetPos(), c.storedAfter);
    EXPECT_EQ(Model.BandGains[1][kBand], c.copied ? c.storedAfter : kUntouched);
  }
}

TEST_F(GainKeys, HoldingDownStepsOncePerRepeat) {
  Model.BandGains[0][kBand] = 150;
  Click(*gain_[kBand]);
  gain_[kBand]->SetSel(0, 0);
  Hold(VK_DOWN, 4);
  EXPECT_EQ(Model.BandGains[0][kBand], 155);
  EXPECT_EQ(Text(*gain_[kBand]), L"-0.5");
  EXPECT_FALSE(AllSelected(*gain_[kBand]));
  Release(VK_DOWN);
  EXPECT_TRUE(AllSelected(*gain_[kBand]));
}

TEST_F(GainKeys, EnterComparesWithTheOutputSelectedNow) {
  Model.BandGains[0][kBand] = 115;
  Model.BandGains[5][kBand] = 150;
  Model.CurrentChannel = 5;
  Enter(*gain_[kBand], L"3.5");
  EXPECT_EQ(Model.BandGains[5][kBand], 115);
  EXPECT_EQ(slider_[kBand].GetPos(), 115);
}

}  // namespace
}  // namespace edits_test
