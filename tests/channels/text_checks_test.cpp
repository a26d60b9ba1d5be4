// The checks of typed frequencies, gains and Qs: what each accepts, what it stores and where.
#include "model/text_checks.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The checks write to the output in Model.CurrentChannel, here index 3, which is CH4. With
// Bridge34 set its partner is CH3 at index 2, the row that the tests read for passed-on values.
class TextChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelToLoadState();
    ResetModelParameters();
    Model.CurrentChannel = 3;
  }
  void TearDown() override { ResetModelToLoadState(); }
};

TEST_F(TextChecks, AFrequencyIsDigitsAloneFrom20To20000) {
  const struct {
    const wchar_t* Text;
    // Zero can stand for rejection because the lowest accepted frequency is 20.
    int Stored;  // 0: rejected
  } cases[] = {{L"20", 20},      {L"20000", 20000}, {L"0020", 20}, {L"1000", 1000},
               {L"0000020", 20}, {L"19", 0},        {L"20001", 0}, {L"", 0},
               {L" 100", 0},     {L"100 ", 0},      {L"+100", 0},  {L"-100", 0},
               {L"1e3", 0},      {L"20000.5", 0},   {L"1,000", 0}, {L"\xFF11\xFF10\xFF10", 0}};
  for (const auto& c : cases) {
    // Set again for each row, so that a rejected text must leave 500 behind and an accepted one
    // can't be equal to the value already stored, which would return 0.
    Model.BandFreqs[3][5] = 500;
    const int result = CheckFreqText(c.Text, 5, 0);
    EXPECT_EQ(result, c.Stored != 0 ? 1 : 0) << c.Text;
    EXPECT_EQ(Model.BandFreqs[3][5], c.Stored != 0 ? c.Stored : 500);
  }
}

// Seven characters is the limit: 0000020 is taken in the test above, and one more leading zero is
// refused here. The length is judged on the text, not on the value, and an overlong text is not
// cut to fit.
TEST_F(TextChecks, AFrequencyTextLongerThanSevenCharactersIsRejectedWhole) {
  Model.BandFreqs[3][0] = 500;
  EXPECT_EQ(CheckFreqText(L"00000020", 0, 0), 0) << "eight characters, though its value is in range";
  EXPECT_EQ(CheckFreqText(CString(L'1', 4096), 0, 0), 0) << "a long pasted text";
  // Twenty digits are too many for an int, so this text must be refused without depending on a
  // converted value.
  EXPECT_EQ(CheckFreqText(L"99999999999999999999", 0, 0), 0);
  EXPECT_EQ(Model.BandFreqs[3][0], 500);
}

TEST_F(TextChecks, AFrequencyGoesToItsTargetAndAnEqualOneChangesNothing) {
  // A low-pass frequency of 200 lies below the 5000 stored next, which shows that the two filters
  // aren't checked against each other.
  Model.LowPassFreqs[3] = 200;
  EXPECT_EQ(CheckFreqText(L"5000", 30, kHighPassTarget), 1);
  EXPECT_EQ(Model.HighPassFreqs[3], 5000) << "a high-pass frequency above the low-pass one is stored";
  EXPECT_EQ(Model.BandFreqs[3][30], 20000) << "the band plays no part";
  EXPECT_EQ(CheckFreqText(L"300", 0, kLowPassTarget), 1);
  EXPECT_EQ(Model.LowPassFreqs[3], 300);

  // The bridge is set after CH4 already holds 300. Typing 300 again is no change, so the partner
  // keeps its own value; 0300 counts as equal too, because values and not texts are compared.
  Model.Bridge34 = 1;
  EXPECT_EQ(CheckFreqText(L"300", 0, kLowPassTarget), 0);
  EXPECT_NE(Model.LowPassFreqs[2], 300) << "an unchanged value is not passed on";
  EXPECT_EQ(CheckFreqText(L"0300", 0, kLowPassTarget), 0);
  EXPECT_EQ(CheckFreqText(L"400", 0, kLowPassTarget), 1);
  EXPECT_EQ(Model.LowPassFreqs[2], 400) << "a new value reaches the bridge partner";
  EXPECT_EQ(CheckFreqText(L"1234", 7, 0), 1);
  EXPECT_EQ(Model.BandFreqs[2][7], 1234);
}

