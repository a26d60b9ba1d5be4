// The simulator's state as JSON, so a test can compare the device with the program's model.
// Byte layouts and names are hex strings ("0096..."), texts are plain strings.
#pragma once

#include <cstdint>
#include <string>

#include "dspsim/device.h"

namespace dspsim {

struct FrameCounters {
  uint64_t FramesIn = 0;
  uint64_t FramesOut = 0;
  uint64_t ProtocolErrors = 0;
  uint64_t IgnoredInUpgrade = 0;
  uint64_t FaultsApplied = 0;
};

std::string StateToJson(const DeviceState& state, const FirmwareStatus& firmware,
                        const FrameCounters& counters);

}  // namespace dspsim
