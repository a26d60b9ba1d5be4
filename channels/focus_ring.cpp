#include "channels/focus_ring.h"

#include "model/model.h"
#include "platform/winuser.h"

int FocusRingLength(int modelCode) {
  switch (modelCode) {
    case 0:
      return 6;
    case 1:
      return 8;
    case 3:
      return 10;
    default:
      return kOutputCount;
  }
}

int FocusRingTarget(int output, UINT key, int modelCode) {
  if (output < 0 || output >= kOutputCount) return -1;
  const int last = FocusRingLength(modelCode) - 1;
  if (key == VK_RIGHT) return output == last || output == kOutputCount - 1 ? 0 : output + 1;
  if (key == VK_LEFT) return output == 0 ? last : output - 1;
  return -1;
}
