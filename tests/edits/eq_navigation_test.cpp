// Focus moves along the EQ rows: where each navigation key of a band box goes, the row ends
// included, and that the box left is committed by its window before the next box gets the focus.
#include "eq_rows.h"
#include "model/model.h"
#include "model/text_checks.h"

namespace edits_test {
namespace {

// Bands count from 0, so 30 is the last box of a row.
struct Move {
  EqRow Row;
  int Band;
  UINT Key;
  EqRow TargetRow;
  int TargetBand;
};

// Left and right stay in the row and wrap at its ends: 30 goes to 0 and 0 to 30. Page down
// (VK_NEXT) cycles from frequency to Q to gain and back to frequency, page up (VK_PRIOR) runs the
// other way, and both keep the band.
const Move kMoves[] = {
    {EqRow::kFreq, 30, VK_RIGHT, EqRow::kFreq, 0},  {EqRow::kFreq, 0, VK_LEFT, EqRow::kFreq, 30},
    {EqRow::kFreq, 6, VK_RIGHT, EqRow::kFreq, 7},   {EqRow::kFreq, 6, VK_LEFT, EqRow::kFreq, 5},
    {EqRow::kFreq, 6, VK_NEXT, EqRow::kQ, 6},       {EqRow::kFreq, 6, VK_PRIOR, EqRow::kGain, 6},
    {EqRow::kFreq, 0, VK_PRIOR, EqRow::kGain, 0},   {EqRow::kQ, 30, VK_RIGHT, EqRow::kQ, 0},
    {EqRow::kQ, 0, VK_LEFT, EqRow::kQ, 30},         {EqRow::kQ, 29, VK_NEXT, EqRow::kGain, 29},
    {EqRow::kQ, 29, VK_PRIOR, EqRow::kFreq, 29},    {EqRow::kGain, 30, VK_RIGHT, EqRow::kGain, 0},
    {EqRow::kGain, 0, VK_LEFT, EqRow::kGain, 30},   {EqRow::kGain, 6, VK_PRIOR, EqRow::kQ, 6},
    {EqRow::kGain, 6, VK_NEXT, EqRow::kFreq, 6},    {EqRow::kGain, 30, VK_NEXT, EqRow::kFreq, 30},
    {EqRow::kGain, 19, VK_RIGHT, EqRow::kGain, 20},
};

class EqNavigation : public EqRowsTest {
 protected:
  // The three rows hold different classes, so each branch is cast to CEdit& to give the
  // conditional one common type.
  CEdit& Box(EqRow row, int band) {
    return row == EqRow::kFreq ? static_cast<CEdit&>(*FreqBoxes[band])
           : row == EqRow::kQ  ? static_cast<CEdit&>(*QBoxes[band])
                               : static_cast<CEdit&>(*GainBoxes[band]);
  }
  static int Id(EqRow row, int band) {
    return row == EqRow::kFreq ? FreqId(band) : row == EqRow::kQ ? QId(band) : GainId(band);
  }
};

TEST_F(EqNavigation, ArrowAndPageKeysHandTheFocusAlongTheRows) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(testing::Message() << "row " << static_cast<int>(m.Row) << " band " << m.Band << " key "
                                    << m.Key);
    CEdit& from = Box(m.Row, m.Band);
    CEdit& to = Box(m.TargetRow, m.TargetBand);
    // The target gets a text so that the check for a full selection has something to select.
    SetText(to, L"1234");
    Click(from);
    // Drops the notes of the click, so that the list compared below holds only what the key
    // caused.
    Take();
    Press(m.Key);
    EXPECT_TRUE(AllSelected(to));
    // The comparison is exact and ordered: the old box loses the focus first, then the target gets
    // it, and no other message comes between or after. A key that moved on by two boxes would show
    // here as extra notes.
    EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, Id(m.Row, m.Band)),
                                         FocusNote(EN_SETFOCUS, Id(m.TargetRow, m.TargetBand))}));
  }
}

TEST_F(EqNavigation, KeyUpsOfTheNavigationKeysMoveNothing) {
  Click(*QBoxes[4]);
  Take();
  // Only the key ups are sent, without their key downs. If a box acted on both, one press would
  // move the focus twice.
  for (UINT key : {VK_RIGHT, VK_LEFT, VK_PRIOR, VK_NEXT}) Release(key);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(AllSelected(*QBoxes[4]));
}

TEST_F(EqNavigation, TheBoxLeftIsCommittedBeforeTheNextBoxGetsTheFocus) {
  // The window commits a frequency box that loses the focus, as the main window does.
  Model.BandFreqs[0][2] = 1000;
  // Neither the old frequency 1000 nor the typed 500, so a hook that never ran shows as a failure.
  int storedAtNextFocus = 0;
  MainWindow.FocusNoteHook = [&](UINT code, int id) {
    if (code == EN_KILLFOCUS && id == FreqId(2)) {
      CString text;
      FreqBoxes[2]->GetWindowText(text);
      CheckFreqText(text, 2, 0);
    }
    // The stored value is read at the moment box 3 gets the focus. Reading it after the key press
    // would also accept a commit that came too late.
    if (code == EN_SETFOCUS && id == FreqId(3)) storedAtNextFocus = Model.BandFreqs[0][2];
  };
  Click(*FreqBoxes[2]);
  platform::test::TypeText(L"500");
  Pump();
  Press(VK_RIGHT);
  EXPECT_EQ(storedAtNextFocus, 500);
  EXPECT_EQ(platform::test::Focus(), FreqBoxes[3]->GetSafeHwnd());
}

}  // namespace
}  // namespace edits_test
