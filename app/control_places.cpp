/*
 * Answers where the main window's controls go, in pixels, for the screen's DPI class. The
 * rectangle functions take their positions from the kPlaces row that ScreenPlaces picks by
 * DPI_CLASS. Table values are final pixels for their class and are used unscaled, while the small
 * fixed sizes go through ScaleDpi, and controls drawn from a bitmap take the size the caller
 * passes in.
 */
#include "app/control_places.h"

#include "app/dpi.h"

#include <algorithm>

int MixTitleHeight = 66;

namespace {

// Rows in each table below; PlacesOf and CrossoverLabelLeft limit the class to 0..kClassCount - 1
// with it.
constexpr int kClassCount = 5;

// Classes 0..4. Bitmap and PNG ids are the skin's resource ids. The crossover columns are the
// template's from class 1 on; at class 0 they are wider than its 75 pixels, so that "Butterworth"
// keeps a readable font beside the drop button.
constexpr DpiPlaces kPlaces[kClassCount] = {
    {{42, 30, 32, 258, 274, 293, 312},
     {168, 282, 40, 329, 3},
     {197, 196, 169, 2},
     {273, 198, 171, 1110, 37, 1057, 79, 38, 44},
     {161, 51, 422, 32},
     88,
     {276, 1158, 1200},
     {1148, 122},
     {12, 18, 202},
     {-10, 12, 11},
     32,
     193,
     {1084, 1170, 82}},
    {{56, 34, 36, 332, 355, 378, 402},
     {207, 352, 53, 424, 2},
     {216, 210, 204, 2},
     {355, 219, 213, 1266, 52, 1206, 102, 48, 51},
     {320, 65, 539, 36},
     101,
     {399, 1326, 1378},
     {1316, 157},
     {14, 23, 316},
     {-11, 14, 12},
     41,
     432,
     {1248, 1344, 86}},
    {{57, 44, 46, 406, 434, 464, 490},
     {208, 353, 54, 518, 4},
     {217, 211, 205, 2},
     {356, 220, 214, 1588, 62, 1515, 122, 56, 62},
     {321, 70, 660, 46},
     126,
     {400, 1660, 1720},
     {1642, 192},
     {16, 30, 697},
     {-12, 16, 14},
     50,
     433,
     {1560, 1680, 108}},
    {{68, 53, 55, 463, 491, 524, 557},
     {602, 603, 65, 594, 5},
     {674, 673, 675, 2},
     {735, 640, 639, 1906, 72, 1823, 142, 64, 76},
     {605, 84, 750, 55},
     151,
     {613, 1990, 2060},
     {1972, 216},
     {18, 35, 698},
     {-14, 18, 18},
     56,
     661,
     {1872, 2016, 129}},
    {{86, 57, 59, 536, 571, 609, 647},
     {209, 354, 84, 681, 7},
     {218, 212, 206, 4},
     {357, 221, 215, 2062, 78, 1965, 165, 75, 81},
     {322, 104, 870, 59},
     163,
     {401, 2150, 2228},
     {2140, 253},
     {18, 40, 699},
     {-16, 20, 20},
     66,
     434,
     {2028, 2184, 140}},
};

// The master group's panel on the background starts at 1046, 1186, 1501, 1793 and 1939.
constexpr int kCrossoverLabelLeft[kClassCount] = {1050, 1191, 1507, 1800, 1947};

// These four are unscaled and pass through ScaleDpi where they are used, unlike the table values.
constexpr int kBoxHeight = 16;
constexpr int kButtonHeight = 24;
constexpr int kTopMargin = 4;
constexpr int kSwitchSide = 12;

// CRect wants edges, not a size: At(10, 20, 30, 16) has right 40 and bottom 36, both just outside
// the area.
CRect At(int x, int y, int width, int height) {
  return CRect(x, y, x + width, y + height);
}

}  // namespace

// A class outside the table takes the nearest row: -1 gives row 0 and 7 gives row 4. The reference
// is to a constant table, so it stays valid for the whole run.
const DpiPlaces& PlacesOf(int dpiClass) {
  if (dpiClass < 0) dpiClass = 0;
  if (dpiClass >= kClassCount) dpiClass = kClassCount - 1;
  return kPlaces[dpiClass];
}

const DpiPlaces& ScreenPlaces() {
  return PlacesOf(DPI_CLASS());
}

CRect EqBoxRect(EqAreaRow row, int band) {
  const EqRowPlaces& eq = ScreenPlaces().Eq;
  // The number row is the default; the tests below replace it for the other rows.
  int y = eq.NumberY;
  if (row == EqAreaRow::kFreq) y = eq.FreqY;
  if (row == EqAreaRow::kQ) y = eq.QY;
  if (row == EqAreaRow::kGain) y = eq.GainY;
  // Bands count from 0: with X0 100 and Step 40, band 3 starts at 220.
  return At(eq.X0 + band * eq.Step, y, eq.BoxWidth, ScaleDpi(kBoxHeight));
}

CRect EqSliderRect(int band, SIZE channelBitmap) {
  const EqSliderPlaces& sliders = ScreenPlaces().EqSliders;
  // The step is the bitmap's own width, so neighbouring sliders touch without a gap: at 40 pixels
  // wide, band 2 starts 80 right of X0.
  return At(sliders.X0 + band * channelBitmap.cx, sliders.Y, channelBitmap.cx, channelBitmap.cy);
}

CRect BandButtonRect(int band, SIZE bitmap) {
  const BandButtonPlaces& buttons = ScreenPlaces().BandButtons;
  // Here the step is the table's Pitch, so a bitmap of another width changes the button's size but
  // not the spacing.
  return At(buttons.X0 + band * buttons.Pitch, buttons.Y, bitmap.cx, bitmap.cy);
}

CRect MasterSliderRect(SIZE endBitmap) {
  const MasterPlaces& master = ScreenPlaces().Master;
  return At(master.SliderX, master.SliderY, endBitmap.cx, endBitmap.cy);
}

CRect MasterRect(MasterRow row) {
  const MasterPlaces& master = ScreenPlaces().Master;
  // The level box is the middle row, with the caption one Dy above and the mute button one Dy
  // below: BoxY 100 and Dy 40 give 60, 100 and 140.
  int y = master.BoxY;
  if (row == MasterRow::kCaption) y -= master.Dy;
  if (row == MasterRow::kMute) y += master.Dy;
  return At(master.BoxX, y, master.BoxWidth, ScaleDpi(kBoxHeight));
}

SIZE FunctionButtonSize() {
  return SIZE{ScreenPlaces().FunctionButtonWidth, ScaleDpi(kButtonHeight)};
}

CRect MinimizeButtonRect(SIZE sizeBitmap) {
  return At(ScreenPlaces().WindowButtons.MinimizeX, ScaleDpi(kTopMargin), sizeBitmap.cx, sizeBitmap.cy);
}

CRect CloseButtonRect(SIZE sizeBitmap) {
  return At(ScreenPlaces().WindowButtons.CloseX, ScaleDpi(kTopMargin), sizeBitmap.cx, sizeBitmap.cy);
}

CRect HiLevelMixSwitchRect() {
  const POINT at = ScreenPlaces().HiLevelMixSwitch;
  return At(at.x, at.y, ScaleDpi(kSwitchSide), ScaleDpi(kSwitchSide));
}

int CrossoverLabelLeft() {
  // This column is kept outside DpiPlaces, so it needs its own limit on the class, with the same
  // result as in PlacesOf.
  return kCrossoverLabelLeft[std::clamp(DPI_CLASS(), 0, kClassCount - 1)];
}
