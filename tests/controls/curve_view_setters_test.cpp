// The view's setters keep what is out of range, the coordinate mapping at the plot's edges,
// and a view that draws nothing it was not given.
#include "curve_view_fixture.h"

#include <cmath>
#include <limits>

namespace curve_view_test {
namespace {

using SpectrumSetters = SpectrumTest;

// Top need not be the +15 dB line. Six rows above Bottom is 191 - 6 * 30 = 11 at class 0, one
// pixel below Top, and 419 - 6 * 68 = 11 at class 4, level with it. 0 dB lies three rows up: 191 -
// 90 = 101.
TEST_F(SpectrumSetters, LayoutOfTheMainWindowsViewAtClassesZeroAndFour) {
  struct Case {
    int DpiClass, Left, Right, Top, Bottom, RowHeight, ZeroDbY;
  };
  const Case cases[] = {{0, 30, 984, 10, 191, 30, 101}, {4, 46, 1816, 11, 419, 68, 215}};
  for (const Case& c : cases) {
    MakeView(c.DpiClass);
    Give(Output{});
    EXPECT_EQ(View.Plot().Left, c.Left) << "class " << c.DpiClass;
    EXPECT_EQ(View.Plot().Right, c.Right) << "class " << c.DpiClass;
    EXPECT_EQ(View.Plot().Top, c.Top) << "class " << c.DpiClass;
    EXPECT_EQ(View.Plot().Bottom, c.Bottom) << "class " << c.DpiClass;
    EXPECT_EQ(View.Plot().RowHeight, c.RowHeight) << "class " << c.DpiClass;
    EXPECT_EQ(View.Plot().ZeroDbY, c.ZeroDbY) << "class " << c.DpiClass;
    EXPECT_LT(View.Plot().Right, Size.cx) << "the plot fits the view";
    // The framework calls TearDown again after the body, so it has to bear two calls in a row.
    TearDown();
  }
}

TEST_F(SpectrumSetters, FrequencyAndGainMapToTheEdgesAndBack) {
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    Give(Output{});
    const int l = View.Plot().Left, r = View.Plot().Right, rows = View.Plot().RowHeight;
    EXPECT_EQ(View.FrequencyX(20), l);
    EXPECT_EQ(View.FrequencyX(20000), r);
    // Read after this class's layout, since the scale belongs to no one view. At class 0 the
    // plot's 954 pixels hold three decades, about 318 each: log10(50) * 318 is 540.3, cut to 540,
    // so 1 kHz lies at x 570.
    EXPECT_EQ(View.FrequencyX(1000), l + static_cast<int>(std::log10(50.0) * CSpectrum::PixelsPerDecade()));
    EXPECT_EQ(View.FrequencyAt(l), 20u);
    EXPECT_EQ(View.FrequencyAt(r), 20000u);
    EXPECT_EQ(View.FrequencyAt(l - 40), 20u) << "left of the plot";
    EXPECT_EQ(View.FrequencyAt(r + 40), 20000u) << "right of the plot";
    // FrequencyX cuts to a whole pixel, and at class 0 one pixel is a factor of 10^(1/318), about
    // 0.7 percent; 1 percent allows for that and little more.
    for (int f : {20, 100, 1000, 19999}) EXPECT_NEAR(View.FrequencyAt(View.FrequencyX(f)), f, f * 0.01);

    EXPECT_EQ(View.GainY(0), View.Plot().ZeroDbY);
    EXPECT_EQ(View.GainY(15), View.Plot().Bottom - 6 * rows) << "+15 dB on the top grid line";
    EXPECT_EQ(View.GainY(-15), View.Plot().Bottom);
    EXPECT_DOUBLE_EQ(View.GainAt(View.Plot().Bottom - 6 * rows), 15.0);
    EXPECT_DOUBLE_EQ(View.GainAt(View.Plot().Bottom), -15.0);
    EXPECT_DOUBLE_EQ(View.GainAt(View.Plot().ZeroDbY), 0.0);
    EXPECT_DOUBLE_EQ(View.GainAt(View.Plot().Top - 1), 15.0) << "above the plot";
    EXPECT_DOUBLE_EQ(View.GainAt(View.Plot().Bottom + 5), -15.0) << "below the plot";
    TearDown();
  }
}

TEST_F(SpectrumSetters, OutOfRangeValuesAreKept) {
  MakeView(0);
  Output o;
  Give(o);
  int freqs[kBands], codes[kBands];
  double qs[kBands];
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int badFreqs[] = {0, 19, 20001, -5};
  const int badCodes[] = {-1, 301, 1000, -150};
  // NaN answers false to both q < low and q > high, so only a check phrased as what it accepts
  // refuses it.
  const double badQs[] = {0.0, 0.05, 10.5, nan};
  for (int b = 0; b < kBands; ++b) {
    freqs[b] = badFreqs[b % 4];
    codes[b] = badCodes[b % 4];
    qs[b] = badQs[b % 4];
  }
  View.SetCurrentFrequencies(freqs, kBands);
  View.SetCurrentGains(codes, kBands);
  View.SetCurrentQs(qs, kBands);
  for (int b = 0; b < kBands; ++b) {
    EXPECT_EQ(View.GetCurrentFrequencies()[b], static_cast<unsigned>(kCentres[b])) << "band " << b;
    EXPECT_EQ(View.GetCurrentGains()[b], 0.0) << "band " << b;
    EXPECT_EQ(View.GetCurrentQs()[b], 4.32) << "band " << b;
  }
  View.SetCrossover(19, 20001, 2, 3, 0, 1, FALSE);
  EXPECT_EQ(View.GetHpfFrequency(), 20u);
  EXPECT_EQ(View.GetLpfFrequency(), 20000u);
  View.SetCrossover(0, -1, 2, 3, 0, 1, FALSE);
  EXPECT_EQ(View.GetHpfFrequency(), 20u);
  EXPECT_EQ(View.GetLpfFrequency(), 20000u);

  // Whole tables: only valid entries, and never more than 12 x 31 of them.
  std::vector<int> many(5000, 25);
  // A count too large for the whole table is cut to it, not refused: the cell checked, 11 * 31 +
  // 30 = 371, is the last of the 372.
  View.SetChannelFrequencies(many.data(), 5000);
  EXPECT_EQ(View.m_uAllFreq[11][30], 25u);
  std::vector<double> q(372, 11.0);
  View.SetChannelQs(q.data(), 372);
  EXPECT_EQ(View.m_dAllQ[3][3], 4.32);

  const int good[] = {30, 301};
  // Here a count over 31 is refused outright, before any read, as this array holds two entries.
  // Had the first been taken, band 0 would stand at 30 Hz.
  View.SetCurrentFrequencies(good, 32);
  EXPECT_EQ(View.GetCurrentFrequencies()[0], 20u) << "a count of 32 copies nothing";
  View.SetCurrentGains(good, 2);
  // A code counts tenths of a dB down from +15: (150 - 30) / 10 = 12. The bad second entry does
  // not undo the first.
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[0], 12.0);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[1], 0.0) << "code 301 keeps the gain";
}

