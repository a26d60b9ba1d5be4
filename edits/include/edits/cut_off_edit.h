// CutOffEdit: a crossover cut-off box, the high-pass (HighPassFreqs) or low-pass (LowPassFreqs)
// frequency of the selected output in whole Hz (20..20000), shown in decimal digits. The main
// window and the crossover filter dialog each hold one box of each kind.
// - Up and Down (and a wheel notch on the focused box) step it by 1 Hz within 20..20000; after a
//   change the box shows the value and copies it to the coupled outputs. A wheel step changes
//   neither the focus nor the selection.
// - Enter commits the text through CommitFreqText with the box's kind: a stored value leaves the
//   text as typed; a refused or unchanged one brings the stored value back, selected. Releasing
//   Enter selects the whole text.
// - Left and Right hand the focus to the main window's other cut-off box, also from a box of the
//   crossover filter dialog.
#pragma once

#include "edits/number_box.h"

class CutOffEdit : public NavigableNumberBox {
 protected:
  // kind: kHighPassTarget or kLowPassTarget.
  explicit CutOffEdit(int kind) : Kind(kind) {}

  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;

 private:
  int& Stored() const;
  void ShowStored();
  void CommitOnEnter();

  const int Kind;
};
