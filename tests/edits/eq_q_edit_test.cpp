// The EQ band Q boxes by key, wheel and typed text: the Q, its QSteps index, its text and the
// copy to CH2, which is linked with CH1.
#include "eq_rows.h"
#include "link/model.h"

namespace edits_test {
namespace {

constexpr int kBand = 29;
constexpr double kUntouched = 0.5;  // CH2's Q while nothing is copied

enum class Act { Up, Down, Wheel, TypeThenUp, Enter };

struct QCase {
  const wchar_t* name;
  double stored;
  int index;
  Act act;
  int delta;
  const wchar_t* typed;
  double storedAfter;
  int indexAfter;
  const wchar_t* textAfter;
  bool copied;
};

const QCase kCases[] = {
    {L"up from 4.32", 4.32, 87, Act::Up, 0, nullptr, 4.42, 88, L"4.42", true},
    {L"down from 4.32", 4.32, 87, Act::Down, 0, nullptr, 4.18, 86, L"4.18", true},
    {L"up at 10", 10.0, 111, Act::Up, 0, nullptr, 10.0, 111, L"10.00", false},
    {L"down at 0.1", 0.1, 0, Act::Down, 0, nullptr, 0.1, 0, L"0.10", false},
    {L"wheel +120", 4.32, 87, Act::Wheel, 120, nullptr, 4.42, 88, L"4.42", true},
    {L"wheel -120", 4.32, 87, Act::Wheel, -120, nullptr, 4.18, 86, L"4.18", true},
    {L"wheel +240", 4.32, 87, Act::Wheel, 240, nullptr, 4.32, 87, L"4.32", false},
    {L"wheel +60", 4.32, 87, Act::Wheel, 60, nullptr, 4.32, 87, L"4.32", false},
    {L"a step discards the typed text", 4.32, 87, Act::TypeThenUp, 0, L"2", 4.42, 88, L"4.42", true},
    {L"2", 4.32, 87, Act::Enter, 0, L"2", 2.0, 61, L"2.00", true},
    {L"10", 4.32, 87, Act::Enter, 0, L"10", 10.0, 111, L"10.00", true},
    {L"between two entries", 4.32, 87, Act::Enter, 0, L"4.321", 4.321, 88, L"4.32", true},
    {L"five characters read", 4.32, 87, Act::Enter, 0, L"1.23456", 1.234, 47, L"1.23", true},
    {L"unchanged is still copied", 4.32, 87, Act::Enter, 0, L"4.32", 4.32, 87, L"4.32", true},
    {L"11", 4.32, 87, Act::Enter, 0, L"11", 4.32, 87, L"4.32", true},
    {L"0.05", 4.32, 87, Act::Enter, 0, L"0.05", 4.32, 87, L"4.32", true},
    {L".5", 4.32, 87, Act::Enter, 0, L".5", 4.32, 87, L"4.32", true},
    {L"12345", 4.32, 87, Act::Enter, 0, L"12345", 4.32, 87, L"4.32", true},
    {L"10.55", 4.32, 87, Act::Enter, 0, L"10.55", 4.32, 87, L"4.32", true},
    {L"abc", 4.32, 87, Act::Enter, 0, L"abc", 4.32, 87, L"4.32", true},
    {L"empty", 4.32, 87, Act::Enter, 0, L"", 4.32, 87, L"4.32", true},
    {L"a full-width digit", 4.32, 87, Act::Enter, 0, L"\xFF12", 4.32, 87, L"4.32", true},
    {L"a CJK character whose low byte is '2'", 4.32, 87, Act::Enter, 0, L"\x4E32", 4.32, 87, L"4.32", true},
};

class QKeys : public EqRowsTest {};

TEST_F(QKeys, KeysWheelAndTypedTextStepThroughTheTableAndCommitTheQ) {
  EqQEdit& box = *q_[kBand];
  for (const QCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(CString(c.name)));
    Model.BandQs[0][kBand] = c.stored;
    Model.BandQIndex[0][kBand] = c.index;
    Model.BandQs[1][kBand] = kUntouched;
    CString shown;
    shown.Format(L"%.2lf", c.stored);
    SetText(box, shown);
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
    EXPECT_DOUBLE_EQ(Model.BandQs[0][kBand], c.storedAfter);
    EXPECT_EQ(Model.BandQIndex[0][kBand], c.indexAfter);
    EXPECT_EQ(Text(box), CString(c.textAfter));
    EXPECT_DOUBLE_EQ(Model.BandQs[1][kBand], c.copied ? c.storedAfter : kUntouched);
  }
}

TEST_F(QKeys, AfterATypedQTheStepsGoOnFromItsIndex) {
  Model.BandQs[0][kBand] = 4.32;
  Model.BandQIndex[0][kBand] = 87;
  Enter(*q_[kBand], L"4.321");
  Press(VK_UP);
  EXPECT_EQ(Text(*q_[kBand]), L"4.54");
  Press(VK_DOWN);
  EXPECT_EQ(Text(*q_[kBand]), L"4.42");
  Press(VK_DOWN);
  EXPECT_EQ(Text(*q_[kBand]), L"4.32");
}

TEST_F(QKeys, HoldingUpStepsOncePerRepeatAndSelectsOnlyAtTheRelease) {
  Model.BandQs[0][kBand] = 4.32;
  Model.BandQIndex[0][kBand] = 87;
  Click(*q_[kBand]);
  q_[kBand]->SetSel(0, 0);
  Hold(VK_UP, 2);
  EXPECT_EQ(Text(*q_[kBand]), L"4.66");
  EXPECT_FALSE(AllSelected(*q_[kBand]));
  Release(VK_UP);
  EXPECT_TRUE(AllSelected(*q_[kBand]));
}

}  // namespace
}  // namespace edits_test
