// The curve builder against its closed forms: the Bernstein form of a cubic, the band and
// filter shapes, and the response they sum to.
#include "controls/curve_columns.h"
#include "curve_view_fixture.h"

#include <cmath>

namespace curve_view_test {
namespace {

TEST(CurveBuilder, BezierPointIsTheBernsteinFormOfTheCubic) {
  const POINT p[4] = {{-954, 1750}, {0, 101}, {-95, 101}, {162, 101}};
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
    const double s = 1 - t;
    const double x =
        p[0].x * s * s * s + 3 * p[1].x * s * s * t + 3 * p[2].x * s * t * t + p[3].x * t * t * t;
    const double y =
        p[0].y * s * s * s + 3 * p[1].y * s * s * t + 3 * p[2].y * s * t * t + p[3].y * t * t * t;
    // The result is a pair of floats and the reference is worked out in doubles, hence a tolerance
    // instead of equality.
    const Gdiplus::PointF b = CBezier::BezierPoint(3, p, t);
    EXPECT_NEAR(b.X, x, 1e-3) << "t " << t;
    EXPECT_NEAR(b.Y, y, 1e-3) << "t " << t;
  }
  // Other degrees by the general form: the quadratic's midpoint.
  const POINT q[3] = {{0, 0}, {10, 20}, {20, 0}};
  // At t 0.5 the weights are 0.25, 0.5 and 0.25, so x is 5 + 5 = 10 and y is 0.5 * 20 = 10.
  EXPECT_NEAR(CBezier::BezierPoint(2, q, 0.5).X, 10.0, 1e-4);
  EXPECT_NEAR(CBezier::BezierPoint(2, q, 0.5).Y, 10.0, 1e-4);
}

// A segment that narrows or goes flat lets go of the columns a wider shape before it held, and
// still gives the displacements worked out afresh.
TEST(CurveCache, ASegmentHoldsWhatItsShapeCoversNotTheWidestShapeBefore) {
  // Every call below uses slot 0 of the same cache, so each shape replaces the one before it. The
  // narrow shape spans x 900 to 1050, about 150 columns, which is where the limit of 200 comes
  // from.
  curve::CurveCache cache;
  const curve::PlotSpan span{0, 1999, 100};
  const POINT wide[4] = {{0, 100}, {600, 20}, {1400, 20}, {1999, 100}};
  const POINT narrow[4] = {{900, 100}, {950, 60}, {1000, 60}, {1050, 100}};
  const POINT flat[4] = {{0, 100}, {600, 100}, {1400, 100}, {1999, 100}};
  EXPECT_GT(cache.Segment(0, wide, curve::SegmentStart::kAtLeftEdge, span).Delta.size(), 1900u);
  const curve::SegmentColumns& narrowed = cache.Segment(0, narrow, curve::SegmentStart::kAtLeftEdge, span);
  curve::Samples samples;
  curve::SampleSegment(narrow, samples);
  curve::SegmentColumns fresh;
  curve::SegmentToColumns(samples, curve::SegmentStart::kAtLeftEdge, span, fresh);
  EXPECT_EQ(narrowed.First, fresh.First);
  EXPECT_EQ(narrowed.Delta, fresh.Delta);
  EXPECT_LT(narrowed.Delta.size(), 200u);
  // The size alone would not show that storage was given back: a vector that merely shrank would
  // keep room for the wide shape's 1900 and more columns.
  EXPECT_LE(narrowed.Delta.capacity(), 2 * narrowed.Delta.size());
  // All four points lie at y 100, the zero line of the span, so no column is displaced and even
  // the allocation has to go.
  const curve::SegmentColumns& flattened = cache.Segment(0, flat, curve::SegmentStart::kAtLeftEdge, span);
  EXPECT_TRUE(flattened.Delta.empty());
  EXPECT_EQ(flattened.Delta.capacity(), 0u);
}

class CurveShapes : public SpectrumTest {
 protected:
  // The y of column x after a rebuild of the current output.
  float ColumnY(int x) {
    // Each call rebuilds all the columns, so a reading reflects the latest Give without a paint.
    // Columns are stored from the plot's left edge: with Left at 33, x 573 is entry 540. An x
    // outside the plot has no entry.
    CBezier& b = View.Builder();
    b.BuildColumns(View.Plot().ZeroDbY, View.Plot().Left, View.Plot().Top, View.Plot().Right,
                   View.Plot().Bottom, View.m_nFilterFlags);
    return b.Columns()[static_cast<std::size_t>(x - View.Plot().Left)].Y;
  }
  // The response in dB at column x (positive: boost).
  double DbAt(int x) { return (View.Plot().ZeroDbY - ColumnY(x)) * 5.0 / View.Plot().RowHeight; }
};

// Each band owns seven consecutive points, so band 17 starts at entry 119, and its fourth point is
// the centre. Code 90 means 15 - 9 = 6 dB; at 36 pixels for 5 dB that is 43.2 pixels above the
// zero line at 119, which lands on row 75.
TEST_F(CurveShapes, BandPointsAtClassZeroAreTheShapeOfTheBandTable) {
  MakeView(0, SIZE{1000, 250});
  Output o;
  o.Codes[17] = 90;  // +6 dB at 1000 Hz
  o.Qs[17] = 1.41;
  Give(o);
  ASSERT_EQ(View.Plot().Left, 33);
  ASSERT_EQ(View.Plot().Right, 987);
  ASSERT_EQ(View.Plot().Top, 11);
  ASSERT_EQ(View.Plot().Bottom, 227);
  ASSERT_EQ(View.Plot().RowHeight, 36);
  ASSERT_EQ(View.Plot().ZeroDbY, 119);
  const POINT* p = View.Builder().m_BandPoints + 7 * 17;
  const POINT want[7] = {{290, 119}, {573, 119}, {544, 75}, {573, 75}, {601, 75}, {573, 119}, {855, 119}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(p[i].x, want[i].x) << "point " << i;
    EXPECT_EQ(p[i].y, want[i].y) << "point " << i;
  }
  // The pointer p is kept across the second Give, so the check relies on the points being updated
  // in place. Only the x values are compared again, because Q changes the width and not the gain.
  o.Qs[17] = 0.5;
  Give(o);
  const int wantX[7] = {30, 503, 513, 573, 633, 643, 1115};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i].x, wantX[i]) << "point " << i;
}

