// The level box of CH4.
#pragma once

#include "level_edit.h"

class CEditGainRR : public LevelEdit {
 public:
  CEditGainRR() : LevelEdit(3, 0) {}
};
