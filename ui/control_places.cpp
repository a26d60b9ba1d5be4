/*
 * Gives the rectangles of the window's controls that do not belong to an output column. Each DPI
 * class has a row of fixed places in kPlaces; PlacesOf completes the rows with the ids of the
 * skin's pictures once and hands out references to them. The rectangle functions go through
 * ScreenPlaces, which picks the row of the screen's class. Sizes that the rows do not hold come
 * from the caller's bitmap or from ScaleDpi, so ReadScreenDpi has to run before a rectangle is
 * asked for.
 */
#include "ui/control_places.h"

#include "skin/skin_table.h"
#include "ui/dpi.h"

#include <algorithm>
#include <array>

// Starts at the value of the class 4 row; the values of the other classes stand in kPlaces.
int MixTitleHeight = 66;

namespace {

// Sizes the tables and bounds the clamps below. It has to match the classes DPI_CLASS returns, 0
// to 4.
constexpr int kClassCount = 5;

// Classes 0..4, without the pictures: WithPictures gives each row those of its class. The
// crossover columns are the template's from class 1 on; at class 0 they are wider than its 75
// pixels, so that "Butterworth" keeps a readable font beside the drop button. The master fader
// stands far enough left of the source combo that the combo's caption, "音源:" its longer text,
// keeps a label's margin to both.
constexpr DpiPlaces kPlaces[kClassCount] = {
    {.Eq = {42, 30, 32, 258, 274, 293, 312},
     .EqSliders = {.X0 = 40, .Y = 329, .ThumbOffset = 3},
     .LevelSliders = {.ThumbOffset = 2},
     .Master = {.SliderX = 1107, .SliderY = 37, .BoxX = 1057, .BoxY = 79, .Dy = 38, .BoxWidth = 44},
     .BandButtons = {.X0 = 51, .Y = 422, .Pitch = 32},
     .FunctionButtonWidth = 88,
     .WindowButtons = {.MinimizeX = 1158, .CloseX = 1200},
     .HiLevelMixSwitch = {1148, 122},
     .Combos = {.FontHeight = 12, .FieldHeight = 18},
     .Fonts = {-10, 12, 11},
     .MixTitleHeight = 32,
     .Crossover = {1084, 1170, 82}},
    {.Eq = {56, 34, 36, 332, 355, 378, 402},
     .EqSliders = {.X0 = 53, .Y = 424, .ThumbOffset = 2},
     .LevelSliders = {.ThumbOffset = 2},
     .Master = {.SliderX = 1261, .SliderY = 52, .BoxX = 1206, .BoxY = 102, .Dy = 48, .BoxWidth = 51},
     .BandButtons = {.X0 = 65, .Y = 539, .Pitch = 36},
     .FunctionButtonWidth = 101,
     .WindowButtons = {.MinimizeX = 1326, .CloseX = 1378},
     .HiLevelMixSwitch = {1316, 157},
     .Combos = {.FontHeight = 14, .FieldHeight = 23},
     .Fonts = {-11, 14, 12},
     .MixTitleHeight = 41,
     .Crossover = {1248, 1344, 86}},
    {.Eq = {57, 44, 46, 406, 434, 464, 490},
     .EqSliders = {.X0 = 54, .Y = 518, .ThumbOffset = 4},
     .LevelSliders = {.ThumbOffset = 2},
     .Master = {.SliderX = 1584, .SliderY = 62, .BoxX = 1515, .BoxY = 122, .Dy = 56, .BoxWidth = 62},
     .BandButtons = {.X0 = 70, .Y = 660, .Pitch = 46},
     .FunctionButtonWidth = 126,
     .WindowButtons = {.MinimizeX = 1660, .CloseX = 1720},
     .HiLevelMixSwitch = {1642, 192},
     .Combos = {.FontHeight = 16, .FieldHeight = 30},
     .Fonts = {-12, 16, 14},
     .MixTitleHeight = 50,
     .Crossover = {1560, 1680, 108}},
    {.Eq = {68, 53, 55, 463, 491, 524, 557},
     .EqSliders = {.X0 = 65, .Y = 594, .ThumbOffset = 5},
     .LevelSliders = {.ThumbOffset = 2},
     .Master = {.SliderX = 1906, .SliderY = 72, .BoxX = 1823, .BoxY = 142, .Dy = 64, .BoxWidth = 76},
     .BandButtons = {.X0 = 84, .Y = 750, .Pitch = 55},
     .FunctionButtonWidth = 151,
     .WindowButtons = {.MinimizeX = 1990, .CloseX = 2060},
     .HiLevelMixSwitch = {1972, 216},
     .Combos = {.FontHeight = 18, .FieldHeight = 35},
     .Fonts = {-14, 18, 18},
     .MixTitleHeight = 56,
     .Crossover = {1872, 2016, 129}},
    {.Eq = {86, 57, 59, 536, 571, 609, 647},
     .EqSliders = {.X0 = 84, .Y = 681, .ThumbOffset = 7},
     .LevelSliders = {.ThumbOffset = 4},
     .Master = {.SliderX = 2055, .SliderY = 78, .BoxX = 1965, .BoxY = 165, .Dy = 75, .BoxWidth = 81},
     .BandButtons = {.X0 = 104, .Y = 870, .Pitch = 59},
     .FunctionButtonWidth = 163,
     .WindowButtons = {.MinimizeX = 2150, .CloseX = 2228},
     .HiLevelMixSwitch = {2140, 253},
     .Combos = {.FontHeight = 18, .FieldHeight = 40},
     .Fonts = {-16, 20, 20},
     .MixTitleHeight = 66,
     .Crossover = {2028, 2184, 140}},
};

// The master group's panel on the background starts at 1046, 1186, 1501, 1793 and 1939.
constexpr int kCrossoverLabelLeft[kClassCount] = {1050, 1191, 1507, 1800, 1947};

// The row of class c with the pictures of the skin's families in that class.
DpiPlaces WithPictures(DpiPlaces places, int c) {
  using veltra::skin::PictureOf;
  // Works on a copy, since the rows of kPlaces are constants. Families are looked up by name, so a
  // family renamed in the skin table has to be renamed here as well.
  places.EqSliders.ChannelBitmap = PictureOf("eq-channel", c);
  places.EqSliders.ThumbBitmap = PictureOf("eq-thumb", c);
  places.LevelSliders.EndBitmap = PictureOf("level-end", c);
  places.LevelSliders.StartBitmap = PictureOf("level-start", c);
  places.LevelSliders.ThumbBitmap = PictureOf("level-thumb", c);
  places.Master.ThumbBitmap = PictureOf("master-thumb", c);
  places.Master.EndBitmap = PictureOf("master-end", c);
  places.Master.StartBitmap = PictureOf("master-start", c);
  places.BandButtons.Bitmap = PictureOf("band-bypassed", c);
  places.WindowButtons.SizeBitmap = PictureOf("minimise-down", c);
  // The arrow is a PNG and the others are bitmaps; the skin lists the two kinds in separate
  // families, hence the different lookup.
  places.Combos.ArrowPng = veltra::skin::PngOf("drop-arrow", c);
  places.UsbPictureBitmap = PictureOf("usb-disconnected", c);
  return places;
}

// Sizes at 96 DPI, to be passed through ScaleDpi: a box 16 high becomes 24 at 144 DPI.
constexpr int kBoxHeight = 16;
constexpr int kButtonHeight = 24;
constexpr int kTopMargin = 4;
constexpr int kSwitchSide = 12;
// Room beside a label's text, at 96 DPI, and never less than the least: at 4 pixels two texts
// side by side read as one.
constexpr int kLabelMargin = 4;
// In real pixels, not scaled: it is the floor that LabelMargin applies after scaling.
constexpr int kLeastLabelMargin = 5;

// Turns a place and a size into the far corner that CRect takes.
CRect At(int x, int y, int width, int height) {
  return CRect(x, y, x + width, y + height);
}

}  // namespace

