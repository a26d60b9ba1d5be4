// A device state with every field the main window shows off its default, for a read to bring
// into the window.
#pragma once

#include "dspsim/device_state.h"

namespace main_window_test {

// Output 0's EQ and crossover, every output's level (CH4 at OFF), phase and delay, the master,
// routing, the high-level mix, the input source (Optical), names (CH2 in Chinese) and the
// current mode. The parameter model is back at its load state afterwards.
dspsim::DeviceState NonDefaultDeviceState();

}  // namespace main_window_test