TEST_F(SpectrumSetters, SlopeIndexesSelectionsAndOverlay) {
  MakeView(0);
  Give(Output{});
  // Index 0 is a real slope, 12, and 7 is off. Flag 2 marks the high-pass and 1 the low-pass, so
  // this call leaves 2 and the next one 1.
  View.SetCrossover(100, 10000, 0, 7, 0, 1, FALSE);
  EXPECT_EQ(View.m_nHpfSlope, 12);
  EXPECT_EQ(View.m_nLpfSlope, 0);
  EXPECT_EQ(View.m_nFilterFlags, 2);
  View.SetCrossover(100, 10000, -1, 6, 0, 1, FALSE);
  EXPECT_EQ(View.m_nHpfSlope, 0) << "a negative index is off";
  EXPECT_EQ(View.m_nLpfSlope, 48);
  EXPECT_EQ(View.m_nFilterFlags, 1);

  EXPECT_FALSE(View.SelectQBand(31));
  EXPECT_TRUE(View.SelectQBand(4));
  EXPECT_EQ(View.m_nQBand, 4);
  View.SetMarkerHighlight(5);
  EXPECT_EQ(View.m_nMarkerHighlight, 1);
  EXPECT_EQ(View.m_nQBand, -1) << "one of band and filter area at a time";
  // Clearing with -1 counts as success and drops the marker highlight too, though no band takes
  // its place.
  EXPECT_TRUE(View.SelectQBand(-1));
  EXPECT_EQ(View.m_nMarkerHighlight, -1);

  View.ToggleOverlayChannel(3);
  View.ToggleOverlayChannel(12);
  View.ToggleOverlayChannel(-1);
  EXPECT_EQ(View.GetOverlayMask(), 1 << 3);
}

}  // namespace
}  // namespace curve_view_test
