// The sixteen inputs in their two orders: input index k with input bit 1 << k (routing masks,
// name tables), and mix slot s, the place of an input as the user sees it and the second index
// of MixLevels.
#pragma once

#include "model/model.h"

#include <span>

// String ids of the inputs' names and short names, by input index.
extern const int InputNameIds[kInputCount];
extern const int InputShortNameIds[kInputCount];
// The Bluetooth inputs, which carry the USB source too (InputSource kSourceBluetooth, kSourceUsb).
constexpr int kBtLeftInput = 10;
constexpr int kBtRightInput = 11;

// The inputs of an input source (an InputSource code): the group of the routing matrix's input
// labels that the source lights. None for a code that names no source with inputs.
// (The Bluetooth inputs carry the USB source too.)
std::span<const int> InputsOfSource(int source);

// The input index shown at each mix slot: Hi.1..Hi.8, AUX1..AUX4, Opt-L, Opt-R, BT-L, BT-R.
extern const int InputDisplayOrder[kMixSlotCount];

// The mix slot of a single input bit; 0 for any other value (0, several bits, out of range).
int InputBitToMixSlot(int inputBit);

// MixLevels of the output at the bit's slot, as stored; 0 for an output outside 0..11.
int GetMixLevel(int output, int inputBit);
