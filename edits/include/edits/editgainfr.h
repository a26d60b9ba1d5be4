// The level box of CH2.
#pragma once

#include "edits/level_edit.h"

class CEditGainFR : public LevelEdit {
 public:
  CEditGainFR() : LevelEdit(1, 0) {}
};