TEST_F(CurveShapes, FlatAtGainCode150WithBothFiltersOff) {
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    Give(Output{});
    for (int x = View.Plot().Left; x <= View.Plot().Right; ++x)
      ASSERT_EQ(ColumnY(x), static_cast<float>(View.Plot().ZeroDbY))
          << "class " << dpiClass << " column " << x;
    // Called by hand so that the next MakeView can create its windows anew. The test framework
    // calls it once more at the end, which the window checks in TearDown allow for.
    TearDown();
  }
}

// Codes run downwards: 0 is +15 dB, 225 is -7.5 dB and 300 is -15 dB. The gain may be off by one
// pixel row, since 5 dB fill RowHeight pixels. Absolute values let the same search serve boosts
// and cuts.
TEST_F(CurveShapes, GainAtTheBandCentreIsTheBandGainAndTheBandIsSymmetric) {
  struct Case {
    int Code;
    double Q;
  };
  const Case cases[] = {{0, 4.32}, {90, 1.41}, {225, 0.5}, {300, 10.0}, {60, 0.69}, {200, 0.7}};
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    for (const Case& c : cases) {
      Output o;
      o.Codes[17] = c.Code;
      o.Qs[17] = c.Q;
      Give(o);
      const double gain = 15 - c.Code / 10.0;
      const int xc = View.FrequencyX(1000);
      const std::string what = "class " + std::to_string(dpiClass) + " code " + std::to_string(c.Code) +
                               " Q " + std::to_string(c.Q);
      EXPECT_NEAR(DbAt(xc), gain, 5.0 / View.Plot().RowHeight) << what;
      // The columns where the response has fallen to half the gain, on both sides.
      int left = xc, right = xc;
      while (std::abs(DbAt(left)) > std::abs(gain) / 2) --left;
      while (std::abs(DbAt(right)) > std::abs(gain) / 2) ++right;
      EXPECT_NEAR(xc - left, right - xc, 2) << what;
    }
    TearDown();
  }
}

