// The bridged pairs CH1-CH2, CH3-CH4, ..., CH11-CH12: pair p holds its first output 2p and its
// second output 2p + 1. Turning a pair on gives the second output the first output's settings
// once; the coupling rule (CoupledOutputs) keeps the two equal from then on. These change the
// model and the delay steps alone; the main window shows what they changed.
#pragma once

#include "model/model.h"

// Flips pair p's flag (0 to 1, anything else to 0); true when the pair is bridged now.
bool FlipBridgeFlag(int pair);

// The first step of a pair turned on: firstLevel, the level the first output's fader shows,
// becomes both outputs' level, and the second output's mute marking follows it (60 muted). The
// first output's marking stays.
void CopyBridgeLevel(int pair, int firstLevel);

// The rest of a pair turned on: the second output takes the first output's crossover (the view
// copy of a cut-off only with a frequency that differs), phase, routing, delay step and all EQ
// tables with their view copies, and the first output becomes the selected one. Mix levels,
// SavedVolumes, SavedBandGains, BandQIndex, the name and link groups stay. Returns the inputs
// (bits 0..15) whose routing of the second output changed.
int CopyBridgeSettings(int pair);
