// The high-pass (low cut) frequency box of the main window and of the crossover filter dialog.
#pragma once

#include "channels/text_checks.h"
#include "edits/cut_off_edit.h"

class CEidtLowCutFreq : public CutOffEdit {
 public:
  CEidtLowCutFreq() : CutOffEdit(kHighPassTarget) {}
};
