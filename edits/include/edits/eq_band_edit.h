// EqBandEdit: a number box of one band of the main window's EQ rows (frequency, Q, gain). It
// works on the band of the selected output, read afresh at every step and commit, and hands the
// focus along the rows: Left and Right to the previous and next band's box of its row (band 0
// and band 30 wrap), Page Up and Page Down to the same band's boxes of the other rows.
#pragma once

#include "edits/number_box.h"

enum class EqRow { kFreq, kQ, kGain };

class EqBandEdit : public NavigableNumberBox {
 public:
  int Band() const { return BandIndex; }

 protected:
  EqBandEdit(int band, EqRow row) : BandIndex(band), Row(row) {}

  // Enter, as the family commits it.
  virtual void CommitOnEnter() = 0;
  // The release of Enter (nothing unless the family says so).
  virtual void EnterReleased() {}
  void KeyBeforeDispatch(const MSG& msg) override;

 private:
  // The rows that Page Up and Page Down go to from this row.
  EqRow RowAbove() const;
  EqRow RowBelow() const;

  const int BandIndex;
  const EqRow Row;
};
