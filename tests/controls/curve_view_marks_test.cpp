// The curve view's band numbers and Q handles never cover the axis labels or the crossover
// markers, at DPI classes 0 and 4: a band number at the edge of the plot or on a marker's row
// moves aside, and a Q handle loses what of it would lie over them. And the geometry behind it:
// a rectangle moved clear of others, a polygon cut clear of them.
#include "controls/clear_of_marks.h"
#include "curve_view_fixture.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace curve_view_test {
namespace {

// Text is drawn grey (179, smoothed towards the ground at its edges); the grid is darker, the
// curves coloured.
bool IsText(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return r > 90 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}

bool IsHandle(COLORREF c) {
  return GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) < 120;
}

using Pixels = std::set<std::pair<int, int>>;

class MarksFixture : public SpectrumTest {
 protected:
  // The text pixels of the image that `keep` takes.
  template <typename Keep>
  Pixels TextPixels(const std::vector<std::uint32_t>& image, Keep keep) const {
    Pixels pixels;
    for (int y = 0; y < Size.cy; ++y)
      for (int x = 0; x < Size.cx; ++x)
        if (IsText(At(image, x, y)) && keep(x, y)) pixels.insert({x, y});
    return pixels;
  }
  bool OutsidePlot(int x, int y) const { return x < View.Plot().Left || y >= View.Plot().Bottom + 4; }
  // Where the markers' letters stand, as their hit boxes do (the letters' own width and height).
  RECT MarkerBox(int which) const {
    const int x =
        static_cast<int>((std::log10(which == 0 ? View.m_uHpfFreq : View.m_uLpfFreq) - std::log10(20.0)) *
                             CSpectrum::PixelsPerDecade() +
                         View.Plot().Left - 5);
    const int y = which == 0 ? View.Plot().Bottom - 2 * View.Plot().RowHeight
                             : View.Plot().Bottom - View.Plot().RowHeight - 15;
    return RECT{x, y, x + 10, y + 14};
  }
  bool InMarker(int x, int y) const {
    const POINT p{x, y};
    const RECT h = MarkerBox(0), l = MarkerBox(1);
    return PtInRect(&h, p) || PtInRect(&l, p);
  }
};

// Bands whose numbers fall on the axis labels and the markers, their curve clear of the markers'
// boxes: band 1 at 20 Hz just below the "H" of a high-pass at 20 Hz, band 31 at 20 kHz just
// above the "L" of a low-pass at 20 kHz, band 11 at 200 Hz and -15 dB on the frequency label
// "200". Both filters off, so that only their markers are drawn.
Output NumbersOnTheMarks(const CSpectrum& view) {
  const auto codeAt = [&](int y) {
    return static_cast<int>(std::lround(150 - 10 * 5.0 * (view.Plot().ZeroDbY - y) / view.Plot().RowHeight));
  };
  Output o;
  o.Codes[0] = codeAt(view.Plot().Bottom - 2 * view.Plot().RowHeight + 14 + 3);
  o.Codes[30] = codeAt(view.Plot().Bottom - view.Plot().RowHeight - 15 - 3);
  o.Codes[10] = 300;
  return o;
}

// The same bands moved to the middle of the plot, flat: their numbers far from any label.
Output NumbersInTheMiddle(const CSpectrum& view) {
  Output o = NumbersOnTheMarks(view);
  for (int b : {0, 30, 10}) {
    o.Freqs[b] = 1000;
    o.Codes[b] = kFlatCode;
  }
  return o;
}

TEST_F(MarksFixture, BandNumbersLeaveTheAxisLabelsAndTheMarkersAsTheyAre) {
  for (int dpiClass : {0, 4}) {
    SCOPED_TRACE("class " + std::to_string(dpiClass));
    MakeView(dpiClass);
    Give(Output{});
    Give(NumbersInTheMiddle(View));
    const auto alone = Render();
    Give(NumbersOnTheMarks(View));
    const auto onTheMarks = Render();
    const auto outside = [&](int x, int y) { return OutsidePlot(x, y); };
    const auto onMarker = [&](int x, int y) { return InMarker(x, y); };
    EXPECT_EQ(TextPixels(onTheMarks, outside), TextPixels(alone, outside))
        << "the gain and frequency labels, with no number over them";
    EXPECT_EQ(TextPixels(onTheMarks, onMarker), TextPixels(alone, onMarker))
        << "the markers' letters, with no number over them";
    EXPECT_GT(TextPixels(onTheMarks, onMarker).size(), 10u) << "the markers are drawn";
    TearDown();
  }
}

