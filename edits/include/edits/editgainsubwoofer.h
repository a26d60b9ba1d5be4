// The level box of CH6.
#pragma once

#include "edits/level_edit.h"

class CEditGainSubwoofer : public LevelEdit {
 public:
  CEditGainSubwoofer() : LevelEdit(5, 0) {}
};
