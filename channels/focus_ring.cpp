/*
 * Finds the next box by index alone, wrapping at the ends of the model's ring.
 */
#include "channels/focus_ring.h"

#include "model/model.h"
#include "platform/winuser.h"

int FocusRingLength(DeviceModel modelCode) {
  switch (modelCode) {
    case DeviceModel::kSix:
      return 6;
    case DeviceModel::kEight:
      return 8;
    case DeviceModel::kTen:
      return 10;
    default:
      return kOutputCount;
  }
}

int FocusRingTarget(int output, UINT key, DeviceModel modelCode) {
  if (output < 0 || output >= kOutputCount) return -1;
  const int last = FocusRingLength(modelCode) - 1;
  // With eight outputs, right from 7 gives 0, right from 9 gives 10 and left from 0 gives 7.
  if (key == VK_RIGHT) return output == last || output == kOutputCount - 1 ? 0 : output + 1;
  if (key == VK_LEFT) return output == 0 ? last : output - 1;
  return -1;
}
