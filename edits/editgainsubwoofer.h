// The level box of CH6.
#pragma once

#include "level_edit.h"

class CEditGainSubwoofer : public LevelEdit {
 public:
  CEditGainSubwoofer() : LevelEdit(5, 0) {}
};
