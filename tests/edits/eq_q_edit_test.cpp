// The EQ band Q boxes by key, wheel and typed text: the Q, its QSteps index, its text and the
// copy to CH2, which is linked with CH1.
#include "eq_rows.h"
#include "model/model.h"

namespace edits_test::q_keys {
namespace {

constexpr int kBand = 29;
// Differs from every StoredAfter in the table, so an unwanted copy shows.
constexpr double kUntouched = 0.5;  // CH2's Q while nothing is copied

// A Q is kept twice, as the value and as its index in QSteps, and both must move together. The
// text has two decimals only, so it can hide part of the value: 4.321 shows as 4.32.
struct QCase {
  const wchar_t* Name;
  double Stored;
  int Index;
  Act Action;
  int Delta;
  const wchar_t* Typed;
  double StoredAfter;
  int IndexAfter;
  const wchar_t* TextAfter;
  bool Copied;
};

const QCase kCases[] = {
    {L"up from 4.32", 4.32, 87, Act::kUp, 0, nullptr, 4.42, 88, L"4.42", true},
    {L"down from 4.32", 4.32, 87, Act::kDown, 0, nullptr, 4.18, 86, L"4.18", true},
    {L"up at 10", 10.0, 111, Act::kUp, 0, nullptr, 10.0, 111, L"10.00", false},
    {L"down at 0.1", 0.1, 0, Act::kDown, 0, nullptr, 0.1, 0, L"0.10", false},
    {L"wheel +120", 4.32, 87, Act::kWheel, 120, nullptr, 4.42, 88, L"4.42", true},
    {L"wheel -120", 4.32, 87, Act::kWheel, -120, nullptr, 4.18, 86, L"4.18", true},
    {L"wheel +240", 4.32, 87, Act::kWheel, 240, nullptr, 4.32, 87, L"4.32", false},
    {L"wheel +60", 4.32, 87, Act::kWheel, 60, nullptr, 4.32, 87, L"4.32", false},
    {L"a step discards the typed text", 4.32, 87, Act::kTypeThenUp, 0, L"2", 4.42, 88, L"4.42", true},
    {L"2", 4.32, 87, Act::kEnter, 0, L"2", 2.0, 61, L"2.00", true},
    {L"10", 4.32, 87, Act::kEnter, 0, L"10", 10.0, 111, L"10.00", true},
    {L"between two entries", 4.32, 87, Act::kEnter, 0, L"4.321", 4.321, 88, L"4.32", true},
    {L"five characters read", 4.32, 87, Act::kEnter, 0, L"1.23456", 1.234, 47, L"1.23", true},
    {L"unchanged is still copied", 4.32, 87, Act::kEnter, 0, L"4.32", 4.32, 87, L"4.32", true},
    {L"11", 4.32, 87, Act::kEnter, 0, L"11", 4.32, 87, L"4.32", true},
    {L"0.05", 4.32, 87, Act::kEnter, 0, L"0.05", 4.32, 87, L"4.32", true},
    {L".5", 4.32, 87, Act::kEnter, 0, L".5", 4.32, 87, L"4.32", true},
    {L"12345", 4.32, 87, Act::kEnter, 0, L"12345", 4.32, 87, L"4.32", true},
    {L"10.55", 4.32, 87, Act::kEnter, 0, L"10.55", 4.32, 87, L"4.32", true},
    {L"abc", 4.32, 87, Act::kEnter, 0, L"abc", 4.32, 87, L"4.32", true},
    {L"empty", 4.32, 87, Act::kEnter, 0, L"", 4.32, 87, L"4.32", true},
    {L"a full-width digit", 4.32, 87, Act::kEnter, 0, L"\xFF12", 4.32, 87, L"4.32", true},
    {L"a CJK character whose low byte is '2'", 4.32, 87, Act::kEnter, 0, L"\x4E32", 4.32, 87, L"4.32", true},
};

class QKeys : public EqRowsTest {};

TEST_F(QKeys, KeysWheelAndTypedTextStepThroughTheTableAndCommitTheQ) {
  RunCases<QCase>(
      kCases,
      [&](const QCase& c) -> CEdit& {
        Model.BandQs[0][kBand] = c.Stored;
        Model.BandQIndex[0][kBand] = c.Index;
        // Reset for each case, since a copy from the case before would still be here.
        Model.BandQs[1][kBand] = kUntouched;
        CString shown;
        shown.Format(L"%.2lf", c.Stored);
        SetText(*QBoxes[kBand], shown);
        return *QBoxes[kBand];
      },
      [&](const QCase& c, const CEdit& box) {
        EXPECT_DOUBLE_EQ(Model.BandQs[0][kBand], c.StoredAfter);
        EXPECT_EQ(Model.BandQIndex[0][kBand], c.IndexAfter);
        EXPECT_EQ(Text(box), CString(c.TextAfter));
        // After a refused text with Copied set, CH2 gets the Q that CH1 kept, 4.32 instead of 0.5.
        EXPECT_DOUBLE_EQ(Model.BandQs[1][kBand], c.Copied ? c.StoredAfter : kUntouched);
      });
}

TEST_F(QKeys, AfterATypedQTheStepsGoOnFromItsIndex) {
  Model.BandQs[0][kBand] = 4.32;
  Model.BandQIndex[0][kBand] = 87;
  // Stores index 88, the entry above 4.321, and the steps below count from there: up to 89 (4.54),
  // down to 88 (4.42), down to 87 (4.32). The first step up therefore passes over 4.42.
  Enter(*QBoxes[kBand], L"4.321");
  Press(VK_UP);
  EXPECT_EQ(Text(*QBoxes[kBand]), L"4.54");
  Press(VK_DOWN);
  EXPECT_EQ(Text(*QBoxes[kBand]), L"4.42");
  Press(VK_DOWN);
  EXPECT_EQ(Text(*QBoxes[kBand]), L"4.32");
}

TEST_F(QKeys, HoldingUpStepsOncePerRepeatAndSelectsOnlyAtTheRelease) {
  Model.BandQs[0][kBand] = 4.32;
  Model.BandQIndex[0][kBand] = 87;
  Click(*QBoxes[kBand]);
  // Clears the selection, so that only the release can bring it back.
  QBoxes[kBand]->SetSel(0, 0);
  // One key down and two repeats make three steps, from index 87 to 90: 4.42, 4.54, 4.66.
  Hold(VK_UP, 2);
  EXPECT_EQ(Text(*QBoxes[kBand]), L"4.66");
  EXPECT_FALSE(AllSelected(*QBoxes[kBand]));
  Release(VK_UP);
  EXPECT_TRUE(AllSelected(*QBoxes[kBand]));
}

}  // namespace
}  // namespace edits_test::q_keys
