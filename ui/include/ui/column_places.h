// Where the output columns and the routing matrix stand, for each device-model layout and DPI
// class: every per-output control and matrix column of output i stands at x0 + pitch x i with the
// layout's column pitch (ColumnGrid); only x0 differs between the kinds of control. Rectangles are
// in client pixels of the screen's class (ScreenDpiX), sizes not fixed per class through ScaleDpi.
#pragma once

#include "model/device_model.h"
#include "platform/geometry.h"

// Six outputs for the six-output model, ten for the ten-output one, twelve for any other model.
enum class ColumnLayout { kSix, kTen, kTwelve };
ColumnLayout LayoutOfModel(DeviceModel modelCode);
// How many outputs the layout uses.
int UsedOutputs(ColumnLayout layout);

// The pitch between two output columns of the screen's class.
int ColumnGrid(ColumnLayout layout);

// The rows of an output column's boxes and buttons, all as wide as the level box.
enum class OutputRow { kLevelBox, kMute, kPhase, kLink, kDelayBox };
CRect OutputControlRect(OutputRow row, ColumnLayout layout, int output);
CRect ChannelSelectRect(ColumnLayout layout, int output);
// The level slider, sized as its end-part bitmap.
CRect LevelSliderRect(ColumnLayout layout, int output, SIZE bitmap);
// The curve toggles CH1..CH12 stand in one column left of the curve view, sized as their bitmap.
CRect ChannelHeaderRect(ColumnLayout layout, int output, SIZE bitmap);

// The matrix row of input index k (0..15) under each output, or -1 when the layout does not place
// it: Ten and Twelve list the inputs in display order; Six lists Hi.1..Hi.4, AUX1, AUX2, AUX3,
// AUX4 (left out with the alternative input layout), Opt-L, Opt-R, BT-L, BT-R.
int MatrixRow(ColumnLayout layout, int input, bool altInputLayout);
// The toggle and the name label of a matrix cell in row r.
CRect MixButtonRect(ColumnLayout layout, bool altInputLayout, int output, int row);
CRect MixLabelRect(ColumnLayout layout, bool altInputLayout, int output, int row);

// The frames drawn around the used output columns: frame i spans left = X0 + Pitch x i to
// left + Width - 1, from Top to Bottom.
struct ChannelFrames {
  int X0;
  int Top;
  int Bottom;
  int Pitch;
  int Width;
  int Count;
};
ChannelFrames ChannelFramesOf(ColumnLayout layout);
