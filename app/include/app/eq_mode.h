// The main window's EQ mode (PeqMode): what of a band the user edits.
#pragma once

enum class EqMode : int {
  kGraphic = 0,     // gains only
  kParametric = 1,  // gain, frequency and Q
};
