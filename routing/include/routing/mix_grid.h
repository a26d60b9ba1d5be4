// The grid of the input mixing dialog: which outputs (columns) and inputs (rows) a device model
// shows, the row each shown input takes, the window's size, and the places and sizes of the
// cells and row labels by DPI class. Pure tables: no window.
#pragma once

#include "model/device_model.h"
#include "platform/windef.h"

// Per DPI class, in pixels.
struct MixGridClass {
  int EditWidth;
  int EditX;  // of CH1; each further output one ColumnPitch to the right
  int SliderX;
  int SliderWidth;  // of the slider's pictures
  int ColumnPitch;
  int EditY;  // of row 0; each further row one RowPitch down
  int SliderY;
  int RowLabelX;
  int RowLabelY;
  int RowPitch;
  int TitleFontHeight;  // also the column labels'
  int RowLabelFontHeight;
  int SliderStartBitmap;
  int SliderEndBitmap;
  int SliderThumbBitmap;
  int ThumbOffset;
};

const MixGridClass& MixGridClassOf(int dpiClass);

constexpr int kHiddenRow = -1;

// The row of input index k for the model and the input layout, or kHiddenRow. Models 0 and 2
// list the inputs in their shown order (model 0 without the inputs it lacks); the others keep
// the template's order, with AUX3 and AUX4 last.
int MixRowOf(DeviceModel modelCode, int altInputLayout, int input);
// Whether the model shows output o's column.
bool MixColumnShown(DeviceModel modelCode, int output);
// The dialog's window size.
SIZE MixWindowSize(DeviceModel modelCode, int altInputLayout, int dpiClass);

// Top-left corners of a cell's level box and slider and of a row label, for a shown row.
POINT MixEditPlace(int dpiClass, int output, int row);
POINT MixSliderPlace(int dpiClass, int output, int row);
POINT MixRowLabelPlace(int dpiClass, int row);
// The middle of output o's column, from the left of its level box to the right of its slider:
// the column label is centred on it.
int MixColumnCentre(int dpiClass, int output);