TEST_F(TextChecks, AGainIsReadFromItsFirstFiveCharacters) {
  const struct {
    const wchar_t* Text;
    // The code is 150 minus ten times the gain, so 15 dB gives 0 and -15 dB gives 300. Since 0 is
    // a valid code, rejection is marked by -1. 1.25 gives 138 and -1.25 gives 162: both keep 12
    // tenths. -15.05 is cut to -15.0 and accepted, while 15.01 fits in five characters and is out
    // of range.
    int Code;  // -1: rejected
  } cases[] = {{L"15", 0},      {L"15.0", 0},   {L"-15", 300},    {L"-15.0", 300},  {L"0", 150},
               {L"-0", 150},    {L"", 150},     {L"-", 150},      {L"0.5", 145},    {L"-0.5", 155},
               {L"05", 100},    {L"015", 0},    {L"12.5", 25},    {L"1.2345", 138}, {L"1.25", 138},
               {L"-1.25", 162}, {L"4.1", 109},  {L"-15.05", 300}, {L"15.00", 0},    {L"1.", 140},
               {L"15.1", -1},   {L"-16", -1},   {L"15.01", -1},   {L"12345", -1},   {L"0015", -1},
               {L"-0015", -1},  {L"100.5", -1}, {L"-1234", -1},   {L"+1", -1},      {L"1 ", -1},
               {L"3dB", -1},    {L"--5", -1},   {L".5", -1},      {L"-.5", -1},     {L"1-2", -1},
               {L"1.2.3", -1},  {L"\xFF11", -1}};
  for (const auto& c : cases) {
    Model.BandGains[3][9] = 77;
    const int result = CheckGainText(9, c.Text);
    EXPECT_EQ(result, c.Code >= 0 ? 1 : 0) << c.Text;
    EXPECT_EQ(Model.BandGains[3][9], c.Code >= 0 ? c.Code : 77) << "case of " << c.Text;
  }
}

TEST_F(TextChecks, EveryGainWithOneDecimalMapsToItsExactCode) {
  // Goes through the tenths as integers, so the expected code is exact and a conversion that lands
  // one code off through floating point would show. 0.0 and -0.0 must both give 150.
  for (int tenths = 0; tenths <= 150; ++tenths) {
    for (const bool cut : {false, true}) {
      CString text;
      text.Format(cut ? L"-%d.%d" : L"%d.%d", tenths / 10, tenths % 10);
      // 999 lies outside the codes 0 to 300, so no text can equal the stored gain and return 0 for
      // that reason.
      Model.BandGains[3][0] = 999;
      ASSERT_EQ(CheckGainText(0, text), 1) << text.GetString();
      EXPECT_EQ(Model.BandGains[3][0], cut ? 150 + tenths : 150 - tenths) << text.GetString();
    }
  }
}

// Zero means both rejected and unchanged. Unlike CheckFreqText, a stored gain stays on the current
// output: 6 dB becomes code 90 on CH4, and CH3 keeps 150 in spite of the bridge.
TEST_F(TextChecks, AnEqualGainReturnsZeroAndIsNotPassedOn) {
  Model.Bridge34 = 1;
  Model.BandGains[3][2] = 100;
  Model.BandGains[2][2] = 150;
  EXPECT_EQ(CheckGainText(2, L"5"), 0);
  EXPECT_EQ(CheckGainText(2, L"6"), 1);
  EXPECT_EQ(Model.BandGains[3][2], 90);
  EXPECT_EQ(Model.BandGains[2][2], 150) << "the caller links the gain";
}

TEST_F(TextChecks, AQIsStoredAsTypedWithTheIndexOfTheFirstStepNotBelowIt) {
  const struct {
    const wchar_t* Text;
    // The stored Q is the typed number, not the step's value; only the index is taken from the
    // step table. 1.2345 is cut to five characters and stored as 1.234. Zero can mark rejection
    // because the lowest accepted Q is 0.1.
    double Q;  // 0: rejected
    int Index;
  } cases[] = {{L"0.1", 0.1, 0},  {L"10", 10, 111},  {L"10.0", 10, 111},  {L"10.00", 10, 111},
               {L"001", 1.0, 42}, {L"4.3", 4.3, 87}, {L"0.55", 0.55, 32}, {L"1.2345", 1.234, 47},
               {L"0.09", 0, 0},   {L"10.01", 0, 0},  {L"11", 0, 0},       {L"-1", 0, 0},
               {L"", 0, 0},       {L"0001", 0, 0},   {L"010.5", 0, 0},    {L".5", 0, 0},
               {L"1.5.", 0, 0},   {L"2 ", 0, 0}};
  for (const auto& c : cases) {
    // Neither 7.77 nor index 5 is the result of a row, so a rejected text that wrote one of the
    // two fields would be noticed.
    Model.BandQs[3][4] = 7.77;
    Model.BandQIndex[3][4] = 5;
    const bool result = CheckQText(4, c.Text);
    EXPECT_EQ(result, c.Q != 0) << c.Text;
    EXPECT_EQ(Model.BandQs[3][4], c.Q != 0 ? c.Q : 7.77);
    EXPECT_EQ(Model.BandQIndex[3][4], c.Q != 0 ? c.Index : 5);
  }
}

