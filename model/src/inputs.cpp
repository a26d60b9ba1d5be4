/*
 * Fixed tables of the inputs, and the lookups that go from a source to its inputs and from an
 * input bit to its column in MixLevels.
 */
#include "model/inputs.h"

const int InputNameIds[kInputCount] = {187, 188, 189, 190, 191, 192, 193, 194,
                                       195, 196, 197, 198, 216, 217, 222, 223};
const int InputShortNameIds[kInputCount] = {233, 234, 235, 236, 237, 238, 193, 194,
                                            241, 242, 243, 244, 239, 240, 222, 223};
// Indexed by mix slot, giving the input number: slot 6 holds input 12, so input bit 0x1000 maps to
// slot 6.
const int InputDisplayOrder[kMixSlotCount] = {0, 1, 2, 3, 4, 5, 12, 13, 6, 7, 14, 15, 8, 9, 10, 11};

std::span<const int> InputsOfSource(int source) {
  // Static storage keeps the returned spans valid after the call.
  static constexpr int kHighLevel[] = {0, 1, 2, 3, 4, 5, 12, 13};
  static constexpr int kAux[] = {6, 7, 14, 15};
  static constexpr int kBluetoothOrUsb[] = {kBtLeftInput, kBtRightInput};
  static constexpr int kOptical[] = {8, 9};
  switch (source) {
    case kSourceHighLevel:
      return kHighLevel;
    case 2:
      return kAux;
    case kSourceBluetooth:
    case kSourceUsb:
      return kBluetoothOrUsb;
    case 5:
      return kOptical;
    default:
      return {};
  }
}

int InputBitToMixSlot(int inputBit) {
  for (int s = 0; s < kMixSlotCount; ++s) {
    if (inputBit == 1 << InputDisplayOrder[s]) return s;
  }
  // A value that is not exactly one known bit lands in slot 0, the same as input bit 0.
  return 0;
}

int GetMixLevel(int output, int inputBit) {
  if (output < 0 || output >= kOutputCount) return 0;
  return Model.MixLevels[output][InputBitToMixSlot(inputBit)];
}
