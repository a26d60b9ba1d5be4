// The level box of CH4.
#pragma once

#include "edits/level_edit.h"

class CEditGainRR : public LevelEdit {
 public:
  CEditGainRR() : LevelEdit(3, 0) {}
};
