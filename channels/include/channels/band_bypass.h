// Flattening EQ gains and bringing them back. A band is bypassed exactly when its gain code is
// 150 (0 dB); the code that a flattening replaced waits in SavedBandGains (the PC's alone) until
// the next bypass brings it back. These change the model alone.
#pragma once

// Who a bypass click of the selected output s reaches: the outputs switched (a mask of bits
// 0..11, as CoupledOutputs gives them) and the output whose code decides between flattening and
// restoring: s in a link group or alone, CH1 in the four-output mode, the first output of a
// bridged CH1-CH2 or CH3-CH4 and the second output of the other bridged pairs.
struct BypassReach {
  int Switched = 0;
  int Deciding = -1;
};
BypassReach BandBypassReach(int s);

// Band b (0..30) of the outputs a bypass of the selected output reaches: restored to each one's
// own stored code when the deciding output's code is 150, else each one's code stored and 150.
void ToggleBandBypassOfSelected(int band);

// Every band of every output: when any code is not 150, each code stored and 150; when all are,
// each stored code back.
void ToggleAllGainsFlat();
