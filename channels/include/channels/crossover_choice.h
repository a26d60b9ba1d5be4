// A crossover type or slope chosen for the selected output (CurrentChannel), with the outputs
// coupled with it.
#pragma once

// The kinds in the order of WM_FILTER_OPTION's wParam.
enum class CrossoverChoice { kHighPassType = 0, kHighPassSlope = 1, kLowPassType = 2, kLowPassSlope = 3 };

// HighPassTypes, HighPassSlopes, LowPassTypes or LowPassSlopes of the selected output and of every
// output CoupledOutputs picks for it := value (a type 0..1 or a slope index 0..7; the caller
// passes an index of its combo box).
void StoreCrossoverChoice(CrossoverChoice kind, int value);
