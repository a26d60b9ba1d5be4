// The routing matrix on the parameter model: a cell routes one input (index 0..15, bit 1 << k) to
// one output (0..11) in RouteMasks; a bridged pair's partner takes the clicked cell's new state.
// The high-level mix switch flips HiLevelMixOn unless the input source is High Level.
#pragma once

// The output and input of a routing cell's button id; false when the id is no cell.
bool FindRouteCell(int id, int& output, int& input);
// The input (0..15) of a matrix label's id, whichever output's row holds it; -1 when the id is
// no matrix label.
int FindLabelInput(int id);

// Flips the input's bit of the output's mask and gives the bridged partner the same bit.
// Returns the partner's output when it followed, else -1.
int ToggleRouteBit(int output, int input);

// Flips HiLevelMixOn; nothing while InputSource is 1 (High Level). True when it flipped.
bool ToggleHiLevelMix();

// The input group of a matrix label id, as the InputSource code of its source: 1 High Level
// (Hi.1..Hi.8), 2 AUX (AUX1..AUX4), 5 optical, 3 Bluetooth; 10 for an id that is no matrix label.
int GetInputLabelKind(int id);
