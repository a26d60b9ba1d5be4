// The level box of CH3.
#pragma once

#include "edits/level_edit.h"

class CEditGainRL : public LevelEdit {
 public:
  CEditGainRL() : LevelEdit(2, 0) {}
};
