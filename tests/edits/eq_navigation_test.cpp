// Focus moves along the EQ rows: where each navigation key of a band box goes, the row ends
// included, and that the box left is committed by its window before the next box gets the focus.
#include "channels/text_checks.h"
#include "eq_rows.h"
#include "link/model.h"

namespace edits_test {
namespace {

struct Move {
  EqRow row;
  int band;
  UINT key;
  EqRow targetRow;
  int targetBand;
};

const Move kMoves[] = {
    {EqRow::Freq, 30, VK_RIGHT, EqRow::Freq, 0},  {EqRow::Freq, 0, VK_LEFT, EqRow::Freq, 30},
    {EqRow::Freq, 6, VK_RIGHT, EqRow::Freq, 7},   {EqRow::Freq, 6, VK_LEFT, EqRow::Freq, 5},
    {EqRow::Freq, 6, VK_NEXT, EqRow::Q, 6},       {EqRow::Freq, 6, VK_PRIOR, EqRow::Gain, 6},
    {EqRow::Freq, 0, VK_PRIOR, EqRow::Gain, 0},   {EqRow::Q, 30, VK_RIGHT, EqRow::Q, 0},
    {EqRow::Q, 0, VK_LEFT, EqRow::Q, 30},         {EqRow::Q, 29, VK_NEXT, EqRow::Gain, 29},
    {EqRow::Q, 29, VK_PRIOR, EqRow::Freq, 29},    {EqRow::Gain, 30, VK_RIGHT, EqRow::Gain, 0},
    {EqRow::Gain, 0, VK_LEFT, EqRow::Gain, 30},   {EqRow::Gain, 6, VK_PRIOR, EqRow::Q, 6},
    {EqRow::Gain, 6, VK_NEXT, EqRow::Freq, 6},    {EqRow::Gain, 30, VK_NEXT, EqRow::Freq, 30},
    {EqRow::Gain, 19, VK_RIGHT, EqRow::Gain, 20},
};

class EqNavigation : public EqRowsTest {
 protected:
  CEdit& Box(EqRow row, int band) {
    return row == EqRow::Freq ? static_cast<CEdit&>(*freq_[band])
           : row == EqRow::Q  ? static_cast<CEdit&>(*q_[band])
                              : static_cast<CEdit&>(*gain_[band]);
  }
  static int Id(EqRow row, int band) {
    return row == EqRow::Freq ? FreqId(band) : row == EqRow::Q ? QId(band) : GainId(band);
  }
};

TEST_F(EqNavigation, ArrowAndPageKeysHandTheFocusAlongTheRows) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(testing::Message() << "row " << static_cast<int>(m.row) << " band " << m.band << " key "
                                    << m.key);
    CEdit& from = Box(m.row, m.band);
    CEdit& to = Box(m.targetRow, m.targetBand);
    SetText(to, L"1234");
    Click(from);
    Take();
    Press(m.key);
    EXPECT_TRUE(AllSelected(to));
    EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, Id(m.row, m.band)),
                                         FocusNote(EN_SETFOCUS, Id(m.targetRow, m.targetBand))}));
  }
}

TEST_F(EqNavigation, KeyUpsOfTheNavigationKeysMoveNothing) {
  Click(*q_[4]);
  Take();
  for (UINT key : {VK_RIGHT, VK_LEFT, VK_PRIOR, VK_NEXT}) Release(key);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(AllSelected(*q_[4]));
}

TEST_F(EqNavigation, TheBoxLeftIsCommittedBeforeTheNextBoxGetsTheFocus) {
  // The window commits a frequency box that loses the focus, as the main window does.
  Model.BandFreqs[0][2] = 1000;
  int storedAtNextFocus = 0;
  window_.onFocusNote = [&](UINT code, int id) {
    if (code == EN_KILLFOCUS && id == FreqId(2)) {
      CString text;
      freq_[2]->GetWindowText(text);
      CheckFreqText(text, 2, 0);
    }
    if (code == EN_SETFOCUS && id == FreqId(3)) storedAtNextFocus = Model.BandFreqs[0][2];
  };
  Click(*freq_[2]);
  platform::test::TypeText(L"500");
  Pump();
  Press(VK_RIGHT);
  EXPECT_EQ(storedAtNextFocus, 500);
  EXPECT_EQ(platform::test::Focus(), freq_[3]->GetSafeHwnd());
}

}  // namespace
}  // namespace edits_test
