// The hovered band's readout ("F:1600 Q:4.32 G:-1.0") as the view draws it: on a ground of its
// own, so that the curve, the band numbers and the grid it stands over do not show through its
// text, at the smallest and the largest DPI class; and it stays when the pointer leaves the band
// for an empty part of the plot, moves to the next band the pointer finds, and goes when the
// pointer finds a marker.
#include "curve_view_fixture.h"
#include "platform/modal.h"
#include "test_support/test_seams.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace curve_view_test {
namespace {

using platform::test::MouseMoveTo;

constexpr int kBand1600 = 19;
constexpr int kBand3150 = 22;
constexpr int kReadoutBlue[3] = {0, 151, 251};
// How far a pixel of the text may stray from the blend of the blue and the ground.
constexpr int kBlendSlack = 6;

int Red(COLORREF c) {
  return GetRValue(c);
}
int Green(COLORREF c) {
  return GetGValue(c);
}
int Blue(COLORREF c) {
  return GetBValue(c);
}

std::string Text(COLORREF c) {
  return "(" + std::to_string(Red(c)) + ", " + std::to_string(Green(c)) + ", " + std::to_string(Blue(c)) +
         ")";
}

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// The readout's blue at full strength or blended with a dark ground: blue, hardly any red.
bool ReadoutInk(COLORREF c) {
  return Red(c) < 25 && Blue(c) > 100 && Blue(c) > Green(c);
}

class SpectrumReadout : public SpectrumTest {
 protected:
  POINT Centre(int band) const { return View.Builder().m_BandPoints[7 * band + 3]; }
  void Move(POINT p) {
    MouseMoveTo(Screen(p.x, p.y));
    Pump();
  }
  // The box around the readout's ink within `area`, or an empty one.
  RECT InkBox(const std::vector<std::uint32_t>& image, RECT area) const {
    RECT box{Size.cx, Size.cy, 0, 0};
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, Size.cy); ++y)
      for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, Size.cx); ++x)
        if (ReadoutInk(At(image, x, y))) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.right > box.left ? box : RECT{};
  }
  // The part of the plot the readout of `band` can take: from 60 px left of its centre to 200
  // right of it, from 40 px above to 40 below.
  RECT ReadoutArea(int band) const {
    const POINT c = Centre(band);
    return RECT{c.x - 60, c.y - 40, c.x + 200, c.y + 40};
  }
  // What shows through the readout's text, or empty: from its ink to a pixel beyond it, every
  // pixel is its ground, the commonest colour round the ink, or a blend of the readout's blue
  // with that ground.
  std::string ShowsThrough(const std::vector<std::uint32_t>& image, RECT ink) const {
    const RECT around{ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1};
    std::map<COLORREF, int> ring;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x)
        if (y == around.top || y == around.bottom - 1 || x == around.left || x == around.right - 1)
          ++ring[At(image, x, y)];
    const COLORREF ground = std::max_element(ring.begin(), ring.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                            })->first;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x) {
        const COLORREF c = At(image, x, y);
        // How far the pixel is from the ground toward the blue, and what that blend would be.
        const double t =
            std::clamp((Blue(c) - Blue(ground)) / double(kReadoutBlue[2] - Blue(ground)), 0.0, 1.0);
        const int red = static_cast<int>(Red(ground) + t * (kReadoutBlue[0] - Red(ground)));
        const int green = static_cast<int>(Green(ground) + t * (kReadoutBlue[1] - Green(ground)));
        if (std::abs(Red(c) - red) > kBlendSlack || std::abs(Green(c) - green) > kBlendSlack)
          return Text(c) + " at " + std::to_string(x) + "," + std::to_string(y) + ", ground " + Text(ground);
      }
    return "";
  }
};

TEST_F(SpectrumReadout, TheReadoutStandsOnAGroundOfItsOwnOverTheCurveTheNumbersAndTheGrid) {
  for (const int dpiClass : {0, 4}) {
    SCOPED_TRACE("class " + std::to_string(dpiClass));
    MakeView(dpiClass);
    // A band a little below 0 dB: its readout stands above it, over the line of band numbers, the
    // curve on either side and the grid's vertical lines.
    Output o;
    o.Codes[kBand1600] = 160;
    Give(o);
    Render();
    Move(Centre(kBand1600));
    ASSERT_EQ(View.m_nHoverBand, kBand1600);
    const auto image = Render();
    const RECT ink = InkBox(image, ReadoutArea(kBand1600));
    ASSERT_GT(ink.right - ink.left, 0) << "the readout is drawn";
    EXPECT_LT(ink.bottom, Centre(kBand1600).y) << "above its band";
    EXPECT_EQ(ShowsThrough(image, ink), "") << "readout " << RectText(ink);
    View.DestroyWindow();
    Host.DestroyWindow();
    Pump();
  }
}

TEST_F(SpectrumReadout, TheReadoutStaysWhenThePointerLeavesTheBandAndGoesForAMarker) {
  MakeView(0);
  Output o;
  o.Hpf = 100;
  o.HpfSlope = 2;
  Give(o);
  Render();
  Move(Centre(kBand1600));
  const auto hovered = Render();
  const RECT shown = InkBox(hovered, ReadoutArea(kBand1600));
  ASSERT_GT(shown.right - shown.left, 0) << "the hovered band's readout";

  // Down in the plot, far from every band's point and from the markers.
  Move(POINT{Centre(kBand1600).x, View.Plot().Bottom - View.Plot().RowHeight / 2});
  EXPECT_EQ(View.m_nHoverBand, kBand1600);
  const auto left = Render();
  EXPECT_EQ(RectText(InkBox(left, ReadoutArea(kBand1600))), RectText(shown)) << "it stays where it was";
  int changed = 0;
  for (int y = shown.top; y < shown.bottom; ++y)
    for (int x = shown.left; x < shown.right; ++x) changed += At(left, x, y) != At(hovered, x, y);
  EXPECT_EQ(changed, 0) << "and says the same";

  Move(Centre(kBand3150));
  EXPECT_EQ(View.m_nHoverBand, kBand3150);
  const auto next = Render();
  EXPECT_EQ(InkBox(next, shown).right, 0) << "the readout left the first band";
  EXPECT_GT(InkBox(next, ReadoutArea(kBand3150)).right, 0) << "for the next one";

  // The H marker's letter, where a press would catch it.
  const int hx = View.FrequencyX(100) - 5 + 2;
  const int hy = View.Plot().Bottom - 2 * View.Plot().RowHeight + 4;
  Move(POINT{hx, hy});
  EXPECT_EQ(View.m_nHoverMarker, 0);
  EXPECT_EQ(View.m_nHoverBand, -1);
  const auto marker = Render();
  EXPECT_EQ(InkBox(marker, ReadoutArea(kBand3150)).right, 0) << "no band's readout with a marker's";
}

}  // namespace
}  // namespace curve_view_test
