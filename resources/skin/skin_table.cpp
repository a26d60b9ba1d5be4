// The table of skin pictures: ids per DPI class (0..4) with the sizes the program's
// layout uses, and a colour per role and state.
#include "skin_table.h"

#include <array>
#include <map>

namespace veltra::skin {
namespace {

struct Size {
  int w, h;
};
// One picture in five DPI-class versions; id 0 where a class has none of its own.
struct Family {
  std::array<int, 5> ids;
  std::array<Size, 5> sizes;
  std::uint32_t fill;
};

constexpr std::uint32_t kGround = 0x2D2D30;
constexpr std::uint32_t kFace = 0x4A4A52;
constexpr std::uint32_t kPressed = 0x34343A;
constexpr std::uint32_t kOn = 0x2E965A;
constexpr std::uint32_t kOff = 0x46464E;
constexpr std::uint32_t kMuted = 0xAA3232;
constexpr std::uint32_t kSelected = 0x3C6EAA;
constexpr std::uint32_t kUnavailable = 0x5A503C;
constexpr std::uint32_t kDisabled = 0x373737;
constexpr std::uint32_t kTrack = 0x1E1E22;
constexpr std::uint32_t kThumb = 0xC8C8D2;
constexpr std::uint32_t kLogo = 0x3C5A8C;
constexpr std::uint32_t kAlert = 0xA03C3C;

// One hue per output channel and link group.
constexpr std::array<std::uint32_t, 12> kHues = {0xE04040, 0x40A0E0, 0xE0A040, 0x60C060, 0xC060C0, 0x40C0C0,
                                                 0xD0D040, 0x308030, 0x2B2EAA, 0x4473C8, 0x089956, 0xC1CC0F};

constexpr std::array<Size, 5> kCell{{{12, 12}, {15, 15}, {18, 18}, {21, 21}, {24, 24}}};
constexpr std::array<Size, 5> kBand{{{10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18}}};
constexpr std::array<Size, 5> kSwitch{{{42, 16}, {50, 18}, {62, 24}, {76, 28}, {81, 32}}};
constexpr std::array<Size, 5> kPhase{{{44, 16}, {50, 18}, {62, 24}, {76, 28}, {81, 32}}};
constexpr std::array<Size, 5> kWindowButton{{{42, 22}, {52, 27}, {60, 30}, {70, 36}, {78, 40}}};
constexpr std::array<Size, 5> kBridge{{{14, 14}, {16, 16}, {20, 20}, {24, 24}, {26, 26}}};
constexpr std::array<Size, 5> kOverlay{{{32, 12}, {36, 14}, {44, 18}, {52, 20}, {60, 22}}};
constexpr std::array<Size, 5> kGroupSquare{{{14, 14}, {16, 16}, {20, 20}, {22, 22}, {25, 25}}};
constexpr std::array<Size, 5> kUsb{{{31, 22}, {37, 26}, {40, 30}, {46, 36}, {54, 36}}};
constexpr std::array<Size, 5> kSixChannel{{{160, 24}, {190, 28}, {220, 36}, {270, 40}, {160, 24}}};
constexpr std::array<Size, 5> kTenChannel{{{120, 24}, {138, 28}, {172, 36}, {143, 40}, {223, 48}}};
// The 12-channel pictures change at 110, 132 and 168 DPI: four sizes on five slots.
constexpr std::array<Size, 5> kTwelveChannel{{{100, 24}, {115, 28}, {143, 36}, {186, 48}, {186, 48}}};
constexpr std::array<Size, 5> kSixTenBackground{
    {{1264, 674}, {1444, 866}, {1805, 1059}, {2166, 1203}, {2347, 1396}}};
constexpr std::array<Size, 5> kTwelveBackground{
    {{1264, 702}, {1444, 900}, {1805, 1100}, {2166, 1251}, {2347, 1450}}};
// Slider strips: the EQ channel is as wide as the EQ step and reaches down to the band
// buttons; thumbs fit inside their channel.
constexpr std::array<Size, 5> kEqChannel{{{32, 90}, {36, 112}, {46, 138}, {55, 152}, {59, 185}}};
constexpr std::array<Size, 5> kEqThumb{{{26, 12}, {32, 14}, {38, 18}, {45, 20}, {45, 24}}};
constexpr std::array<Size, 5> kLevelStrip{{{40, 96}, {51, 124}, {61, 150}, {70, 171}, {83, 200}}};
constexpr std::array<Size, 5> kLevelThumb{{{36, 14}, {47, 16}, {57, 20}, {66, 22}, {75, 26}}};
constexpr std::array<Size, 5> kMasterStrip{{{40, 120}, {50, 150}, {60, 180}, {70, 210}, {80, 240}}};
constexpr std::array<Size, 5> kMasterThumb{{{38, 14}, {48, 16}, {58, 20}, {68, 22}, {78, 26}}};
constexpr std::array<Size, 5> kLogoPicture{{{130, 30}, {188, 38}, {225, 47}, {260, 53}, {256, 62}}};
constexpr std::array<Size, 5> kStartLogo{{{246, 80}, {296, 96}, {359, 124}, {416, 140}, {460, 160}}};
constexpr std::array<Size, 5> kArrow{{{22, 16}, {22, 21}, {22, 28}, {22, 33}, {22, 38}}};

template <typename T>
constexpr std::array<T, 5> Same(T v) {
  return {v, v, v, v, v};
}
constexpr std::array<int, 5> One(int id) {
  return {id, 0, 0, 0, 0};
}

const Family kFamilies[] = {
    // Backgrounds of the main window (six, ten and twelve outputs); no ten picture of its
    // own in class 4, where the layout takes the six picture's size.
    {{680, 747, 748, 751, 749}, kSixTenBackground, kGround},
    {{555, 565, 566, 600, 0}, kSixTenBackground, kGround},
    {{151, 457, 426, 601, 750}, kTwelveBackground, kGround},
    // Sliders.
    {{168, 207, 208, 602, 209}, kEqChannel, kTrack},
    {{282, 352, 353, 603, 354}, kEqThumb, kThumb},
    {{197, 216, 217, 674, 218}, kLevelStrip, kTrack},
    {{196, 210, 211, 673, 212}, kLevelStrip, 0x28282E},
    {{169, 204, 205, 675, 206}, kLevelThumb, kThumb},
    {{273, 355, 356, 735, 357}, kMasterThumb, kThumb},
    {{198, 219, 220, 640, 221}, kMasterStrip, kTrack},
    {{171, 213, 214, 639, 215}, kMasterStrip, 0x28282E},
    // Buttons by state.
    {{161, 320, 321, 605, 322}, kBand, kOff},
    {{177, 317, 318, 604, 319}, kBand, kOn},
    {{238, 366, 367, 664, 368}, kCell, kOn},
    {{239, 372, 373, 666, 374}, kCell, kOff},
    {{314, 417, 418, 606, 419}, kCell, kUnavailable},
    {{165, 364, 501, 668, 531}, kSwitch, kMuted},
    {{167, 365, 502, 669, 532}, kSwitch, kOff},
    {{229, 511, 512, 671, 534}, kPhase, kFace},
    {{276, 399, 400, 613, 401}, kWindowButton, kPressed},
    {{277, 402, 403, 614, 404}, kWindowButton, kFace},
    {{274, 387, 388, 609, 389}, kWindowButton, kAlert},
    {{275, 390, 391, 610, 392}, kWindowButton, kFace},
    {One(199), Same(Size{88, 24}), kPressed},
    {One(200), Same(Size{88, 24}), kFace},
    {{551, 552, 553, 644, 554}, kBridge, kDisabled},
    {{266, 458, 473, 643, 516}, kBridge, kOn},
    {{267, 459, 474, 645, 517}, kBridge, kOff},
    {{682, 695, 704, 733, 0}, kSixChannel, kFace},
    {{681, 694, 703, 732, 0}, kSixChannel, kSelected},
    {{561, 569, 572, 663, 575}, kTenChannel, kFace},
    {{559, 567, 570, 662, 573}, kTenChannel, kSelected},
    {{263, 507, 508, 515, 0}, kTwelveChannel, kFace},
    {{261, 503, 504, 513, 0}, kTwelveChannel, kSelected},
    {{249, 347, 727, 638, 349}, kOverlay, kOff},
    {{268, 460, 475, 646, 518}, kSwitch, kOff},
    // Connection, logos and the start-up dialog.
    {{192, 429, 430, 660, 431}, kUsb, kOn},
    {{193, 432, 433, 661, 434}, kUsb, kAlert},
    {One(191), Same(Size{31, 22}), kOff},
    {{685, 696, 728, 734, 745}, kLogoPicture, kLogo},
    {One(558), Same(Size{450, 234}), kGround},
    {{300, 393, 394, 598, 395}, kWindowButton, kPressed},
    {{301, 396, 397, 599, 398}, kWindowButton, kFace},
    {{683, 686, 687, 688, 689}, kPhase, kPressed},
    {{684, 690, 691, 692, 693}, kStartLogo, kLogo},
    // Secondary dialogs: the stretched background and the mixing dialog's picture.
    {One(299), Same(Size{420, 244}), kGround},
    {One(310), Same(Size{1236, 520}), kGround},
};

// Overlay "on" pictures, one per output, and link-group pictures, one per group.
constexpr std::array<std::array<int, 5>, 12> kOverlayOn = {{{248, 323, 707, 626, 325},
                                                            {250, 326, 716, 627, 328},
                                                            {251, 329, 717, 628, 331},
                                                            {252, 332, 718, 629, 334},
                                                            {253, 335, 719, 630, 337},
                                                            {254, 338, 720, 631, 340},
                                                            {255, 341, 721, 632, 343},
                                                            {256, 344, 722, 633, 346},
                                                            {440, 441, 723, 634, 443},
                                                            {444, 445, 724, 635, 447},
                                                            {448, 449, 711, 636, 451},
                                                            {452, 453, 714, 637, 455}}};

std::array<int, 5> LinkGroupIds(int group) {
  if (group < 8) return {240 + group, 461 + group, 476 + group, 647 + group, 519 + group};
  return {436 + group - 8, 469 + group - 8, 484 + group - 8, 655 + group - 8, 527 + group - 8};
}

void Add(std::map<int, PictureSpec>& table, const std::array<int, 5>& ids, const std::array<Size, 5>& sizes,
         std::uint32_t fill) {
  for (int c = 0; c < 5; ++c) {
    // An id shared by two classes keeps the size of the first.
    if (ids[c] != 0) table.emplace(ids[c], PictureSpec{sizes[c].w, sizes[c].h, fill});
  }
}

const std::map<int, PictureSpec>& Bitmaps() {
  static const std::map<int, PictureSpec> table = [] {
    std::map<int, PictureSpec> t;
    for (const Family& f : kFamilies) Add(t, f.ids, f.sizes, f.fill);
    for (int i = 0; i < 12; ++i) Add(t, kOverlayOn[i], kOverlay, kHues[i]);
    for (int g = 0; g < 12; ++g) Add(t, LinkGroupIds(g), g < 6 ? kSwitch : kGroupSquare, kHues[g]);
    return t;
  }();
  return table;
}

const std::map<int, PictureSpec>& Pngs() {
  static const std::map<int, PictureSpec> table = [] {
    std::map<int, PictureSpec> t;
    Add(t, {202, 316, 697, 698, 699}, kArrow, 0xDCDCDC);
    return t;
  }();
  return table;
}

const PictureSpec* Find(const std::map<int, PictureSpec>& table, int id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

const PictureSpec* FindBitmapSpec(int id) {
  return Find(Bitmaps(), id);
}
const PictureSpec* FindPngSpec(int id) {
  return Find(Pngs(), id);
}

const PictureSpec* FindIconSpec(int id) {
  static const PictureSpec icon{32, 32, kLogo};
  return id == 128 ? &icon : nullptr;
}

}  // namespace veltra::skin
