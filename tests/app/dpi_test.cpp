// The screen's DPI class, the scaling of other sizes, and the places of the main window's fixed
// controls in classes 0 and 4.
#include "ui/dpi.h"
#include "platform/display.h"
#include "platform/wnd.h"
#include "ui/column_places.h"
#include "ui/control_places.h"

#include <gtest/gtest.h>

namespace {

// Sets ScreenDpiX for one test and puts it back.
class ScreenDpi {
 public:
  // The old value is saved in the initialiser, before the body overwrites it.
  explicit ScreenDpi(int dpi) : Saved(ScreenDpiX) { ScreenDpiX = dpi; }
  // Runs on every way out of the scope, including the early return of a failed ASSERT.
  ~ScreenDpi() { ScreenDpiX = Saved; }

 private:
  int Saved;
};

// Each bound is tried from both sides, such as 109 in class 0 and 110 in class 1. Everything from
// 188 up, here as far as 240, stays in class 4.
TEST(DpiClass, TheClassBoundsLieAt110And132And158And188) {
  const struct {
    int Dpi;
    int DpiClass;
  } cases[] = {{96, 0},  {109, 0}, {110, 1}, {120, 1}, {131, 1}, {132, 2}, {144, 2},
               {157, 2}, {158, 3}, {168, 3}, {187, 3}, {188, 4}, {192, 4}, {240, 4}};
  for (const auto& c : cases) EXPECT_EQ(DPI_CLASS(c.Dpi), c.DpiClass) << c.Dpi << " DPI";
}

// 24 at 150 DPI is 3600 / 96 = 37.5, cut to 37; dividing first would give 150 / 96 = 1 and leave
// 24 unscaled. The negative case shows that the cut goes towards zero, to -37 and not -38.
TEST(DpiClass, ScaleDpiMultipliesFirstAndTruncates) {
  const struct {
    int Dpi;
    int Value;
    int Scaled;
  } cases[] = {{96, 16, 16},  {120, 16, 20}, {144, 16, 24}, {192, 16, 32},
               {150, 24, 37}, {110, 12, 13}, {240, 24, 60}, {150, -24, -37}};
  for (const auto& c : cases) {
    ScreenDpi dpi(c.Dpi);
    EXPECT_EQ(ScaleDpi(c.Value), c.Scaled) << c.Value << " at " << c.Dpi << " DPI";
  }
}

TEST(DpiClass, ReadScreenDpiTakesTheWindowContextsDpiAnd96WithoutOne) {
  // ReadScreenDpi writes the global itself, so this guard is here to put it back. Starting from 0
  // also proves that the 144 below came from the call.
  ScreenDpi restore(0);
  platform::SetDpiSetting(144);
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, L"Static", L"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  ReadScreenDpi(window.m_hWnd);
  EXPECT_EQ(ScreenDpiX, 144);
  // The handle is kept before the window goes, so the second read gets the handle of a destroyed
  // window and not whatever m_hWnd holds afterwards.
  const HWND gone = window.m_hWnd;
  window.DestroyWindow();
  ReadScreenDpi(gone);
  EXPECT_EQ(ScreenDpiX, 96) << "a window without a device context";
  platform::SetDpiSetting(0);
}

// The shipped skin sizes the controls take: EQ channel strip, band button, master end strip
// and the window buttons' size bitmap, in classes 0 and 4.
constexpr SIZE kEqChannel[2] = {{32, 90}, {59, 185}};
constexpr SIZE kBandButton[2] = {{10, 10}, {18, 18}};
constexpr SIZE kMasterStrip[2] = {{36, 96}, {74, 194}};
constexpr SIZE kWindowButton[2] = {{42, 22}, {78, 40}};

struct Expected {
  const char* What;
  // Left, top, right and bottom, in pixels.
  CRect Class0;
  CRect Class4;
};

TEST(ControlPlaces, TheFixedControlsStandWhereTheirClassPutsThem) {
  // Only the skin sizes are chosen by i. The other places take no DPI argument and follow
  // ScreenDpiX, so this must be called while the matching ScreenDpi guard is alive. The order must
  // be that of the expected table, since entries are paired by position alone.
  const auto rects = [](int i) {
    return std::vector<CRect>{EqBoxRect(EqAreaRow::kNumber, 0),
                              EqBoxRect(EqAreaRow::kFreq, 0),
                              EqBoxRect(EqAreaRow::kQ, 0),
                              EqBoxRect(EqAreaRow::kGain, 0),
                              EqBoxRect(EqAreaRow::kFreq, 30),
                              EqBoxRect(EqAreaRow::kGain, 15),
                              EqSliderRect(0, kEqChannel[i]),
                              EqSliderRect(30, kEqChannel[i]),
                              BandButtonRect(0, kBandButton[i]),
                              BandButtonRect(30, kBandButton[i]),
                              MasterSliderRect(kMasterStrip[i]),
                              MasterRect(MasterRow::kCaption),
                              MasterRect(MasterRow::kBox),
                              MasterRect(MasterRow::kMute),
                              CRect(CPoint(0, 0), FunctionButtonSize()),
                              MinimizeButtonRect(kWindowButton[i]),
                              CloseButtonRect(kWindowButton[i]),
                              HiLevelMixSwitchRect()};
  };
  // The columns can be checked by hand: box 31 lies 30 steps right of box 1, at 42 + 30 * 32 =
  // 1002 in class 0 and 86 + 30 * 59 = 1856 in class 4. Class 4 is not class 0 doubled, as the
  // steps of 32 and 59 show, so both columns are written out.
  const Expected expected[] = {
      {"band number 1", {42, 258, 72, 274}, {86, 536, 143, 568}},
      {"frequency box 1", {42, 274, 72, 290}, {86, 571, 143, 603}},
      {"Q box 1", {42, 293, 72, 309}, {86, 609, 143, 641}},
      {"gain box 1", {42, 312, 72, 328}, {86, 647, 143, 679}},
      {"frequency box 31", {1002, 274, 1032, 290}, {1856, 571, 1913, 603}},
      {"gain box 16", {522, 312, 552, 328}, {971, 647, 1028, 679}},
      {"band slider 1", {40, 329, 72, 419}, {84, 681, 143, 866}},
      {"band slider 31", {1000, 329, 1032, 419}, {1854, 681, 1913, 866}},
      {"band button 1", {51, 422, 61, 432}, {104, 870, 122, 888}},
      {"band button 31", {1011, 422, 1021, 432}, {1874, 870, 1892, 888}},
      {"master slider", {1107, 37, 1143, 133}, {2055, 78, 2129, 272}},
      {"master caption", {1057, 41, 1101, 57}, {1965, 90, 2046, 122}},
      {"master box", {1057, 79, 1101, 95}, {1965, 165, 2046, 197}},
      {"master mute", {1057, 117, 1101, 133}, {1965, 240, 2046, 272}},
      {"function button size", {0, 0, 88, 24}, {0, 0, 163, 48}},
      {"minimise", {1158, 4, 1200, 26}, {2150, 8, 2228, 48}},
      {"close", {1200, 4, 1242, 26}, {2228, 8, 2306, 48}},
      {"high-level mix switch", {1148, 122, 1160, 134}, {2140, 253, 2164, 277}},
  };
  for (int i = 0; i < 2; ++i) {
    ScreenDpi dpi(i == 0 ? 96 : 192);
    const std::vector<CRect> got = rects(i);
    // Stops the test on unequal lengths, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t k = 0; k < got.size(); ++k) {
      const CRect& want = i == 0 ? expected[k].Class0 : expected[k].Class4;
      EXPECT_TRUE(EqualRect(&got[k], &want))
          << expected[k].What << " in class " << (i == 0 ? 0 : 4) << ": got (" << got[k].left << ", "
          << got[k].top << ", " << got[k].right << ", " << got[k].bottom << ")";
    }
  }
}