// Classes outside 0 to 4 get the nearest row. All five rows are built on the first call, so the
// skin's families must be usable by then; the static array keeps the returned references valid
// afterwards.
const DpiPlaces& PlacesOf(int dpiClass) {
  if (dpiClass < 0) dpiClass = 0;
  if (dpiClass >= kClassCount) dpiClass = kClassCount - 1;
  static const std::array<DpiPlaces, kClassCount> places = [] {
    std::array<DpiPlaces, kClassCount> rows;
    for (int c = 0; c < kClassCount; ++c) rows[static_cast<std::size_t>(c)] = WithPictures(kPlaces[c], c);
    return rows;
  }();
  return places[static_cast<std::size_t>(dpiClass)];
}

// Asks for the class on every call, so a rectangle requested after the DPI changed uses the new
// row. Rectangles kept from before do not follow.
const DpiPlaces& ScreenPlaces() {
  return PlacesOf(DPI_CLASS());
}

// Starts from the number row and lets the other rows replace y, so a row value not tested here
// lands on the number row.
CRect EqBoxRect(EqAreaRow row, int band) {
  const EqRowPlaces& eq = ScreenPlaces().Eq;
  int y = eq.NumberY;
  if (row == EqAreaRow::kFreq) y = eq.FreqY;
  if (row == EqAreaRow::kQ) y = eq.QY;
  if (row == EqAreaRow::kGain) y = eq.GainY;
  return At(eq.X0 + band * eq.Step, y, eq.BoxWidth, ScaleDpi(kBoxHeight));
}

