// Keeps the device's settings in a file from one run of the simulator to the next. The file is
// replaced atomically (written beside it, then renamed over it), so a crash never leaves half a
// state behind. The identity (ID text, media version) comes from the command line, not the file.
#pragma once

#include <string>

#include "dspsim/device_state.h"

namespace dspsim {

// Returns false with the reason in error when the file cannot be written.
bool SaveStateFile(const std::string& path, const DeviceState& state, std::string& error);
// Returns false with the reason in error, leaving state alone, when the file is missing, of
// another size or not a simulator state file.
bool LoadStateFile(const std::string& path, DeviceState& state, std::string& error);

}  // namespace dspsim