TEST(ControlPlaces, TheBandButtonsAndBoxesShareOneStepAndClassesBeyondFourTakeFour) {
  for (int c = 0; c < 5; ++c) {
    const DpiPlaces& places = PlacesOf(c);
    // A box 30 wide with a step of 32 leaves a gap of two pixels. The equal pitch below keeps each
    // band button in line with its boxes across the whole row; a different one would drift further
    // with every band.
    EXPECT_EQ(places.Eq.Step, places.Eq.BoxWidth + 2) << c;
    EXPECT_EQ(places.BandButtons.Pitch, places.Eq.Step) << c;
  }
  // The addresses are compared, so a class beyond the last must give the very same entry and not
  // an equal copy.
  EXPECT_EQ(&PlacesOf(9), &PlacesOf(4));
}

// A select button is as tall as its class's place at the class's own DPI, shorter than its
// scaled height where that would reach over its column's frame (from 100 DPI in class 0, 148 in
// class 2 and 196 in class 4), and its bottom never lies below the frame's top edge.
TEST(ColumnPlaces, ASelectButtonStopsAtItsColumnsFrameAtEveryDpi) {
  // Scaling 24 directly would give 25 at 100 DPI, 37 at 148 and 60 at 240, where 24, 36 and 48 are
  // expected. Above 192 the height stays at 48, even at 288.
  const struct {
    int Dpi;
    int Height;
  } cases[] = {{96, 24},  {100, 24}, {109, 24}, {120, 28}, {144, 36}, {148, 36},
               {157, 36}, {168, 40}, {192, 48}, {216, 48}, {240, 48}, {288, 48}};
  for (const auto& c : cases) {
    ScreenDpi dpi(c.Dpi);
    for (const ColumnLayout layout : {ColumnLayout::kSix, ColumnLayout::kTen, ColumnLayout::kTwelve}) {
      // Read inside the guard's scope, so the frames and the buttons belong to the same DPI.
      const ChannelFrames frames = ChannelFramesOf(layout);
      // The number of outputs depends on the layout, so only the columns it uses are checked.
      for (int output = 0; output < UsedOutputs(layout); ++output) {
        const CRect select = ChannelSelectRect(layout, output);
        EXPECT_EQ(select.Height(), c.Height) << c.Dpi << " DPI, output " << output;
        // The bottom may lie exactly on the frame's top edge.
        EXPECT_LE(select.bottom, frames.Top) << c.Dpi << " DPI, output " << output;
      }
    }
  }
}

}  // namespace
