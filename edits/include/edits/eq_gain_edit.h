// EqGainEdit: the gain box of one EQ band, the gain code BandGains of the selected output
// (0..300, code = 150 - 10 x dB), shown by FormatEqGain, with the band's gain slider (range
// 0..300, the position is the code) kept in step.
// - Up raises the gain 0.1 dB (code - 1 while above 0), Down lowers it (code + 1 while below
//   300), by key or by a wheel notch on the focused box; after a change, in this order: the
//   code goes to the coupled outputs (LinkBandGain), the text is rewritten and the slider moves.
//   A wheel step changes neither the focus nor the selection.
// - Enter commits the text through CommitGainText: a stored code goes to the coupled outputs and
//   moves the slider; in every case the text becomes FormatEqGain's and is selected whole.
// - Left and Right go to the previous and next band's gain box, Page Up to the band's Q box and
//   Page Down to its frequency box (EqBandEdit).
#pragma once

#include "edits/eq_band_edit.h"

class CNewSliderCtrl;

class EqGainEdit : public EqBandEdit {
 public:
  // The band's gain slider of the main window; set once, right after the box is attached.
  void SetSlider(CNewSliderCtrl* slider) { Slider = slider; }

 protected:
  explicit EqGainEdit(int band) : EqBandEdit(band, EqRow::kGain) {}

  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void CommitOnEnter() override;

 private:
  void ShowStored();
  void MoveSlider();

  CNewSliderCtrl* Slider = nullptr;
};
