// The faces of the main window's owner-drawn buttons: every family picks the picture of its
// state, device model and DPI class and its caption, and the face drawn into a device context
// shows that picture over the whole button.
#include "app/main_window_faces.h"
#include "app/veltradlg.h"
#include "model/model.h"
#include "platform/bitmap.h"
#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/resource_images.h"
#include "platform/thread_language.h"
#include "protocol/commands.h"
#include "resources/resource_ids.h"
#include "skin/skin_painter.h"
#include "ui/dpi.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs rows of button states through MainWindowItemFace, then has look::DrawFace paint the
// returned face into a memory bitmap and reads its pixels back. FacesTest swaps the resource
// images for plain generated ones, so a pixel's colour tells which bitmap id was drawn; the
// CurveButtons test stays outside that fixture and measures the program's own pictures. The code
// under test reads the global Model, ScreenDpiX and the thread's UI language, so a test sets them
// before it asks for a face, and they are put back afterwards.
constexpr COLORREF kBright = RGB(254, 254, 254);
constexpr COLORREF kDim = RGB(179, 179, 179);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One row of the table: the button and its draw state, the DPI and model it is asked under, and
// the face expected. Colour and CaptionHeight are not compared when Caption is nullptr, so such
// rows hold 0 there.
struct FaceCase {
  const char* What;
  int Id;
  UINT State;
  int Dpi;
  std::function<void(FaceInputs&)> SetUp;
  int Picture;
  const wchar_t* Caption;  // nullptr: none
  COLORREF Colour;
  int CaptionHeight;
};

// Bitmap id n is a 4 x 4 picture of a colour that names it.
COLORREF ColourOf(int id) {
  // The low byte goes to red and the rest to green: id 508 (0x1FC) becomes RGB(252, 1, 77).
  // Neighbouring ids differ by a single step of red, so the comparisons must be exact.
  return RGB(id & 0xFF, id >> 8, 77);
}

class FacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English, because the expected captions such as "Setup" and "Link" are the English ones.
    SetThreadUILanguage(1033);
    ResetModelToLoadState();
    // The first function captures this and hands out pointers into Pictures, so TearDown must
    // replace the source before the fixture is destroyed.
    platform::SetResourceImageSource(platform::ResourceImageSource{
        [this](int id) -> const platform::ImageData* {
          // Indexing creates an empty image on first use, and Width 0 marks it as still to be
          // filled. A std::map keeps its elements in place, so pointers already returned survive
          // later insertions.
          auto& image = Pictures[id];
          if (image.Width == 0) {
            const COLORREF c = ColourOf(id);
            // COLORREF keeps red in its lowest byte while the image wants it in bits 16 to 23,
            // hence the repacking: id 238 gives 0xFFEE004D, fully opaque.
            const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(GetRValue(c)) << 16 |
                                       GetGValue(c) << 8 | GetBValue(c);
            image = platform::ImageData{4, 4, std::vector<std::uint32_t>(16, argb)};
          }
          return &image;
        },
        [](int) -> const std::vector<std::uint8_t>* { return nullptr; },
        [](int) -> const platform::ImageData* { return nullptr; }});
  }
  void TearDown() override {
    // Gives the program its real pictures back; the CurveButtons test, which has no fixture, needs
    // them.
    platform::SetResourceImageSource(platform::ResourceImageSource{
        veltra::skin::PaintBitmap, veltra::skin::PaintPng, veltra::skin::PaintIcon});
    ScreenDpiX = 0;
    ResetModelToLoadState();
    SetThreadUILanguage(0);
  }
  std::map<int, platform::ImageData> Pictures;
};

