// The level box of CH5.
#pragma once

#include "edits/level_edit.h"

class CEditGainCenter : public LevelEdit {
 public:
  CEditGainCenter() : LevelEdit(4, 0) {}
};
