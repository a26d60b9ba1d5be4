// EqQEdit: the Q box of one EQ band, BandQs of the selected output (0.1..10) with its index
// BandQIndex into QSteps, shown with two decimals.
// - Up and Down (StepQIndex), and a wheel notch on the focused box (WheelQIndex), move one
//   QSteps entry; after a move the Q goes to the coupled outputs (LinkBandQ) and the text is
//   rewritten. The step starts from the stored index, never from the typed text. A wheel step
//   changes neither the focus nor the selection.
// - Enter commits the text through CheckQText; in every outcome the Q then goes to the coupled
//   outputs and the text becomes the stored Q, selected whole.
// - Left and Right go to the previous and next band's Q box, Page Up to the band's frequency box
//   and Page Down to its gain box (EqBandEdit).
#pragma once

#include "edits/eq_band_edit.h"

class EqQEdit : public EqBandEdit {
 protected:
  explicit EqQEdit(int band) : EqBandEdit(band, EqRow::kQ) {}

  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void CommitOnEnter() override;

 private:
  // Copies the stored Q to the coupled outputs and shows it.
  void LinkAndShow();
};
