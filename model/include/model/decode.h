// Decoding the device's images into the parameter model; the main window's handlers of a read
// image call these and then refresh their controls from the model.
#pragma once

// Fills the model from ParamImage: delays unchanged into the delay steps; levels, phase and mute
// marks of every output and the master; EQ and crossover of every output. Out-of-range values
// are clamped: a level or the master above 60 reads as 60 (OFF, muted), a gain code above 300
// as 300, frequencies to 20..20000 Hz, Q to 0.1..10 (with its QSteps index), a type above 1
// as 1, a slope above 7 as 7. The view copies are left alone.
void DecodeParamImage();

// What DecodeSystemBlock changed, for the caller's repaint.
struct SystemBlockChanges {
  int RouteRows = 0;  // bit k: output k's routing mask changed
  bool HiLevelMixSwitched = false;
};

// Fills routing masks 0..11, HiLevelMixOn, HiLevelMixVolume (0..127) and every mix level from
// SystemBlock, unchecked.
SystemBlockChanges DecodeSystemBlock();
