// The level box of CH1.
#pragma once

#include "edits/level_edit.h"

class CEditGainFL : public LevelEdit {
 public:
  CEditGainFL() : LevelEdit(0, 0) {}
};
