// One fixed parameter state with every field the preset file and the export carry off its
// default, the same on every run: the state of the golden files.
#pragma once

namespace presets_test {

// Writes the state into Model and the delay steps.
void SetFixedState();

}  // namespace presets_test