TEST_F(TextChecks, AnEqualQLeavesTheIndexAlone) {
  Model.BandQs[3][1] = 4.3;
  // A newly stored 4.3 would get index 87, as in the test above. Keeping 12 proves that the equal
  // value ends the check before the index is worked out.
  Model.BandQIndex[3][1] = 12;
  EXPECT_FALSE(CheckQText(1, L"4.30"));
  EXPECT_EQ(Model.BandQIndex[3][1], 12);
}

TEST_F(TextChecks, ACommittedFrequencyKeepsATakenTextAndGivesTheStoredValueOtherwise) {
  Model.Bridge34 = 1;
  const struct {
    const wchar_t* Text;
    int Band;
    int Target;
    // An accepted text stays as typed, so 0440 isn't rewritten to 440. A rejected or equal text is
    // replaced by the stored value. A band of -1 or kBandCount is outside the range: nothing is
    // stored, and no replacement is given either.
    const wchar_t* Shown;  // nullptr: the typed text stays
    int Stored;
  } cases[] = {{L"0440", 6, 0, nullptr, 440},
               {L"500", 6, 0, L"500", 500},
               {L"19", 6, 0, L"500", 500},
               {L"abc", 6, 0, L"500", 500},
               {L"0080", 0, kHighPassTarget, nullptr, 80},
               {L"1e3", 0, kHighPassTarget, L"500", 500},
               {L"7000", 0, kLowPassTarget, nullptr, 7000},
               {L"", 0, kLowPassTarget, L"500", 500},
               {L"440", -1, 0, nullptr, 500},
               {L"440", kBandCount, 0, nullptr, 500}};
  for (const auto& c : cases) {
    Model.BandFreqs[3][6] = Model.BandFreqs[2][6] = 500;
    Model.HighPassFreqs[3] = Model.HighPassFreqs[2] = 500;
    Model.LowPassFreqs[3] = Model.LowPassFreqs[2] = 500;
    const std::optional<CString> shown = CommitFreqText(c.Text, c.Band, c.Target);
    // The row ends the test if the presence of a value is wrong, so shown is read below only when
    // it holds one.
    ASSERT_EQ(shown.has_value(), c.Shown != nullptr) << c.Text << " to " << c.Target;
    if (shown) {
      EXPECT_EQ(shown->Str(), std::wstring(c.Shown)) << c.Text;
    }
    // Picks the array the target writes to; null stands for the band frequencies, which are read
    // at band 6 even in the rows whose band is out of range.
    const int* held = c.Target == kHighPassTarget  ? Model.HighPassFreqs
                      : c.Target == kLowPassTarget ? Model.LowPassFreqs
                                                   : nullptr;
    const int here = held != nullptr ? held[3] : Model.BandFreqs[3][6];
    const int partner = held != nullptr ? held[2] : Model.BandFreqs[2][6];
    EXPECT_EQ(here, c.Stored) << c.Text;
    EXPECT_EQ(partner, c.Stored) << "the bridge partner follows a taken text: " << c.Text;
  }
}

TEST_F(TextChecks, ACommittedGainReachesTheCoupledOutputsAndShowsTheStoredCode) {
  Model.Bridge34 = 1;
  const struct {
    const wchar_t* Text;
    bool Stored;
    // The shown text is made from the stored code, not from the typed text: -1.25 is stored as 162
    // and comes back as -1.2. An equal or rejected text returns false but still fills shown, so 5
    // becomes 5.0.
    const wchar_t* Shown;
    int Code;
  } cases[] = {{L"-1.25", true, L"-1.2", 162},
               {L"4", true, L"4.0", 110},
               {L"5", false, L"5.0", 100},
               {L"16", false, L"5.0", 100},
               {L"x", false, L"5.0", 100}};
  for (const auto& c : cases) {
    // Both outputs start at code 100, which is 5.0 dB. A stored gain must change the two together,
    // which CheckGainText alone does not do.
    Model.BandGains[3][8] = Model.BandGains[2][8] = 100;
    CString shown;
    EXPECT_EQ(CommitGainText(8, c.Text, shown), c.Stored) << c.Text;
    EXPECT_EQ(shown.Str(), std::wstring(c.Shown)) << c.Text;
    EXPECT_EQ(Model.BandGains[3][8], c.Code) << c.Text;
    EXPECT_EQ(Model.BandGains[2][8], c.Code) << "the bridge partner: " << c.Text;
  }
}

}  // namespace