// The picture ids are literals, so a change in the choice of picture shows up here. Caption
// heights are cut down to whole pixels: 16 at 96 DPI becomes 27 at 167 (27.8) and 28 at 168, where
// the picture also changes from 508 to 515. The mask 0x7FFF sets bits 0 to 14, which leaves input
// 15 unrouted. In MuteBits, bit 6 mutes the master and leaves CH6 sounding, while CH7, index 6,
// answers to bit 7.
const FaceCase kCases[] = {
    {"routed cell", MixButtonIds[2][5], 0, 96, [](FaceInputs&) { Model.RouteMasks[2] = 1 << 5; }, 238,
     nullptr, 0, 0},
    {"routed cell, class 4", MixButtonIds[2][5], 0, 192, [](FaceInputs&) { Model.RouteMasks[2] = 1 << 5; },
     368, nullptr, 0, 0},
    {"unrouted cell", MixButtonIds[11][15], 0, 192, [](FaceInputs&) { Model.RouteMasks[11] = 0x7FFF; }, 374,
     nullptr, 0, 0},
    {"flat band", BandButtonIds[3], 0, 96, [](FaceInputs&) { Model.BandGains[0][3] = 150; }, 161, nullptr, 0,
     0},
    {"band of the selected output", BandButtonIds[3], 0, 192,
     [](FaceInputs&) {
       // Gains are kept per output and the band button follows the selected one, so the channel
       // and the row written below must both be 4.
       Model.CurrentChannel = 4;
       Model.BandGains[4][3] = 100;
     },
     319, nullptr, 0, 0},
    {"selected channel, twelve", ChannelSelectIds[0], 0, 96, [](FaceInputs&) {}, 261, L"CH1", kBright, 16},
    {"channel, twelve, 167 dpi", ChannelSelectIds[1], 0, 167, [](FaceInputs&) {}, 508, L"CH2", kBright, 27},
    {"channel, twelve, 168 dpi", ChannelSelectIds[1], 0, 168, [](FaceInputs&) {}, 515, L"CH2", kBright, 28},
    {"bridged partner looks selected", ChannelSelectIds[1], 0, 96, [](FaceInputs&) { Model.Bridge12 = 1; },
     261, L"CH2", kBright, 16},
    {"linked output looks selected", ChannelSelectIds[6], 0, 192,
     [](FaceInputs&) {
       Model.CurrentChannel = 3;
       // 0x049 has bits 0, 3 and 6 set, which links CH1, CH4 and CH7. With index 3 selected, CH7
       // is drawn as selected too.
       Model.LinkMasks[0] = 0x049;
     },
     513, L"CH7", kBright, 32},
    {"six outputs at class 4 draw class 0", ChannelSelectIds[0], 0, 192,
     [](FaceInputs&) { Model.ModelCode = DeviceModel::kSix; }, 681, L"CH1", kBright, 32},
    {"ten outputs", ChannelSelectIds[2], 0, 192, [](FaceInputs&) { Model.ModelCode = DeviceModel::kTen; },
     575, L"CH3", kBright, 32},
    {"named channel", ChannelSelectIds[4], 0, 96,
     [](FaceInputs&) { Model.ChannelNames[4].Set(std::span<const char>("Sub", 3)); }, 263, L"Sub", kBright,
     16},
    {"muted CH7", MuteButtonIds[6], 0, 192, [](FaceInputs&) { Model.MuteBits = 1 << 7; }, 531, nullptr, 0, 0},
    {"sounding CH6", MuteButtonIds[5], 0, 96, [](FaceInputs&) { Model.MuteBits = 1 << 6; }, 167, nullptr, 0,
     0},
    {"muted master", kMasterMuteButtonId, 0, 96, [](FaceInputs&) { Model.MuteBits = 1 << 6; }, 165, nullptr,
     0, 0},
    {"minimise held", kMinimizeButtonId, ODS_SELECTED, 96, [](FaceInputs&) {}, 276, nullptr, 0, 0},
    {"close up", kCloseButtonId, 0, 192, [](FaceInputs&) {}, 392, nullptr, 0, 0},
    {"preset column", 1269, 0, 192, [](FaceInputs&) {}, 200, L"SaveDSP", kDim, 32},
    {"overlay on", ChannelHeaderIds[2], 0, 192, [](FaceInputs& in) { in.OverlayMask = 1 << 2; }, 331, L"CH3",
     kBright, 18},
    {"overlay off", ChannelHeaderIds[9], 0, 96, [](FaceInputs& in) { in.OverlayMask = 1 << 2; }, 249, L"CH10",
     kDim, 10},
    {"bridge disabled", 1396, ODS_DISABLED, 96, [](FaceInputs&) { Model.Bridge34 = 1; }, 551, nullptr, 0, 0},
    {"bridge on", 1396, 0, 192, [](FaceInputs&) { Model.Bridge34 = 1; }, 516, nullptr, 0, 0},
    {"high-level mix under High Level", 1465, 0, 96, [](FaceInputs&) { Model.HiLevelMixOn = 1; }, 314,
     nullptr, 0, 0},
    {"high-level mix on", 1465, 0, 96,
     [](FaceInputs&) {
       // The source decides whether the flag shows: without this line the same HiLevelMixOn draws
       // picture 314, as in the row above.
       Model.InputSource = 2;
       Model.HiLevelMixOn = 1;
     },
     238, nullptr, 0, 0},
    {"link of a group", LinkButtonIds[2], 0, 192, [](FaceInputs&) { Model.LinkMasks[0] = 0x005; }, 519,
     L"Link", kWhite, 24},
    {"link, no group", LinkButtonIds[4], 0, 96, [](FaceInputs&) { Model.LinkMasks[0] = 0x005; }, 268, L"Link",
     kDim, 12},
    {"phase 180", PhaseButtonIds[2], 0, 192, [](FaceInputs&) { Model.PhaseBits = 1 << 2; }, 534, L" 180°",
     kDim, 24},
    {"phase 0", PhaseButtonIds[3], 0, 96, [](FaceInputs&) { Model.PhaseBits = 1 << 2; }, 229, L"  0°", kDim,
     12},
    {"graphic EQ", 1235, 0, 96, [](FaceInputs& in) { in.PeqMode = EqMode::kGraphic; }, 200, L"GEQ", kDim, 12},
    {"parametric EQ held", 1235, ODS_SELECTED, 96, [](FaceInputs&) {}, 199, L"PEQ", kDim, 12},
    {"delay in cm", 1262, 0, 192, [](FaceInputs&) { Model.DelayUnit = DelayShownIn::kCentimetres; }, 200,
     L"Delay(cm)", kDim, 24},
    {"setup", 1466, 0, 96, [](FaceInputs&) {}, 200, L"Setup", kDim, 12},
};

