// The rings along which the left and right arrow keys move the focus in the main window's row
// of delay boxes and its row of level boxes. Each row is a ring of its own over the outputs the
// device model has; a box beyond the ring (reached by a click) moves on as in the ring of
// twelve, and from the twelfth output on to the first.
#pragma once

#include "model/device_model.h"
#include "platform/wintypes.h"

// The outputs in the ring of a ModelCode: 6 (code 0), 8 (1), 10 (3), 12 (2, 4 and any other).
int FocusRingLength(DeviceModel modelCode);

// The output (0..11) whose box takes the focus when `key` goes down in output's box: VK_RIGHT
// the next one, VK_LEFT the previous one; -1 for another key or an output outside 0..11.
int FocusRingTarget(int output, UINT key, DeviceModel modelCode);