// The bitmap's width is also the pitch, so neighbouring channels touch without a gap. At class 0,
// with a channel 32 wide, band 3 starts at 40 + 3 x 32 = 136.
CRect EqSliderRect(int band, SIZE channelBitmap) {
  const EqSliderPlaces& sliders = ScreenPlaces().EqSliders;
  return At(sliders.X0 + band * channelBitmap.cx, sliders.Y, channelBitmap.cx, channelBitmap.cy);
}

// Unlike the sliders, the buttons have a pitch of their own, whatever the bitmap's width: at class
// 0 band 30 starts at 51 + 30 x 32 = 1011.
CRect BandButtonRect(int band, SIZE bitmap) {
  const BandButtonPlaces& buttons = ScreenPlaces().BandButtons;
  return At(buttons.X0 + band * buttons.Pitch, buttons.Y, bitmap.cx, bitmap.cy);
}

CRect MasterSliderRect(SIZE endBitmap) {
  const MasterPlaces& master = ScreenPlaces().Master;
  return At(master.SliderX, master.SliderY, endBitmap.cx, endBitmap.cy);
}

// The level box is the middle row, with the caption one Dy above and the mute button one Dy below:
// at class 0 the rows start at 41, 79 and 117.
CRect MasterRect(MasterRow row) {
  const MasterPlaces& master = ScreenPlaces().Master;
  int y = master.BoxY;
  if (row == MasterRow::kCaption) y -= master.Dy;
  if (row == MasterRow::kMute) y += master.Dy;
  return At(master.BoxX, y, master.BoxWidth, ScaleDpi(kBoxHeight));
}

// The width is fixed per class while the height follows the exact DPI: 88 x 24 at 96 DPI, 101 x 30
// at 120.
SIZE FunctionButtonSize() {
  return SIZE{ScreenPlaces().FunctionButtonWidth, ScaleDpi(kButtonHeight)};
}

// The bitmap must be no wider than the distance to CloseX, 42 pixels at class 0, or the two
// buttons overlap.
CRect MinimizeButtonRect(SIZE sizeBitmap) {
  return At(ScreenPlaces().WindowButtons.MinimizeX, ScaleDpi(kTopMargin), sizeBitmap.cx, sizeBitmap.cy);
}

CRect CloseButtonRect(SIZE sizeBitmap) {
  return At(ScreenPlaces().WindowButtons.CloseX, ScaleDpi(kTopMargin), sizeBitmap.cx, sizeBitmap.cy);
}

// The place is fixed per class and only the side is scaled: at 96 DPI the switch spans 1148 to
// 1160 across and 122 to 134 down.
CRect HiLevelMixSwitchRect() {
  const POINT at = ScreenPlaces().HiLevelMixSwitch;
  return At(at.x, at.y, ScaleDpi(kSwitchSide), ScaleDpi(kSwitchSide));
}

// At 96 DPI the scaled margin is 4, so the least of 5 applies; at 144 DPI it is 6 and wins.
int LabelMargin() {
  return std::max(kLeastLabelMargin, ScaleDpi(kLabelMargin));
}

// Reads its table directly and not through PlacesOf, so it needs a clamp of its own.
int CrossoverLabelLeft() {
  return kCrossoverLabelLeft[std::clamp(DPI_CLASS(), 0, kClassCount - 1)];
}
