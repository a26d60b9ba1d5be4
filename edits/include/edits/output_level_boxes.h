// The level boxes of CH1..CH6 in the main window: one class, OutputLevelBox, made for each output,
// and the names the main window gives them.
#pragma once

#include "edits/level_edit.h"

// The level box of output kOutput (0..5), stepping its output with input bit 0.
template <int kOutput>
class OutputLevelBox : public LevelEdit {
 public:
  OutputLevelBox() : LevelEdit(kOutput, 0) {}
};

using CEditGainFL = OutputLevelBox<0>;
using CEditGainFR = OutputLevelBox<1>;
using CEditGainRL = OutputLevelBox<2>;
using CEditGainRR = OutputLevelBox<3>;
using CEditGainCenter = OutputLevelBox<4>;
using CEditGainSubwoofer = OutputLevelBox<5>;
