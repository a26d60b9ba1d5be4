#include "ui/column_places.h"

#include "model/inputs.h"
#include "ui/dpi.h"

#include <algorithm>

namespace {

// [DPI class][layout: Six, Ten, Twelve]
using ByLayout = int[5][3];

constexpr ByLayout kPitch = {
    {200, 126, 105}, {231, 144, 119}, {286, 180, 149}, {345, 216, 178}, {377, 234, 193}};

constexpr ByLayout kBoxX0 = {{150, 72, 56}, {168, 82, 68}, {211, 103, 84}, {250, 123, 106}, {275, 134, 113}};
constexpr int kBoxWidth[5] = {44, 51, 62, 76, 81};
// [row][class][layout]. The Ten level boxes stand where the Six ones do: ten pixels lower at class
// 4 they would reach a pixel into the faders below them.
constexpr ByLayout kRowY[5] = {
    {{468, 468, 469}, {599, 599, 600}, {735, 735, 735}, {832, 832, 835}, {971, 971, 971}},
    {{588, 588, 597}, {755, 755, 763}, {923, 923, 927}, {1047, 1047, 1065}, {1220, 1220, 1239}},
    {{608, 608, 623}, {781, 781, 797}, {954, 954, 971}, {1083, 1083, 1111}, {1260, 1260, 1292}},
    {{628, 628, 649}, {807, 807, 831}, {985, 985, 1015}, {1119, 1119, 1157}, {1300, 1300, 1345}},
    {{648, 648, 675}, {833, 833, 865}, {1016, 1016, 1059}, {1155, 1155, 1203}, {1340, 1340, 1398}},
};

constexpr ByLayout kSelectX0 = {{52, 5, 4}, {50, 5, 10}, {78, 7, 11}, {87, 8, 17}, {71, 9, 19}};
constexpr ByLayout kSelectWidth = {
    {160, 120, 100}, {190, 138, 115}, {220, 172, 143}, {270, 206, 172}, {320, 223, 186}};
constexpr int kSelectY[5] = {440, 565, 691, 785, 911};

constexpr ByLayout kSliderX0 = {
    {150, 70, 58}, {168, 79, 68}, {211, 100, 83}, {250, 119, 109}, {274, 130, 115}};
constexpr ByLayout kSliderY = {
    {488, 488, 493}, {625, 625, 629}, {766, 766, 768}, {868, 868, 878}, {1012, 1012, 1021}};

constexpr int kHeaderX[5] = {5, 6, 8, 10, 10};
constexpr int kHeaderY0[5] = {48, 60, 72, 80, 88};
constexpr ByLayout kHeaderPitch = {{35, 20, 16}, {46, 25, 21}, {57, 32, 26}, {66, 37, 31}, {78, 43, 35}};

// The matrix: x0, y0 and row pitch; the Six layout has a second y0 and pitch for the
// alternative input layout.
struct MatrixGrid {
  int X0;
  int Y0;
  int Row;
};
// [class][Six, Six with the alternative input layout, Ten, Twelve]
constexpr MatrixGrid kButtonGrid[5][4] = {
    {{70, 472, 16}, {70, 470, 20}, {16, 472, 16}, {8, 469, 14}},
    {{70, 602, 21}, {70, 602, 26}, {18, 602, 21}, {16, 600, 18}},
    {{100, 735, 26}, {100, 735, 32}, {23, 735, 26}, {21, 735, 22}},
    {{118, 832, 30}, {118, 836, 36}, {26, 835, 30}, {25, 835, 25}},
    {{106, 972, 34}, {106, 971, 42}, {30, 972, 34}, {28, 971, 29}},
};
constexpr MatrixGrid kLabelGrid[5][4] = {
    {{90, 473, 16}, {90, 471, 20}, {32, 470, 16}, {22, 470, 14}},
    {{90, 604, 21}, {90, 604, 26}, {35, 604, 21}, {34, 602, 18}},
    {{124, 737, 26}, {124, 737, 32}, {44, 737, 26}, {43, 738, 22}},
    {{145, 837, 30}, {145, 837, 36}, {49, 837, 30}, {51, 837, 25}},
    {{140, 973, 34}, {140, 974, 42}, {60, 973, 34}, {57, 975, 29}},
};

constexpr int kFrameTop[5] = {464, 593, 727, 825, 959};
// The Ten frames reach below the sixteenth matrix row, as far above the window's bottom as the
// Twelve ones.
constexpr ByLayout kFrameBottom = {
    {667, 725, 695}, {857, 938, 891}, {1049, 1149, 1090}, {1191, 1314, 1239}, {1384, 1509, 1436}};

int Class() {
  return DPI_CLASS();
}

int Index(ColumnLayout layout) {
  return static_cast<int>(layout);
}

const MatrixGrid& GridOf(const MatrixGrid (&grid)[5][4], ColumnLayout layout, bool altInputLayout) {
  switch (layout) {
    case ColumnLayout::kSix:
      return grid[Class()][altInputLayout ? 1 : 0];
    case ColumnLayout::kTen:
      return grid[Class()][2];
    case ColumnLayout::kTwelve:
    default:
      return grid[Class()][3];
  }
}

CRect At(int x, int y, int width, int height) {
  return CRect(x, y, x + width, y + height);
}

}  // namespace

