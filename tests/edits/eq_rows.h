// The main window's three EQ rows, 31 boxes each, attached to the test window, which hands them
// to one another as the main window does; band 0 of CH1 and CH2 start linked in one group.
#pragma once

#include "box_fixture.h"
#include "controls/newsliderctrl.h"
#include "edits/eq_freq_edit.h"
#include "edits/eq_gain_edit.h"
#include "edits/eq_q_edit.h"

#include <memory>

namespace edits_test {

class EqRowsTest : public BoxTest {
 protected:
  void SetUp() override;

  // Control ids of the template.
  static int FreqId(int band) { return band < 20 ? 1064 + band : 1067 + band; }
  static int GainId(int band) { return 1098 + band; }
  static int QId(int band);

  std::unique_ptr<EqFreqEdit> FreqBoxes[31];
  std::unique_ptr<EqGainEdit> GainBoxes[31];
  std::unique_ptr<EqQEdit> QBoxes[31];
  CNewSliderCtrl Sliders[31];
};

}  // namespace edits_test