TEST_F(CurveShapes, AHigherQNarrowsTheBandInProportion) {
  MakeView(0);
  // Code 30 is +12 dB, so the walk to the right stops at the first column at or below 6 dB, half
  // the gain. Doubling Q should halve the distance.
  auto halfWidth = [&](double q) {
    Output o;
    o.Codes[17] = 30;
    o.Qs[17] = q;
    Give(o);
    int x = View.FrequencyX(1000);
    while (DbAt(x) > 6) ++x;
    return x - View.FrequencyX(1000);
  };
  EXPECT_NEAR(halfWidth(1.0) / static_cast<double>(halfWidth(2.0)), 2.0, 0.15);
  EXPECT_NEAR(halfWidth(2.0) / static_cast<double>(halfWidth(4.0)), 2.0, 0.15);
  EXPECT_GT(halfWidth(0.3), halfWidth(0.6)) << "below Q 0.7 too";
}

TEST_F(CurveShapes, BandsKeepTheirWidthInOctavesAtEveryClass) {
  // The half-gain points of a +12 dB band at Q 1.41 lie at the same frequencies on a
  // 96 DPI and a 192 DPI screen.
  double width[2] = {};
  for (int i = 0; i < 2; ++i) {
    MakeView(i == 0 ? 0 : 4);
    Output o;
    o.Codes[17] = 30;
    o.Qs[17] = 1.41;
    Give(o);
    int x = View.FrequencyX(1000);
    while (DbAt(x) > 6) ++x;
    // The logarithm to base 2 turns the frequency ratio into octaves, so 2000 Hz would count as
    // 1.0. Pixel widths could not be compared, because the two plots differ in scale.
    width[i] = std::log2(View.FrequencyAt(x) / 1000.0);
    TearDown();
  }
  EXPECT_NEAR(width[0], width[1], 0.05) << "octaves from the centre to the half-gain point";
}

TEST_F(CurveShapes, CrossoverFallsByItsSlopeOneOctavePastTheCutOffForBothKindsAtEveryClass) {
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    for (int type : {0, 1}) {
      double previous = 0;
      for (int index = 0; index < 7; ++index) {
        // Indices 0 to 6 stand for 12 to 48 dB per octave. For 24 dB the accepted fall is 20.4 to
        // 27.6 dB.
        const int slope = 12 + 6 * index;
        Output o;
        o.Hpf = 1000;
        o.HpfSlope = index;
        o.HpfType = type;
        o.Lpf = 1000;
        Give(o);
        // A high-pass at 1000 Hz is read one octave below, at 500 Hz, and the low-pass one octave
        // above, at 2000 Hz. The sign is turned so that a cut counts as positive. The steep slopes
        // fall far past -15 dB, so the columns must not be cut off at the plot's bottom.
        const double highPassFall = -DbAt(View.FrequencyX(500));
        o.HpfSlope = kOff;
        o.LpfSlope = index;
        o.LpfType = type;
        Give(o);
        const double lowPassFall = -DbAt(View.FrequencyX(2000));
        const std::string what = "class " + std::to_string(dpiClass) + " type " + std::to_string(type) + " " +
                                 std::to_string(slope) + " dB/Oct";
        EXPECT_GT(highPassFall, 0.85 * slope) << what;
        EXPECT_LT(highPassFall, 1.15 * slope) << what;
        EXPECT_NEAR(lowPassFall, highPassFall, 1.0) << what << ": the low-pass mirrors the high-pass";
        EXPECT_GT(highPassFall, previous) << what << " is steeper than the slope before";
        previous = highPassFall;
      }
    }
    TearDown();
  }
}

// Larger y values lie lower on the screen. From 10 kHz down to 1 kHz is about 3.3 octaves, so 24
// dB per octave gives roughly 80 dB of fall, far beyond the plot's range.
TEST_F(CurveShapes, WhatLiesBeyondAFilterIsBelowThePlot) {
  MakeView(4);
  Output o;
  o.Hpf = 10000;
  o.HpfSlope = 2;  // 24 dB/Oct
  Give(o);
  EXPECT_GT(ColumnY(View.Plot().Left), View.Plot().Bottom) << "far left of a 10 kHz high-pass";
  EXPECT_GT(ColumnY(View.FrequencyX(1000)), View.Plot().Bottom);
  EXPECT_LT(ColumnY(View.Plot().Right), View.Plot().Bottom) << "20 kHz passes";
}

}  // namespace
}  // namespace curve_view_test
