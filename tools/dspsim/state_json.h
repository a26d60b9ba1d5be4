// The simulator's state as JSON, so a test can compare the device with the program's model.
// Byte layouts and names are hex strings ("0096..."), texts are plain strings.
#pragma once

#include <cstdint>
#include <string>

#include "device.h"

namespace dspsim {

struct Counters {
  uint64_t frames_in = 0;
  uint64_t frames_out = 0;
  uint64_t protocol_errors = 0;
  uint64_t ignored_in_upgrade = 0;
  uint64_t faults_applied = 0;
};

std::string StateToJson(const DeviceState& state, const FirmwareStatus& firmware, const Counters& counters);

}  // namespace dspsim
