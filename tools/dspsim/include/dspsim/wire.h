// The device link as the simulated device sees it: the command codes, frame layouts and image
// layouts shared with the program, and the few sizes that only the device side needs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/image_layout.h"

namespace dspsim::wire {

// The last code of the normal command set; the firmware commands lie above it.
inline constexpr uint8_t kLastNormalCommand = 0x1C;
inline constexpr size_t kDeviceIdSize = 14;
inline constexpr size_t kMediaVersionSize = 11;

}  // namespace dspsim::wire
