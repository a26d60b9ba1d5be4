// The low-pass (high cut) frequency box of the main window and of the crossover filter dialog.
#pragma once

#include "edits/cut_off_edit.h"
#include "model/text_checks.h"

class CEditHighCutFreq : public CutOffEdit {
 public:
  CEditHighCutFreq() : CutOffEdit(kLowPassTarget) {}
};
