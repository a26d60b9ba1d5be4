// The table of skin pictures: every bitmap and PNG resource id the program loads, grouped
// into families (one picture in its five DPI-class versions), with the pixel size of each
// version and the look and state the painter draws. The program's resources and the tests
// read this one table.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace veltra::skin {

struct Size {
  int Width;
  int Height;
};

// What a family shows. `Family::state` says which state or variant of the look.
enum class Look {
  kMainBackground,    // state: the layout (kSix, kTen, kTwelve)
  kDialogBackground,  // the 8-point dialogs' stretched ground
  kStartBackground,   // the start-up dialog
  kMixBackground,     // the input-mixing dialog
  kPushButton,        // state: kUp, kDown
  kChannelButton,     // state: kUp, kSelected
  kCloseButton,       // state: kUp, kDown
  kMinimiseButton,    // state: kUp, kDown
  kRouteCell,         // state: kOff, kOn, kUnavailable
  kBandButton,        // state: kOff (bypassed), kOn
  kMute,              // state: kOff (sounding), kOn (muted)
  kPhase,
  kBridge,     // state: kOff, kOn, kDisabled
  kOverlay,    // state: kOff, or kHue + output
  kLink,       // state: kOff (ungrouped), or kHue + group
  kUsb,        // state: kOff (not connected), kOn, kDisabled (no link chosen)
  kLogo,       // the main window's logo
  kStartLogo,  // the start-up dialog's logo
  kEqChannel,  // an EQ slider's channel (start and end part alike)
  kEqThumb,
  kFaderStart,  // a vertical fader's channel before the thumb (above it)
  kFaderEnd,    // ... and after it (below), lit
  kFaderThumb,
  kMixStart,  // a horizontal mixing slider's channel before the thumb (left)
  kMixEnd,    // ... and after it (right), lit
  kMixThumb,
  kDropArrow,  // a combo box's drop button (PNG)
};

constexpr int kUp = 0, kDown = 1, kSelected = 1;
constexpr int kOff = 0, kOn = 1, kUnavailable = 2, kDisabled = 2;
constexpr int kSix = 0, kTen = 1, kTwelve = 2;
constexpr int kOnBand = 1;
constexpr int kHue = 16;  // kHue + n: the n-th of the twelve channel hues

struct Family {
  const char* Name;  // for review files
  veltra::skin::Look Look;
  int State;
  std::array<int, 5> Ids;  // DPI classes 0..4; 0 where a class has no picture of its own
  std::array<Size, 5> Sizes;
};

std::span<const Family> BitmapFamilies();
std::span<const Family> PngFamilies();

// One resource id: its family and the DPI class whose version it is (the first class
// that lists it when several share it).
struct Picture {
  const veltra::skin::Family* Family;
  int DpiClass;
  veltra::skin::Size Size;
};

// The bitmap or PNG resource id; family is null when the program has no such id.
Picture FindBitmap(int id);
Picture FindPng(int id);

// The family of that review name ("mute-on", "channel-twelve-selected"...), or null.
const Family* FindFamily(std::string_view name);
// The bitmap id of family `name` in DPI class dpiClass (0..4): the class's own picture, or the
// first class's where the class has none (a picture of one size serves every class); 0 when no
// bitmap family has that name.
int PictureOf(std::string_view name, int dpiClass);
// The same for a PNG family ("drop-arrow").
int PngOf(std::string_view name, int dpiClass);

// The application icon's id and size.
constexpr int kIconId = 128;
constexpr Size kIconSize{32, 32};

}  // namespace veltra::skin
