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
  int width;
  int height;
};

// What a family shows. `Family::state` says which state or variant of the look.
enum class Look {
  MainBackground,    // state: the layout (kSix, kTen, kTwelve)
  DialogBackground,  // the 8-point dialogs' stretched ground
  StartBackground,   // the start-up dialog
  MixBackground,     // the input-mixing dialog
  PushButton,        // state: kUp, kDown
  ChannelButton,     // state: kUp, kSelected
  CloseButton,       // state: kUp, kDown
  MinimiseButton,    // state: kUp, kDown
  RouteCell,         // state: kOff, kOn, kUnavailable
  BandButton,        // state: kOff (bypassed), kOn
  Mute,              // state: kOff (sounding), kOn (muted)
  Phase,
  Bridge,     // state: kOff, kOn, kDisabled
  Overlay,    // state: kOff, or kHue + output
  Link,       // state: kOff (ungrouped), or kHue + group
  Usb,        // state: kOff (not connected), kOn, kDisabled (no link chosen)
  Logo,       // the main window's logo
  StartLogo,  // the start-up dialog's logo
  EqChannel,  // an EQ slider's channel (start and end part alike)
  EqThumb,
  FaderStart,  // a vertical fader's channel before the thumb (above it)
  FaderEnd,    // ... and after it (below), lit
  FaderThumb,
  MixStart,  // a horizontal mixing slider's channel before the thumb (left)
  MixEnd,    // ... and after it (right), lit
  MixThumb,
  DropArrow,  // a combo box's drop button (PNG)
};

constexpr int kUp = 0, kDown = 1, kSelected = 1;
constexpr int kOff = 0, kOn = 1, kUnavailable = 2, kDisabled = 2;
constexpr int kSix = 0, kTen = 1, kTwelve = 2;
constexpr int kOnBand = 1;
constexpr int kHue = 16;  // kHue + n: the n-th of the twelve channel hues

struct Family {
  const char* name;  // for review files
  Look look;
  int state;
  std::array<int, 5> ids;  // DPI classes 0..4; 0 where a class has no picture of its own
  std::array<Size, 5> sizes;
};

std::span<const Family> BitmapFamilies();
std::span<const Family> PngFamilies();

// One resource id: its family and the DPI class whose version it is (the first class
// that lists it when several share it).
struct Picture {
  const Family* family;
  int dpiClass;
  Size size;
};

// The bitmap or PNG resource id; family is null when the program has no such id.
Picture FindBitmap(int id);
Picture FindPng(int id);

// The family of that review name ("mute-on", "channel-twelve-selected"...), or null.
const Family* FindFamily(std::string_view name);

// The application icon's id and size.
constexpr int kIconId = 128;
constexpr Size kIconSize{32, 32};

}  // namespace veltra::skin
