// The response curve view at DPI class 4 (the main window's view, 1842 x 442 px): the curve
// rebuild of 12 outputs with 31 active bands and both filters each, from nothing and in a
// drag frame where one band changed, and whole paints of the view: still, in a drag frame, and
// with every curve changed.
#include "controls/curve_view.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "ui/dpi.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kOutputs = 12;
constexpr int kBands = 31;
constexpr int kWidth = 1842;
constexpr int kHeight = 442;
constexpr int kCentres[kBands] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                                  250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                  3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Every band of every output boosted or cut, both filters on at every output.
void Fill(CSpectrum& view) {
  ScreenDpiX = 192;
  std::vector<int> freqs(kOutputs * kBands), codes(kOutputs * kBands);
  std::vector<double> qs(kOutputs * kBands);
  for (int c = 0; c < kOutputs; ++c)
    for (int b = 0; b < kBands; ++b) {
      const int i = c * kBands + b;
      freqs[i] = kCentres[b];
      codes[i] = 150 + ((b + c) % 2 ? 1 : -1) * (20 + 7 * ((b * 3 + c) % 13));
      qs[i] = 0.5 + 0.3 * ((b + 2 * c) % 20);
    }
  view.SetCurrentQs(qs.data(), kBands);
  view.SetCurrentFrequencies(freqs.data(), kBands);
  view.SetCurrentGains(codes.data(), kBands);
  view.SetChannelQs(qs.data(), kOutputs * kBands);
  view.SetChannelFrequencies(freqs.data(), kOutputs * kBands);
  view.SetChannelGains(codes.data(), kOutputs * kBands);
  view.SetPlotRect(RECT{0, 0, kWidth, kHeight});
  int hpf[kOutputs], lpf[kOutputs], hs[kOutputs], ls[kOutputs], ht[kOutputs], lt[kOutputs];
  for (int c = 0; c < kOutputs; ++c) {
    hpf[c] = 30 + 10 * c;
    lpf[c] = 8000 + 1000 * c;
    hs[c] = c % 7;
    ls[c] = (c + 3) % 7;
    ht[c] = c % 2;
    lt[c] = (c + 1) % 2;
  }
  view.SetCrossover(hpf[0], lpf[0], hs[0], ls[0], ht[0], lt[0], FALSE);
  view.SetAllCrossovers(hpf, lpf, hs, ls, ht, lt);
  view.SetCurrentChannel(0, FALSE);
}

// The column sums of all 12 outputs, as a paint computes them before drawing.
void Rebuild(CSpectrum& view, curve::CurveCache* caches) {
  CBezier& builder = view.Builder();
  for (int c = 0; c < kOutputs; ++c) {
    if (c == view.m_nCurChannel) {
      view.ComputeBandPoints(FALSE, kBands);
      view.ComputeCrossoverPoints();
    } else {
      view.ComputeChannelBandPoints(FALSE, c);
      view.ComputeChannelCrossoverPoints(c);
    }
    builder.UseCache(&caches[c]);
    builder.BuildColumns(view.Plot().ZeroDbY, view.Plot().Left, view.Plot().Top, view.Plot().Right,
                         view.Plot().Bottom,
                         c == view.m_nCurChannel ? view.m_nFilterFlags : view.m_nAllFilterFlags[c]);
    benchmark::DoNotOptimize(builder.Columns().data());
  }
  builder.UseCache(nullptr);
}

void BmCurveRebuild12OutputsFromNothing(benchmark::State& state) {
  CSpectrum view;
  Fill(view);
  std::vector<curve::CurveCache> caches(kOutputs);
  for (auto _ : state) {
    for (auto& cache : caches) cache.Clear();
    Rebuild(view, caches.data());
  }
}
BENCHMARK(BmCurveRebuild12OutputsFromNothing)->Unit(benchmark::kMicrosecond);

// A drag frame: the current output's band 17 moves by one pixel row each time.
void BmCurveRebuild12OutputsOneBandDragged(benchmark::State& state) {
  CSpectrum view;
  Fill(view);
  std::vector<curve::CurveCache> caches(kOutputs);
  Rebuild(view, caches.data());
  int frame = 0;
  for (auto _ : state) {
    view.m_dGain[17] = (++frame % 2) ? 6.0 : 6.5;
    Rebuild(view, caches.data());
  }
}
BENCHMARK(BmCurveRebuild12OutputsOneBandDragged)->Unit(benchmark::kMicrosecond);

class Canvas {
 public:
  Canvas() {
    Dc.CreateCompatibleDC(nullptr);
    Bitmap.CreateCompatibleBitmap(&Dc, kWidth, kHeight);
    Old = Dc.SelectObject(&Bitmap);
  }
  ~Canvas() { Dc.SelectObject(Old); }
  CDC Dc;
  CBitmap Bitmap;
  CBitmap* Old = nullptr;
};

// What changes between two paints: nothing; the current output's band 17, as in a drag; or a
// band of every output, as after a read or an edit copied to a link group, so that every curve
// is built and drawn again.
enum class Between { kNothing, kCurrentBand, kEveryOutput };

// One whole paint of the view with the given outputs overlaid behind the current one.
void Paint(benchmark::State& state, int overlays, Between between) {
  CSpectrum view;
  Fill(view);
  for (int c = 1; c <= overlays; ++c) view.ToggleOverlayChannel(c);
  view.m_bEditMode = 1;
  view.m_nQBand = 17;
  view.m_nHoverBand = 17;
  std::vector<int> codes(kOutputs * kBands, 150);
  Canvas canvas;
  int frame = 0;
  for (auto _ : state) {
    const bool odd = ++frame % 2;
    if (between == Between::kCurrentBand) view.m_dGain[17] = odd ? 6.0 : 6.5;
    if (between == Between::kEveryOutput) {
      for (int c = 0; c < kOutputs; ++c) codes[c * kBands + 17] = odd ? 90 : 95;
      view.SetChannelGains(codes.data(), kOutputs * kBands);
      view.m_dGain[17] = odd ? 6.0 : 6.5;
    }
    view.Render(&canvas.Dc, RECT{0, 0, kWidth, kHeight});
  }
}

void BmCurveViewPaint12Outputs(benchmark::State& state) {
  Paint(state, kOutputs - 1, Between::kNothing);
}
BENCHMARK(BmCurveViewPaint12Outputs)->Unit(benchmark::kMillisecond);

// The twelve outputs overlaid, every curve changed since the last paint.
void BmCurveViewPaint12OutputsEveryCurveChanged(benchmark::State& state) {
  Paint(state, kOutputs - 1, Between::kEveryOutput);
}
BENCHMARK(BmCurveViewPaint12OutputsEveryCurveChanged)->Unit(benchmark::kMillisecond);

void BmCurveViewPaintDragFrameCurrentOutput(benchmark::State& state) {
  Paint(state, 0, Between::kCurrentBand);
}
BENCHMARK(BmCurveViewPaintDragFrameCurrentOutput)->Unit(benchmark::kMillisecond);

void BmCurveViewPaintDragFrame12Outputs(benchmark::State& state) {
  Paint(state, kOutputs - 1, Between::kCurrentBand);
}
BENCHMARK(BmCurveViewPaintDragFrame12Outputs)->Unit(benchmark::kMillisecond);

}  // namespace
