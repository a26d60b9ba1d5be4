#include "eq_band_edit.h"

#include "link/model.h"
#include "number_box_targets.h"

namespace {

CWnd* BoxOf(NumberBoxTargets& targets, EqRow row, int band) {
  switch (row) {
    case EqRow::Freq:
      return targets.FreqEditOfBand(band);
    case EqRow::Q:
      return targets.QEditOfBand(band);
    case EqRow::Gain:
      return targets.GainEditOfBand(band);
  }
  return nullptr;
}

}  // namespace

// The rows lie frequency, Q, gain from top to bottom; Page Up from the top row and Page Down
// from the bottom row wrap.
EqRow EqBandEdit::RowAbove() const {
  return Row == EqRow::Freq ? EqRow::Gain : Row == EqRow::Q ? EqRow::Freq : EqRow::Q;
}

EqRow EqBandEdit::RowBelow() const {
  return Row == EqRow::Freq ? EqRow::Q : Row == EqRow::Q ? EqRow::Gain : EqRow::Freq;
}

void EqBandEdit::KeyBeforeDispatch(const MSG& msg) {
  if (KeyUpOf(msg) == VK_RETURN) EnterReleased();
  const UINT key = KeyDownOf(msg);
  if (key == VK_RETURN) {
    CommitOnEnter();
    return;
  }
  NumberBoxTargets* targets = MainWindowTargets();
  if (targets == nullptr) return;
  switch (key) {
    case VK_RIGHT:
      HandFocusTo(BoxOf(*targets, Row, (BandIndex + 1) % kBandCount));
      break;
    case VK_LEFT:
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
