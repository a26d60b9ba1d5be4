// EqFreqEdit: the frequency box of one EQ band, BandFreqs of the selected output in whole Hz
// (20..20000), shown in decimal digits.
// - Up and Down (and a wheel notch on the focused box) step it by 1 Hz within 20..20000; after a
//   change the box shows the new value and copies it to the coupled outputs (LinkBandFreq). The
//   step starts from the model, never from the typed text. A wheel step changes neither the
//   focus nor the selection.
// - Enter commits the text through CommitFreqText (kind 0): a stored value leaves the text as
//   typed; a refused or unchanged one brings the stored value back. Releasing Enter selects the
//   whole text.
// - Left and Right go to the previous and next band's frequency box, Page Down to the band's Q
//   box and Page Up to its gain box (EqBandEdit).
#pragma once

#include "edits/eq_band_edit.h"

class EqFreqEdit : public EqBandEdit {
 protected:
  explicit EqFreqEdit(int band) : EqBandEdit(band, EqRow::kFreq) {}

  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void CommitOnEnter() override;
  void EnterReleased() override { SelectAllText(); }

 private:
  void ShowStored();
};

// Up (VK_UP) or Down one Hz on a frequency within 20..20000, compared unsigned as stored; false
// at a bound.
bool StepFrequency(int& hz, UINT key);
