// The skin's families: ids per DPI class (0..4) with the sizes the layout uses.
#include "skin/skin_table.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace veltra::skin {
namespace {

using Sizes = std::array<Size, 5>;
using Ids = std::array<int, 5>;

// In each of these rows the position is the DPI class, so kCell[2] is the 18 by 18 cell of class
// 2. The pictures are drawn at exactly these sizes.
constexpr Sizes kCell{{{12, 12}, {15, 15}, {18, 18}, {21, 21}, {24, 24}}};
// A row of sizes for the round band buttons; the drawing code uses the same name for a colour.
constexpr Sizes kBand{{{10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18}}};
constexpr Sizes kSwitch{{{42, 16}, {50, 18}, {62, 24}, {76, 28}, {81, 32}}};
// Differs from kSwitch only in class 0, which is 44 wide instead of 42.
constexpr Sizes kPhase{{{44, 16}, {50, 18}, {62, 24}, {76, 28}, {81, 32}}};
constexpr Sizes kWindowButton{{{42, 22}, {52, 27}, {60, 30}, {70, 36}, {78, 40}}};
constexpr Sizes kBridge{{{14, 14}, {16, 16}, {20, 20}, {24, 24}, {26, 26}}};
constexpr Sizes kOverlay{{{32, 12}, {36, 14}, {44, 18}, {52, 20}, {60, 22}}};
constexpr Sizes kGroupSquare{{{14, 14}, {16, 16}, {20, 20}, {22, 22}, {25, 25}}};
constexpr Sizes kUsb{{{31, 22}, {37, 26}, {40, 30}, {46, 36}, {54, 36}}};
// The last slot repeats class 0 because the six-channel buttons have no id for class 4. IdOf then
// falls back to the class 0 picture, which has this size.
constexpr Sizes kSixChannel{{{160, 24}, {190, 28}, {220, 36}, {270, 40}, {160, 24}}};
constexpr Sizes kTenChannel{{{120, 24}, {138, 28}, {172, 36}, {143, 40}, {223, 48}}};
// The 12-channel pictures change at 110, 132 and 168 DPI: four sizes on five slots.
constexpr Sizes kTwelveChannel{{{100, 24}, {115, 28}, {143, 36}, {186, 48}, {186, 48}}};
constexpr Sizes kSixBackground{{{1264, 674}, {1444, 866}, {1805, 1059}, {2166, 1203}, {2347, 1396}}};
// As wide as Six, and as high as the sixteenth matrix row needs with the Twelve's margin below it.
constexpr Sizes kTenBackground{{{1264, 732}, {1444, 947}, {1805, 1159}, {2166, 1326}, {2347, 1523}}};
constexpr Sizes kTwelveBackground{{{1264, 702}, {1444, 900}, {1805, 1100}, {2166, 1251}, {2347, 1450}}};
// Slider strips: the EQ channel is as wide as the EQ step and reaches down to the band
// buttons; thumbs fit inside their channel.
constexpr Sizes kEqChannel{{{32, 90}, {36, 112}, {46, 138}, {55, 152}, {59, 185}}};
constexpr Sizes kEqThumb{{{26, 12}, {32, 14}, {38, 18}, {45, 20}, {45, 24}}};
constexpr Sizes kLevelStrip{{{40, 96}, {51, 124}, {61, 150}, {70, 171}, {83, 200}}};
constexpr Sizes kLevelThumb{{{36, 14}, {47, 16}, {57, 20}, {66, 22}, {75, 26}}};
// The master fader reaches from the top of its group to the bottom of its mute button, left
// of the high-level mix switch.
constexpr Sizes kMasterStrip{{{36, 96}, {46, 118}, {52, 140}, {62, 162}, {74, 194}}};
// Two pixels narrower than the master strip in every class.
constexpr Sizes kMasterThumb{{{34, 14}, {44, 16}, {50, 20}, {60, 22}, {72, 26}}};
constexpr Sizes kMixStrip{{{60, 20}, {76, 24}, {86, 28}, {100, 32}, {114, 36}}};
// Each thumb is twice as high as it is wide and 4 pixels lower than the mix strip of its class.
constexpr Sizes kMixThumb{{{8, 16}, {10, 20}, {12, 24}, {14, 28}, {16, 32}}};
constexpr Sizes kLogoPicture{{{130, 30}, {188, 38}, {225, 47}, {260, 53}, {256, 62}}};
constexpr Sizes kStartLogo{{{246, 80}, {296, 96}, {359, 124}, {416, 140}, {460, 160}}};
// Only the height grows with the DPI class; the width stays at 22.
constexpr Sizes kArrow{{{22, 16}, {22, 21}, {22, 28}, {22, 33}, {22, 38}}};

// For pictures that have one size at every DPI.
constexpr Sizes Same(Size s) {
  return {s, s, s, s, s};
}
// Gives an id to class 0 only. The zeros mean that there is no picture for the class: MakeIndex
// skips them and IdOf answers with the class 0 id instead.
constexpr Ids One(int id) {
  return {id, 0, 0, 0, 0};
}

// One row for each output and one column for each DPI class. The row number becomes the state kHue
// + row, which selects the curve's colour. The ids follow no pattern across a row, so they can't
// be computed.
constexpr Ids kOverlayOn[12] = {
    {248, 323, 707, 626, 325}, {250, 326, 716, 627, 328}, {251, 329, 717, 628, 331},
    {252, 332, 718, 629, 334}, {253, 335, 719, 630, 337}, {254, 338, 720, 631, 340},
    {255, 341, 721, 632, 343}, {256, 344, 722, 633, 346}, {440, 441, 723, 634, 443},
    {444, 445, 724, 635, 447}, {448, 449, 711, 636, 451}, {452, 453, 714, 637, 455}};
// Laid out like kOverlayOn, with one row for each link group.
constexpr Ids kLinkGroup[12] = {
    {240, 461, 476, 647, 519}, {241, 462, 477, 648, 520}, {242, 463, 478, 649, 521},
    {243, 464, 479, 650, 522}, {244, 465, 480, 651, 523}, {245, 466, 481, 652, 524},
    {246, 467, 482, 653, 525}, {247, 468, 483, 654, 526}, {436, 469, 484, 655, 527},
    {437, 470, 485, 656, 528}, {438, 471, 486, 657, 529}, {439, 472, 487, 658, 530}};
// The order must match the rows of kOverlayOn, because names and ids are paired by position alone.
const char* const kOverlayNames[12] = {"overlay-ch1", "overlay-ch2",  "overlay-ch3",  "overlay-ch4",
                                       "overlay-ch5", "overlay-ch6",  "overlay-ch7",  "overlay-ch8",
                                       "overlay-ch9", "overlay-ch10", "overlay-ch11", "overlay-ch12"};
const char* const kLinkNames[12] = {"link-group1", "link-group2",  "link-group3",  "link-group4",
                                    "link-group5", "link-group6",  "link-group7",  "link-group8",
                                    "link-group9", "link-group10", "link-group11", "link-group12"};

// Each entry gives the name, the look, the state, the ids and the sizes. What the state means
// depends on the look: up or down for a push button, the model for a main background, the ground
// for a fader. An id should appear only once, since the index keeps just the first family that has
// it.
std::vector<Family> MakeBitmapFamilies() {
  std::vector<Family> f = {
      // Backgrounds of the main window.
      {"background-six", Look::kMainBackground, kSix, {680, 747, 748, 751, 749}, kSixBackground},
      {"background-ten", Look::kMainBackground, kTen, {555, 565, 566, 600, 752}, kTenBackground},
      {"background-twelve", Look::kMainBackground, kTwelve, {151, 457, 426, 601, 750}, kTwelveBackground},
      {"background-dialog", Look::kDialogBackground, 0, One(299), Same({420, 244})},
      {"background-mixing", Look::kMixBackground, 0, One(310), Same({1236, 520})},
      {"background-start", Look::kStartBackground, 0, One(558), Same({450, 234})},
      // Sliders.
      {"eq-channel", Look::kEqChannel, 0, {168, 207, 208, 602, 209}, kEqChannel},
      {"eq-thumb", Look::kEqThumb, 0, {282, 352, 353, 603, 354}, kEqThumb},
      {"level-start", Look::kFaderStart, kOnBand, {196, 210, 211, 673, 212}, kLevelStrip},
      {"level-end", Look::kFaderEnd, kOnBand, {197, 216, 217, 674, 218}, kLevelStrip},
      {"level-thumb", Look::kFaderThumb, 0, {169, 204, 205, 675, 206}, kLevelThumb},
      {"master-start", Look::kFaderStart, 0, {171, 213, 214, 639, 215}, kMasterStrip},
      {"master-end", Look::kFaderEnd, 0, {198, 219, 220, 640, 221}, kMasterStrip},
      {"master-thumb", Look::kFaderThumb, 0, {273, 355, 356, 735, 357}, kMasterThumb},
      {"mix-start", Look::kMixStart, 0, {311, 384, 385, 676, 386}, kMixStrip},
      {"mix-end", Look::kMixEnd, 0, {313, 381, 382, 678, 383}, kMixStrip},
      {"mix-thumb", Look::kMixThumb, 0, {312, 378, 379, 677, 380}, kMixThumb},
      // Buttons by state.
      {"band-bypassed", Look::kBandButton, kOff, {161, 320, 321, 605, 322}, kBand},
      {"band-active", Look::kBandButton, kOn, {177, 317, 318, 604, 319}, kBand},
      {"cell-on", Look::kRouteCell, kOn, {238, 366, 367, 664, 368}, kCell},
      {"cell-off", Look::kRouteCell, kOff, {239, 372, 373, 666, 374}, kCell},
      {"cell-unavailable", Look::kRouteCell, kUnavailable, {314, 417, 418, 606, 419}, kCell},
      {"mute-on", Look::kMute, kOn, {165, 364, 501, 668, 531}, kSwitch},
      {"mute-off", Look::kMute, kOff, {167, 365, 502, 669, 532}, kSwitch},
      {"phase", Look::kPhase, 0, {229, 511, 512, 671, 534}, kPhase},
      {"minimise-down", Look::kMinimiseButton, kDown, {276, 399, 400, 613, 401}, kWindowButton},
      {"minimise-up", Look::kMinimiseButton, kUp, {277, 402, 403, 614, 404}, kWindowButton},
      {"close-down", Look::kCloseButton, kDown, {274, 387, 388, 609, 389}, kWindowButton},
      {"close-up", Look::kCloseButton, kUp, {275, 390, 391, 610, 392}, kWindowButton},
      {"push-down", Look::kPushButton, kDown, One(199), Same({88, 24})},
      {"push-up", Look::kPushButton, kUp, One(200), Same({88, 24})},
      {"bridge-disabled", Look::kBridge, kDisabled, {551, 552, 553, 644, 554}, kBridge},
      {"bridge-on", Look::kBridge, kOn, {266, 458, 473, 643, 516}, kBridge},
      {"bridge-off", Look::kBridge, kOff, {267, 459, 474, 645, 517}, kBridge},
      {"channel-six", Look::kChannelButton, kUp, {682, 695, 704, 733, 0}, kSixChannel},
      {"channel-six-selected", Look::kChannelButton, kSelected, {681, 694, 703, 732, 0}, kSixChannel},
      {"channel-ten", Look::kChannelButton, kUp, {561, 569, 572, 663, 575}, kTenChannel},
      {"channel-ten-selected", Look::kChannelButton, kSelected, {559, 567, 570, 662, 573}, kTenChannel},
      {"channel-twelve", Look::kChannelButton, kUp, {263, 507, 508, 515, 0}, kTwelveChannel},
      {"channel-twelve-selected", Look::kChannelButton, kSelected, {261, 503, 504, 513, 0}, kTwelveChannel},
      {"overlay-off", Look::kOverlay, kOff, {249, 347, 727, 638, 349}, kOverlay},
      {"link-none", Look::kLink, kOff, {268, 460, 475, 646, 518}, kSwitch},
      // Connection, logos and the start-up dialog.
      {"usb-connected", Look::kUsb, kOn, {192, 429, 430, 660, 431}, kUsb},
      {"usb-disconnected", Look::kUsb, kOff, {193, 432, 433, 661, 434}, kUsb},
      {"usb-idle", Look::kUsb, kDisabled, One(191), Same({31, 22})},
      {"logo", Look::kLogo, 0, {685, 696, 728, 734, 745}, kLogoPicture},
      {"start-cancel-down", Look::kCloseButton, kDown, {300, 393, 394, 598, 395}, kWindowButton},
      {"start-cancel-up", Look::kCloseButton, kUp, {301, 396, 397, 599, 398}, kWindowButton},
      {"start-enter-down", Look::kPushButton, kDown, {683, 686, 687, 688, 689}, kPhase},
      {"start-logo", Look::kStartLogo, 0, {684, 690, 691, 692, 693}, kStartLogo},
  };
  // The lit overlays differ only in name, state and ids, so they are added from the tables: row 0
  // becomes overlay-ch1 with state kHue.
  for (int i = 0; i < 12; ++i)
    f.push_back(Family{kOverlayNames[i], Look::kOverlay, kHue + i, kOverlayOn[i], kOverlay});
  // The first six groups have the wide shape of the switches and the last six are squares. In
  // class 0 that is 42 by 16 for link-group6 and 14 by 14 for link-group7.
  for (int g = 0; g < 12; ++g)
    f.push_back(Family{kLinkNames[g], Look::kLink, kHue + g, kLinkGroup[g], g < 6 ? kSwitch : kGroupSquare});
  return f;
}

// Built on the first call and never changed afterwards. That matters because the index and the
// callers keep pointers to the families, which would dangle if the vector grew.
const std::vector<Family>& Bitmaps() {
  static const std::vector<Family> families = MakeBitmapFamilies();
  return families;
}

// PNG pictures have their own list, so an id or name from here is not found among the bitmaps.
const std::vector<Family>& Pngs() {
  static const std::vector<Family> families = {
      {"drop-arrow", Look::kDropArrow, 0, {202, 316, 697, 698, 699}, kArrow}};
  return families;
}

using Index = std::map<int, Picture>;

// Maps every id that isn't 0 to its family, DPI class and size: 323 leads to overlay-ch1, class 1,
// 36 by 14. The entries point into the vector passed in, which must outlive the index.
Index MakeIndex(const std::vector<Family>& families) {
  Index index;
  for (const Family& f : families)
    for (int c = 0; c < 5; ++c)
      if (f.Ids[c] != 0) index.emplace(f.Ids[c], Picture{&f, c, f.Sizes[c]});
  return index;
}

// An unknown id gives a picture with a null Family, which callers must test before they use the
// rest.
Picture Find(const Index& index, int id) {
  auto it = index.find(id);
  return it == index.end() ? Picture{nullptr, 0, {0, 0}} : it->second;
}

// Compares whole names, case included, and returns null when none matches.
const Family* FindIn(const std::vector<Family>& families, std::string_view name) {
  for (const Family& f : families)
    if (name == f.Name) return &f;
  return nullptr;
}

// Returns the id for a DPI class, or the class 0 id where the class has none: channel-six in class
// 4 gives 682. An unknown family gives 0, which is never a picture's id. The class must be 0 to 4,
// as it is not checked.
int IdOf(const Family* family, int dpiClass) {
  if (family == nullptr) return 0;
  const int id = family->Ids[static_cast<std::size_t>(dpiClass)];
  return id != 0 ? id : family->Ids[0];
}

}  // namespace

