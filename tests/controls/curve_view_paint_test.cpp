// What the view draws: an empty grid before any values, a crisp one-pixel grid, the labels
// where they belong, the current output's curve over the overlaid ones, the hovered band's
// readout with the gain the model keeps, and no filter that was never given.
#include "curve_view_fixture.h"

#include <cstdlib>
#include <string>

namespace curve_view_test {
namespace {

constexpr COLORREF kBack = RGB(30, 30, 30);
constexpr COLORREF kGrid = RGB(50, 50, 53);
constexpr COLORREF kAxis = RGB(60, 60, 63);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 200, 200);

// Pixels far enough from the background to be ink (curves, text), not grid.
bool Bright(COLORREF c) {
  return GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 100;
}

class PaintFixture : public SpectrumTest {
 protected:
  int Bright(const std::vector<std::uint32_t>& image, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += curve_view_test::Bright(At(image, x, y));
    return n;
  }
  // An ASCII mask of a rectangle: '#' where the pixel is `ink`, '.' elsewhere.
  std::string Mask(const std::vector<std::uint32_t>& image, RECT r, COLORREF ink) const {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s += At(image, x, y) == ink ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  int CurveRows(const std::vector<std::uint32_t>& image, int x, COLORREF ink) const {
    int n = 0;
    for (int y = View.Plot().Top; y <= View.Plot().Bottom; ++y) n += At(image, x, y) == ink;
    return n;
  }
};

TEST_F(PaintFixture, BeforeAnyValuesTheViewIsAnEmptyGrid) {
  MakeView(0);
  RECT client{0, 0, Size.cx, Size.cy};
  View.SetPlotRect(client);
  const auto image = Render();
  for (int y = 0; y < Size.cy; ++y)
    for (int x = 0; x < Size.cx; ++x) {
      const COLORREF c = At(image, x, y);
      ASSERT_FALSE(GetRValue(c) > 200 && GetGValue(c) < 80) << "no curve at " << x << "," << y;
    }
  EXPECT_EQ(Bright(image, RECT{View.Plot().Left + 1, View.Plot().Top, View.Plot().Right, View.Plot().Bottom}),
            0)
      << "no band numbers, markers or values inside the plot";
  EXPECT_GT(Bright(image, RECT{0, View.Plot().Bottom + 2, Size.cx, Size.cy}), 0) << "the frequency labels";
}

TEST_F(PaintFixture, GridLinesAreOnePixelWideAndUnblended) {
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    Give(Output{});
    const auto image = Render();
    const int x300 = View.FrequencyX(300);
    const int x100 = View.FrequencyX(100);
    const int y10 = View.Plot().Bottom - View.Plot().RowHeight;  // -10 dB
    // Around the crossing of the 300 Hz line and the -10 dB line, away from curve and text.
    const RECT around{x300 - 3, y10 - 2, x300 + 4, y10 + 3};
    EXPECT_EQ(Mask(image, around, kGrid),
              "...#...\n"
              "...#...\n"
              "#######\n"
              "...#...\n"
              "...#...\n")
        << "class " << dpiClass;
    EXPECT_EQ(At(image, x300 - 1, y10 - 1), kBack) << "class " << dpiClass;
    for (int y = View.Plot().Top + 2; y < View.Plot().Bottom; y += 7) {
      if (std::abs(y - View.Plot().ZeroDbY) <= 2 || (y - View.Plot().Bottom) % View.Plot().RowHeight == 0)
        continue;
      EXPECT_EQ(At(image, x100, y), kAxis) << "the 100 Hz line, class " << dpiClass << " row " << y;
    }
    TearDown();
  }
}

TEST_F(PaintFixture, LabelsStandBelowThePlotAndLeftOfIt) {
  for (int dpiClass : {0, 4}) {
    MakeView(dpiClass);
    Give(Output{});
    const auto image = Render();
    const int textHeight = dpiClass == 0 ? 12 : 18;
    for (int f : {20, 100, 1000, 10000, 20000}) {
      const int x = View.FrequencyX(f);
      EXPECT_GT(
          Bright(image, RECT{x - 16, View.Plot().Bottom + 4, x + 16, View.Plot().Bottom + 4 + textHeight}), 4)
          << f << " Hz, class " << dpiClass;
    }
    for (int k = 0; k <= 6; ++k) {
      const int y = View.Plot().Bottom - k * View.Plot().RowHeight;
      EXPECT_GT(Bright(image, RECT{0, y - 8, View.Plot().Left - 1, y + 8}), 4)
          << "row " << k << ", class " << dpiClass;
    }
    TearDown();
  }
}

TEST_F(PaintFixture, TheCurrentOutputsCurveIsDrawnOverTheOverlaidOnes) {
  MakeView(0);
  Output o;
  o.Codes[17] = 30;  // +12 dB at 1 kHz on every output
  Give(o, 0);
  View.ToggleOverlayChannel(3);
  View.ToggleOverlayChannel(0);  // the current output is never drawn twice
  const auto image = Render();
  const int x = View.FrequencyX(1000) + 40;
  EXPECT_GT(CurveRows(image, x, kRed), 0) << "the current output (CH1) in front";
  EXPECT_EQ(CurveRows(image, x, kCyan), 0) << "CH4 hidden behind it where they coincide";

  o.Codes[17] = 150;  // CH1 flat, CH4 keeps its boost
  View.SetCurrentGains(o.Codes.data(), kBands);
  const auto second = Render();
  EXPECT_GT(CurveRows(second, x, kCyan), 0) << "CH4 shows where CH1 differs";
  EXPECT_EQ(At(second, x, View.Plot().ZeroDbY), kRed) << "CH1 on its 0 dB line";
}

// A drag leaves the view a gain between two tenths; the model keeps its code truncated toward 0 dB
// and the gain box shows that code. The readout shows the same, not the gain rounded.
TEST_F(PaintFixture, TheBandReadoutShowsTheGainTheModelKeepsAsTheGainBoxShowsIt) {
  struct GainCase {
    double Gain;
    const wchar_t* Readout;
  };
  const GainCase kCases[] = {
      {6.33, L"F:1600 Q:4.32 G:6.4"},   {-0.04, L"F:1600 Q:4.32 G:0.0"},    {0.04, L"F:1600 Q:4.32 G:0.1"},
      {-2.46, L"F:1600 Q:4.32 G:-2.4"}, {-14.99, L"F:1600 Q:4.32 G:-14.9"}, {14.96, L"F:1600 Q:4.32 G:15.0"},
      {6.4, L"F:1600 Q:4.32 G:6.4"},    {-7.0, L"F:1600 Q:4.32 G:-7.0"},
  };
  constexpr int kBand1600 = 19;
  MakeView(0);
  Give(Output{});
  for (const GainCase& c : kCases) {
    View.m_dGain[kBand1600] = c.Gain;
    EXPECT_EQ(std::wstring(View.BandInfoText(kBand1600).GetString()), c.Readout) << c.Gain;
  }
  // The readout's ink, its edges blended into the ground: blue with hardly any red.
  const auto readoutPixels = [&](const std::vector<std::uint32_t>& image) {
    int n = 0;
    for (int y = 0; y < Size.cy; ++y)
      for (int x = 0; x < Size.cx; ++x) {
        const COLORREF c = At(image, x, y);
        n += GetRValue(c) < 25 && GetBValue(c) > 100 && GetBValue(c) > GetGValue(c);
      }
    return n;
  };
  EXPECT_EQ(readoutPixels(Render()), 0) << "no band hovered, no readout";
  View.m_nHoverBand = kBand1600;
  EXPECT_GT(readoutPixels(Render()), 0) << "the hovered band's readout is drawn";
}

TEST_F(PaintFixture, AFilterThatWasNeverGivenIsNotDrawn) {
  MakeView(0);
  // Bands, but no crossover yet: the filters' slopes are 0 and their points unknown.
  const Output o;
  View.SetCurrentQs(o.Qs.data(), kBands);
  View.SetCurrentFrequencies(o.Freqs.data(), kBands);
  View.SetCurrentGains(o.Codes.data(), kBands);
  View.SetPlotRect(RECT{0, 0, Size.cx, Size.cy});
  const auto image = Render();
  int onZero = 0, elsewhere = 0;
  for (int x = View.Plot().Left + 2; x < View.Plot().Right - 2; ++x) {
    for (int y = View.Plot().Top; y <= View.Plot().Bottom; ++y) {
      if (At(image, x, y) != kRed) continue;
      (std::abs(y - View.Plot().ZeroDbY) <= 1 ? onZero : elsewhere) += 1;
    }
  }
  EXPECT_GT(onZero, (View.Plot().Right - View.Plot().Left) / 2) << "the flat EQ is drawn on the 0 dB line";
  EXPECT_EQ(elsewhere, 0) << "and nothing of a filter";
}

}  // namespace
}  // namespace curve_view_test