TEST_F(FacesTest, EveryFamilyPicksThePictureOfItsStateModelAndClassAndDrawsItOverTheButton) {
  for (const FaceCase& c : kCases) {
    SCOPED_TRACE(c.What);
    // Rows change the global Model; without a reset the six-output model of one row would carry
    // over into the next.
    ResetModelToLoadState();
    // Must precede MainWindowItemFace, since both the picture's class and the caption's height
    // depend on it.
    ScreenDpiX = c.Dpi;
    // A fresh object for each row, so that an OverlayMask or PeqMode set by one row does not reach
    // another.
    FaceInputs inputs;
    c.SetUp(inputs);
    look::Face face;
    ASSERT_TRUE(MainWindowItemFace(c.Id, c.State, inputs, face));
    EXPECT_EQ(face.Picture, c.Picture);
    EXPECT_EQ(std::wstring(face.Caption), std::wstring(c.Caption != nullptr ? c.Caption : L""));
    if (c.Caption != nullptr) {
      EXPECT_EQ(face.CaptionColour, c.Colour);
      EXPECT_EQ(face.CaptionHeight, c.CaptionHeight);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    // Far larger than the 4 x 4 picture, so an unstretched picture would leave the bottom right
    // corner unpainted. Corners are read because a caption may cover the middle.
    target.CreateCompatibleBitmap(&dc, 240, 60);
    CBitmap* old = dc.SelectObject(&target);
    look::DrawFace(dc, RECT{0, 0, 240, 60}, face);
    EXPECT_EQ(dc.GetPixel(0, 0), ColourOf(c.Picture)) << "the picture, stretched over the whole button";
    EXPECT_EQ(dc.GetPixel(239, 59), ColourOf(c.Picture));
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    dc.SelectObject(old);
  }
}

TEST_F(FacesTest, ControlsOfNoFamilyAreLeftToTheDefaultDrawing) {
  ScreenDpiX = 96;
  look::Face face;
  EXPECT_FALSE(MainWindowItemFace(DelayUnitIds[1], 0, FaceInputs{}, face)) << "a hidden delay unit button";
  EXPECT_FALSE(MainWindowItemFace(kSourceComboId, 0, FaceInputs{}, face)) << "the combo draws itself";
}

TEST_F(FacesTest, AWideChannelNameStartsAtTheButtonsLeftEdge) {
  ScreenDpiX = 96;
  Model.ChannelNames[0].Set(std::span<const char>("ABCDEFGHIJKLMNOPQRST", 20));
  look::Face face;
  ASSERT_TRUE(MainWindowItemFace(ChannelSelectIds[0], 0, FaceInputs{}, face));
  EXPECT_EQ(std::wstring(face.Caption), L"ABCDEFGHIJKLMNOPQRST") << "twenty bytes without a zero, whole";
  // Pure red stands out from the picture beneath, id 261, whose colour is RGB(5, 1, 77).
  face.CaptionColour = RGB(255, 0, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap target;
  target.CreateCompatibleBitmap(&dc, 60, 24);
  CBitmap* old = dc.SelectObject(&target);
  look::DrawFace(dc, RECT{0, 0, 60, 24}, face);
  int firstRed = -1;
  // Goes column by column from the left and stops at the first one holding a clearly red pixel.
  // The break leaves just the inner loop; the test on firstRed ends the outer one.
  for (int x = 0; x < 60 && firstRed < 0; ++x)
    for (int y = 0; y < 24; ++y)
      if (GetRValue(dc.GetPixel(x, y)) > 200 && GetGValue(dc.GetPixel(x, y)) < 80) {
        firstRed = x;
        break;
      }
  // firstRed stays -1 when no text was drawn, which the upper bound below would let through.
  EXPECT_GE(firstRed, 0);
  EXPECT_LT(firstRed, 4) << "left-aligned, not centred and cut at both ends";
  dc.SelectObject(old);
}

// A channel name wider than its button (the twelve-output one, the narrowest) keeps a margin from
// both of its ends and ends in an ellipsis: the last marks at its right are dots on the line the
// text stands on, not half a character.
TEST_F(FacesTest, ANameWiderThanItsButtonEndsInAnEllipsisInsideTheButton) {
  struct Size {
    int Dpi;
    SIZE Button;
  };
  for (const Size& size : {Size{96, {100, 24}}, Size{120, {115, 28}}, Size{192, {186, 48}}}) {
    for (const wchar_t* name : {L"Subwoofer Left Rear", L"左前门高音扬声器"}) {
      SCOPED_TRACE(std::to_string(size.Dpi) + " DPI, name of " + std::to_string(std::wcslen(name)) +
                   " characters");
      ScreenDpiX = size.Dpi;
      char bytes[kDeviceNameSize + 1] = {};
      // The model takes names as bytes, here in code page 936. The length -1 makes the count
      // include the terminating zero: the eight Chinese characters give 17, and 16 bytes are
      // stored.
      const int n = WideCharToMultiByte(936, 0, name, -1, bytes, sizeof bytes, nullptr, nullptr);
      ASSERT_GT(n, 1);
      Model.ChannelNames[4].Set(std::span<const char>(bytes, static_cast<std::size_t>(n - 1)));
      look::Face face;
      ASSERT_TRUE(MainWindowItemFace(ChannelSelectIds[4], 0, FaceInputs{}, face));
      // The caption still holds the whole name, so the ellipsis has to come from the drawing.
      ASSERT_EQ(std::wstring(face.Caption), std::wstring(name));
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap target;
      target.CreateCompatibleBitmap(&dc, size.Button.cx, size.Button.cy);
      CBitmap* old = dc.SelectObject(&target);
      look::DrawFace(dc, RECT{0, 0, size.Button.cx, size.Button.cy}, face);
      // The caption's marks: every pixel that is not the picture's.
      std::vector<POINT> marks;
      for (int y = 0; y < size.Button.cy; ++y)
        for (int x = 0; x < size.Button.cx; ++x)
          if (dc.GetPixel(x, y) != ColourOf(face.Picture)) marks.push_back(POINT{x, y});
      dc.SelectObject(old);
      ASSERT_FALSE(marks.empty());
      // Starts inside out, so the first mark sets all four sides.
      RECT inked{size.Button.cx, size.Button.cy, -1, -1};
      for (const POINT p : marks) {
        inked.left = std::min(inked.left, p.x);
        inked.top = std::min(inked.top, p.y);
        inked.right = std::max(inked.right, p.x);
        inked.bottom = std::max(inked.bottom, p.y);
      }
      const int margin = ScaleDpi(2);
      EXPECT_GE(inked.left, margin) << "the text starts inside the button";
      // inked.right is the last inked column itself, so the comparison is strict: with a margin of
      // 2, a 100 pixel button allows columns up to 97.
      EXPECT_LT(inked.right, size.Button.cx - margin) << "the text ends inside the button";
      // The top of the lowest two fifths of the text: ink from row 4 to row 19 gives 19 - 6 = 13.
      const int lowerPart = inked.bottom - (inked.bottom - inked.top) * 2 / 5;
      for (const POINT p : marks) {
        // Looks at the last two inked columns, where a letter cut in half would leave marks above
        // the dots' line.
        if (p.x < inked.right - 1) continue;
        EXPECT_GE(p.y, lowerPart) << "a mark high up at the end, x " << p.x;
      }
    }
  }
}

// The face of an output's curve button drawn on its own skin picture, with or without its caption.
std::vector<COLORREF> DrawnFace(look::Face face, SIZE size, bool caption) {
  // face is a copy, so the caller can draw the same face again with its caption.
  if (!caption) face.Caption.Empty();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap target;
  target.CreateCompatibleBitmap(&dc, size.cx, size.cy);
  CBitmap* old = dc.SelectObject(&target);
  look::DrawFace(dc, RECT{0, 0, size.cx, size.cy}, face);
  std::vector<COLORREF> pixels;
  // Row by row, so pixel (x, y) is at y * cx + x, the index the test below uses.
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(dc.GetPixel(x, y));
  dc.SelectObject(old);
  return pixels;
}

// Where the caption is drawn the bare picture shows only its ground (the colour of its row's
// middle): no mark of the picture lies under the caption.
TEST(CurveButtons, TheCaptionOfAnOutputWhoseCurveIsHiddenCoversNoMarkOfItsPictureAtAnyClass) {
  SetThreadUILanguage(1033);
  for (const int dpi : {96, 120, 144, 168, 192}) {
    ScreenDpiX = dpi;
    // One caption with a one-digit number and two with the wider two-digit ones.
    for (const int output : {0, 9, 11}) {
      SCOPED_TRACE("CH" + std::to_string(output + 1) + " at " + std::to_string(dpi) + " DPI");
      look::Face face;
      ASSERT_TRUE(MainWindowItemFace(ChannelHeaderIds[output], 0, FaceInputs{}, face));
      CBitmap picture;
      ASSERT_TRUE(picture.LoadBitmap(static_cast<UINT>(face.Picture)));
      BITMAP info{};
      picture.GetBitmap(&info);
      // Drawn at the picture's own size, so stretching cannot blur its marks into the ground.
      const SIZE size{info.bmWidth, info.bmHeight};
      const std::vector<COLORREF> bare = DrawnFace(face, size, false);
      const std::vector<COLORREF> captioned = DrawnFace(face, size, true);
      int inked = 0, onMarks = 0;
      for (int y = 0; y < size.cy; ++y) {
        const COLORREF ground = bare[static_cast<std::size_t>(y * size.cx + size.cx / 2)];
        for (int x = 0; x < size.cx; ++x) {
          const std::size_t i = static_cast<std::size_t>(y * size.cx + x);
          // The two drawings differ just where the caption put ink, smoothed edges included.
          if (captioned[i] == bare[i]) continue;
          ++inked;
          onMarks += bare[i] != ground;
        }
      }
      // Without any ink the check for marks below would pass without testing anything.
      EXPECT_GT(inked, 0) << "the caption is drawn";
      EXPECT_EQ(onMarks, 0) << "caption pixels over a mark of the picture";
    }
  }
  ScreenDpiX = 0;
  SetThreadUILanguage(0);
}

TEST(SourceCombo, EverySourceShowsItsOwnItemOrNone) {
  // Indexed by source, with -1 for no item: source 5 shows item 3 and source 9 item 4, while 4 and
  // 6 to 8 show none.
  const int expected[11] = {-1, 0, 1, 2, -1, 3, -1, -1, -1, 4, -1};
  for (int source = 0; source <= 10; ++source) EXPECT_EQ(SourceComboItem(source), expected[source]) << source;
}

}  // namespace