TEST_F(MarksFixture, QHandlesLeaveTheAxisLabelsAndTheMarkersUncovered) {
  for (int dpiClass : {0, 4}) {
    SCOPED_TRACE("class " + std::to_string(dpiClass));
    MakeView(dpiClass);
    Output o;
    // Band 1 at 20 Hz and -5 dB with a low Q: its left handle lies left of the plot, over the gain
    // labels, its right one 114..132 pixels right of the band; the high-pass marker stands under
    // the right one, on the same row.
    o.Codes[0] = 200;
    o.Qs[0] = 0.5;
    o.Hpf = static_cast<int>(20 * std::pow(10.0, 128.0 / CSpectrum::PixelsPerDecade()));
    Give(o);
    View.SelectQBand(0);
    const auto image = Render();
    int handle = 0;
    std::string covered;
    for (int y = 0; y < Size.cy; ++y) {
      for (int x = 0; x < Size.cx; ++x) {
        if (!IsHandle(At(image, x, y))) continue;
        ++handle;
        if (covered.empty() && (OutsidePlot(x, y) || InMarker(x, y)))
          covered = "a handle's pixel at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_GT(handle, 20) << "what of the handles is clear is drawn";
    EXPECT_EQ(covered, "");
    TearDown();
  }
}

struct MoveCase {
  const char* What;
  RECT Start;
  std::vector<RECT> KeepOut;
  RECT Expected;
};

TEST(ClearOfMarks, ARectangleMovesByTheLeastIntoTheAreaAndBesideWhatItWouldCover) {
  const RECT area{10, 0, 200, 100};
  const MoveCase cases[] = {
      {"clear already", {50, 50, 58, 66}, {{20, 20, 30, 34}}, {50, 50, 58, 66}},
      {"into the area from the left", {6, 50, 14, 66}, {}, {10, 50, 18, 66}},
      {"up out of the bottom labels", {50, 90, 58, 106}, {}, {50, 84, 58, 100}},
      {"right of a marker it mostly lies right of", {14, 20, 22, 36}, {{8, 22, 18, 36}}, {18, 20, 26, 36}},
      {"left of a marker at the area's right edge",
       {188, 20, 196, 36},
       {{190, 22, 200, 36}},
       {182, 20, 190, 36}},
      {"above a marker where both sides are taken",
       {50, 30, 58, 46},
       {{40, 32, 49, 60}, {48, 40, 70, 60}, {57, 32, 70, 60}},
       {50, 16, 58, 32}},
  };
  for (const MoveCase& c : cases) {
    const RECT moved = curve::MoveClearOf(c.Start, area, c.KeepOut);
    EXPECT_TRUE(EqualRect(&moved, &c.Expected))
        << c.What << ": " << moved.left << "," << moved.top << " " << moved.right << "," << moved.bottom;
  }
}

TEST(ClearOfMarks, APolygonKeepsOnlyItsPartsInsideTheAreaAndOutsideTheColumnsOfWhatItShares) {
  const std::vector<Gdiplus::PointF> square{{0, 10}, {40, 10}, {40, 20}, {0, 20}};
  const RECT area{10, 0, 100, 100};
  const std::vector<RECT> keepOut{{20, 12, 25, 18}, {30, 50, 35, 60}};  // the second in other rows
  const auto parts = curve::PartsClearOf(square, area, keepOut);
  ASSERT_EQ(parts.size(), 2u);
  const auto span = [](const std::vector<Gdiplus::PointF>& p) {
    float lo = p[0].X, hi = p[0].X;
    for (const auto& q : p) lo = std::min(lo, q.X), hi = std::max(hi, q.X);
    return std::pair{lo, hi};
  };
  EXPECT_EQ(span(parts[0]), (std::pair{10.f, 20.f}));
  EXPECT_EQ(span(parts[1]), (std::pair{25.f, 40.f}));
  EXPECT_TRUE(curve::PartsClearOf(square, RECT{50, 0, 100, 100}, {}).empty()) << "wholly outside the area";
}

}  // namespace
}  // namespace curve_view_test
