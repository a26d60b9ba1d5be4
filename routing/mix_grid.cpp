/*
 * Turns a device model, an input layout and a DPI class into grid geometry by table lookup.
 * MixRowOf gives an input's row, and the place functions take that row with an output index and
 * step from the first cell by the row and column pitch. A DPI class outside 0 to 4 is clamped to
 * the nearest end.
 */
#include "routing/mix_grid.h"

#include "model/inputs.h"

namespace {

constexpr int kClassCount = 5;

// The values follow the member order of MixGridClass, so a member added or moved there must be
// matched in each row here.
constexpr MixGridClass kClasses[kClassCount] = {
    {32, 77, 110, 60, 96, 68, 66, 8, 70, 33, 14, 12, 311, 313, 312, 2},
    {38, 84, 122, 76, 115, 86, 84, 6, 86, 36, 16, 14, 384, 381, 378, 2},
    {46, 120, 167, 86, 144, 103, 101, 16, 104, 43, 18, 16, 385, 382, 379, 4},
    {52, 130, 184, 100, 162, 120, 118, 14, 120, 50, 20, 18, 676, 678, 677, 4},
    {58, 160, 220, 114, 194, 136, 134, 14, 136, 56, 22, 20, 386, 383, 380, 6},
};

constexpr SIZE kSixSizes[kClassCount] = {{658, 463}, {790, 515}, {992, 620}, {1116, 721}, {1332, 809}};
// Two input rows shorter than kSixSizes: at class 0, 463 - 397 = 66, twice the row pitch of 33.
constexpr SIZE kSixAltSizes[kClassCount] = {{658, 397}, {790, 442}, {992, 533}, {1116, 621}, {1332, 697}};
constexpr SIZE kTwelveSizes[kClassCount] = {{1236, 595}, {1468, 659}, {1854, 791}, {2075, 921}, {2489, 1033}};
// The Ten shows all sixteen rows, so it takes the Twelve's height (the height of its ground
// picture, 520 at class 0, leaves the last rows outside the window). At classes 1 and 4 it is
// as wide as the Twelve less two columns, so that CH10's slider lies inside the frame.
constexpr int kTenWidths[kClassCount] = {1045, 1238, 1556, 1750, 2101};

// Rows by input index k.
constexpr int kTemplateRows[kInputCount] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 14, 15};
constexpr int kH = kHiddenRow;
// Inputs 4, 5, 12 and 13 are hidden, and 6, 7, 14 and 15 take rows 4 to 7, so the twelve shown
// rows leave no gap.
constexpr int kSixRows[kInputCount] = {0, 1, 2, 3, kH, kH, 4, 5, 8, 9, 10, 11, kH, kH, 6, 7};
constexpr int kSixAltRows[kInputCount] = {0, 1, 2, 3, kH, kH, 4, 5, 6, 7, 8, 9, kH, kH, kH, kH};

int ClampedClass(int dpiClass) {
  return dpiClass < 0 ? 0 : dpiClass >= kClassCount ? kClassCount - 1 : dpiClass;
}

}  // namespace

const MixGridClass& MixGridClassOf(int dpiClass) {
  return kClasses[ClampedClass(dpiClass)];
}

int MixRowOf(DeviceModel modelCode, int altInputLayout, int input) {
  // Must precede the table reads and the shift below, which need an index from 0 to 15.
  if (input < 0 || input >= kInputCount) return kHiddenRow;
  switch (modelCode) {
    case DeviceModel::kSix:
      return altInputLayout == 1 ? kSixAltRows[input] : kSixRows[input];
    case DeviceModel::kTwelve:
      return InputBitToMixSlot(1 << input);
    default:
      return kTemplateRows[input];
  }
}

bool MixColumnShown(DeviceModel modelCode, int output) {
  if (output < 0 || output >= kOutputCount) return false;
  if (modelCode == DeviceModel::kSix) return output < 6;
  if (modelCode == DeviceModel::kTen) return output < 10;
  return true;
}

SIZE MixWindowSize(DeviceModel modelCode, int altInputLayout, int dpiClass) {
  const int c = ClampedClass(dpiClass);
  if (modelCode == DeviceModel::kSix) return altInputLayout == 1 ? kSixAltSizes[c] : kSixSizes[c];
  if (modelCode == DeviceModel::kTen) return SIZE{kTenWidths[c], kTwelveSizes[c].cy};
  return kTwelveSizes[c];
}

POINT MixEditPlace(int dpiClass, int output, int row) {
  const MixGridClass& g = MixGridClassOf(dpiClass);
  // The row must be a shown one: at class 0, kHiddenRow would give y = 68 - 33 = 35, above the
  // first row.
  return POINT{g.EditX + output * g.ColumnPitch, g.EditY + row * g.RowPitch};
}

POINT MixSliderPlace(int dpiClass, int output, int row) {
  const MixGridClass& g = MixGridClassOf(dpiClass);
  return POINT{g.SliderX + output * g.ColumnPitch, g.SliderY + row * g.RowPitch};
}

POINT MixRowLabelPlace(int dpiClass, int row) {
  const MixGridClass& g = MixGridClassOf(dpiClass);
  return POINT{g.RowLabelX, g.RowLabelY + row * g.RowPitch};
}

int MixColumnCentre(int dpiClass, int output) {
  const MixGridClass& g = MixGridClassOf(dpiClass);
  // Left edge plus right edge, halved: at class 0, (77 + 110 + 60) / 2 = 123 with the half
  // dropped, and output 2 adds 2 * 96 to give 315.
  return (g.EditX + g.SliderX + g.SliderWidth) / 2 + output * g.ColumnPitch;
}