ColumnLayout LayoutOfModel(DeviceModel modelCode) {
  if (modelCode == DeviceModel::kSix) return ColumnLayout::kSix;
  if (modelCode == DeviceModel::kTen) return ColumnLayout::kTen;
  return ColumnLayout::kTwelve;
}

int UsedOutputs(ColumnLayout layout) {
  constexpr int kCounts[3] = {6, 10, 12};
  return kCounts[Index(layout)];
}

int ColumnGrid(ColumnLayout layout) {
  return kPitch[Class()][Index(layout)];
}

CRect OutputControlRect(OutputRow row, ColumnLayout layout, int output) {
  const int c = Class(), l = Index(layout);
  return At(kBoxX0[c][l] + ColumnGrid(layout) * output, kRowY[static_cast<int>(row)][c][l], kBoxWidth[c],
            ScaleDpi(16));
}

CRect ChannelSelectRect(ColumnLayout layout, int output) {
  const int c = Class(), l = Index(layout);
  // A scaled button stops at its column's frame: the class's places leave it no more room, and
  // above the class's own DPI it would reach over the frame into the level box and the matrix.
  const int height = c == 1 ? 28 : c == 3 ? 40 : std::min(ScaleDpi(24), kFrameTop[c] - kSelectY[c]);
  return At(kSelectX0[c][l] + ColumnGrid(layout) * output, kSelectY[c], kSelectWidth[c][l], height);
}

CRect LevelSliderRect(ColumnLayout layout, int output, SIZE bitmap) {
  const int c = Class(), l = Index(layout);
  return At(kSliderX0[c][l] + ColumnGrid(layout) * output, kSliderY[c][l], bitmap.cx, bitmap.cy);
}

CRect ChannelHeaderRect(ColumnLayout layout, int output, SIZE bitmap) {
  const int c = Class();
  return At(kHeaderX[c], kHeaderY0[c] + kHeaderPitch[c][Index(layout)] * output, bitmap.cx, bitmap.cy);
}

int MatrixRow(ColumnLayout layout, int input, bool altInputLayout) {
  if (layout != ColumnLayout::kSix) {
    for (int s = 0; s < kMixSlotCount; ++s)
      if (InputDisplayOrder[s] == input) return s;
    return -1;
  }
  if (input >= 0 && input <= 3) return input;
  if (input == 6 || input == 7) return input - 2;
  if (input == 14 || input == 15) return altInputLayout ? -1 : input - 8;
  if (input >= 8 && input <= 11) return altInputLayout ? input - 2 : input;
  return -1;
}

CRect MixButtonRect(ColumnLayout layout, bool altInputLayout, int output, int row) {
  const MatrixGrid& g = GridOf(kButtonGrid, layout, altInputLayout);
  return At(g.X0 + ColumnGrid(layout) * output, g.Y0 + g.Row * row, ScaleDpi(12), ScaleDpi(12));
}

CRect MixLabelRect(ColumnLayout layout, bool altInputLayout, int output, int row) {
  const MatrixGrid& g = GridOf(kLabelGrid, layout, altInputLayout);
  return At(g.X0 + ColumnGrid(layout) * output, g.Y0 + g.Row * row, ScaleDpi(42), ScaleDpi(16));
}

ChannelFrames ChannelFramesOf(ColumnLayout layout) {
  const int c = Class(), l = Index(layout);
  return {kSelectX0[c][l],    kFrameTop[c],       kFrameBottom[c][l],
          ColumnGrid(layout), kSelectWidth[c][l], UsedOutputs(layout)};
}
