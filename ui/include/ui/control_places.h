// Where the main window's fixed controls stand, which skin pictures they wear and how large
// their texts are, for each DPI class: one row per class, and the rectangles made from it in
// client pixels. The picture ids (the members set to 0 here) come from the skin's families by
// name, each in the row's class. The output columns and the routing matrix are placed by the layout by device
// model instead.
#pragma once

#include "platform/geometry.h"

struct EqRowPlaces {
  int X0;
  int BoxWidth;
  int Step;
  int NumberY;
  int FreqY;
  int QY;
  int GainY;
};

struct EqSliderPlaces {
  int ChannelBitmap = 0;
  int ThumbBitmap = 0;
  int X0;
  int Y;
  int ThumbOffset;
};

struct LevelSliderSkin {
  int EndBitmap = 0;
  int StartBitmap = 0;
  int ThumbBitmap = 0;
  int ThumbOffset;
};

struct MasterPlaces {
  int ThumbBitmap = 0;
  int EndBitmap = 0;
  int StartBitmap = 0;
  int SliderX;
  int SliderY;
  int BoxX;
  int BoxY;
  int Dy;
  int BoxWidth;
};

struct BandButtonPlaces {
  int Bitmap = 0;
  int X0;
  int Y;
  int Pitch;
};

struct WindowButtonPlaces {
  int SizeBitmap = 0;
  int MinimizeX;
  int CloseX;
};

struct ComboPlaces {
  int FontHeight;
  int FieldHeight;
  int ArrowPng = 0;
};

// The crossover group's two columns (high-pass, low-pass): caption, type combo, cut-off box and
// slope combo each.
struct CrossoverColumns {
  int HighPassX;
  int LowPassX;
  int Width;
};

struct FontHeights {
  int EqEdit;  // character height, negative as in LOGFONT
  int Label;
  int Matrix;
};

struct DpiPlaces {
  EqRowPlaces Eq;
  EqSliderPlaces EqSliders;
  LevelSliderSkin LevelSliders;
  MasterPlaces Master;
  BandButtonPlaces BandButtons;
  int FunctionButtonWidth;
  WindowButtonPlaces WindowButtons;
  POINT HiLevelMixSwitch;
  ComboPlaces Combos;
  FontHeights Fonts;
  int MixTitleHeight;
  int UsbPictureBitmap = 0;  // the not-connected picture, which sizes the connection picture
  CrossoverColumns Crossover;
};

// The row of a DPI class 0..4; classes outside are clamped.
const DpiPlaces& PlacesOf(int dpiClass);
// The row of the screen's class (ScreenDpiX).
const DpiPlaces& ScreenPlaces();

// The rows of the EQ area: the band numbers and the three boxes of each band.
enum class EqAreaRow { kNumber, kFreq, kQ, kGain };

// The rectangles below are those of the screen's class, in client pixels; heights that are
// not per-class constants are scaled with ScaleDpi.
CRect EqBoxRect(EqAreaRow row, int band);
// Band b's slider: the channel bitmaps stand side by side from the class's x0.
CRect EqSliderRect(int band, SIZE channelBitmap);
CRect BandButtonRect(int band, SIZE bitmap);
CRect MasterSliderRect(SIZE endBitmap);
// The master volume box, its mute button below it and its caption above it.
enum class MasterRow { kCaption, kBox, kMute };
CRect MasterRect(MasterRow row);
// The size of the reset, EQ mode, setup, file, input volume and delay unit buttons.
SIZE FunctionButtonSize();
// The minimise and close buttons at the top, sized as the class's size bitmap.
CRect MinimizeButtonRect(SIZE sizeBitmap);
CRect CloseButtonRect(SIZE sizeBitmap);
CRect HiLevelMixSwitchRect();
// The least room between a label's text and a control or another label's text beside it.
int LabelMargin();
// The least left of the crossover group's row labels: a few pixels inside the left frame of the
// master group's panel on the background.
int CrossoverLabelLeft();

// The height in pixels of the painted title strip of the input-mixing dialog; 66 until the main
// window sets it for the screen's class.
extern int MixTitleHeight;