// The span looks into the static list and stays valid while the program runs.
std::span<const Family> BitmapFamilies() {
  return Bitmaps();
}
std::span<const Family> PngFamilies() {
  return Pngs();
}

Picture FindBitmap(int id) {
  // The index is built on the first lookup, and calling Bitmaps here makes sure that the families
  // exist before it. Later lookups only search the map.
  static const Index index = MakeIndex(Bitmaps());
  return Find(index, id);
}

// Searches the bitmap families only, so drop-arrow gives null here.
const Family* FindFamily(std::string_view name) {
  return FindIn(Bitmaps(), name);
}

// Finds the id by name on every call, passing over the index: push-up gives 200 in every class
// because it has a single picture.
int PictureOf(std::string_view name, int dpiClass) {
  return IdOf(FindIn(Bitmaps(), name), dpiClass);
}

// Same fallback as PictureOf, but for the PNG list: drop-arrow in class 2 gives 697.
int PngOf(std::string_view name, int dpiClass) {
  return IdOf(FindIn(Pngs(), name), dpiClass);
}

// Keeps an index apart from FindBitmap's, so each function answers only for its own kind of
// resource.
Picture FindPng(int id) {
  static const Index index = MakeIndex(Pngs());
  return Find(index, id);
}

}  // namespace veltra::skin
