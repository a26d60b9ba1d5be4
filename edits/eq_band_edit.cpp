/*
 * Gives the EQ boxes their shared keyboard handling: Enter goes to the derived box's commit, and
 * the arrow and page keys move the focus through the grid of rows and bands. The target box is
 * looked up through the main window's NumberBoxTargets on each key press.
 */
#include "edits/eq_band_edit.h"

#include "edits/number_box_targets.h"
#include "model/model.h"

namespace {

CWnd* BoxOf(NumberBoxTargets& targets, EqRow row, int band) {
  switch (row) {
    case EqRow::kFreq:
      return targets.FreqEditOfBand(band);
    case EqRow::kQ:
      return targets.QEditOfBand(band);
    case EqRow::kGain:
      return targets.GainEditOfBand(band);
  }
  // Reached only by a row value outside the three cases.
  return nullptr;
}

}  // namespace

// The rows lie frequency, Q, gain from top to bottom; Page Up from the top row and Page Down
// from the bottom row wrap.
EqRow EqBandEdit::RowAbove() const {
  return Row == EqRow::kFreq ? EqRow::kGain : Row == EqRow::kQ ? EqRow::kFreq : EqRow::kQ;
}

EqRow EqBandEdit::RowBelow() const {
  return Row == EqRow::kFreq ? EqRow::kQ : Row == EqRow::kQ ? EqRow::kGain : EqRow::kFreq;
}

void EqBandEdit::KeyBeforeDispatch(const MSG& msg) {
  // The release of Enter is offered to the derived box before key presses are looked at.
  if (KeyUpOf(msg) == VK_RETURN) EnterReleased();
  const UINT key = KeyDownOf(msg);
  if (key == VK_RETURN) {
    CommitOnEnter();
    // Enter is finished here, so committing works even when there are no targets to navigate to.
    return;
  }
  NumberBoxTargets* targets = MainWindowTargets();
  if (targets == nullptr) return;
  switch (key) {
    case VK_RIGHT:
      HandFocusTo(BoxOf(*targets, Row, (BandIndex + 1) % kBandCount));
      break;
    case VK_LEFT:
      // Adding kBandCount - 1 steps back without a negative dividend: with 31 bands, band 0 gives
      // 30 % 31 = 30.
      HandFocusTo(BoxOf(*targets, Row, (BandIndex + kBandCount - 1) % kBandCount));
      break;
    case VK_PRIOR:
      HandFocusTo(BoxOf(*targets, RowAbove(), BandIndex));
      break;
    case VK_NEXT:
      HandFocusTo(BoxOf(*targets, RowBelow(), BandIndex));
      break;
    default:
      break;
  }
}
