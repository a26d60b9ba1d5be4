// A curve view on a host window at a chosen DPI class, with the test thread as the UI
// thread, and the values the main window hands it at start (every band at its centre
// frequency, 0 dB and Q 4.32, both filters off).
#pragma once

#include "controls/curve_view.h"
#include "platform/wnd.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace curve_view_test {

constexpr int kBands = 31;
constexpr int kFlatCode = 150;
constexpr int kOff = 7;
extern const int kCentres[kBands];

// Client sizes of the main window's view (template 567 x 122 dialog units) by DPI class.
constexpr SIZE kViewSize[5] = {{992, 213}, {1134, 274}, {1417, 335}, {1701, 381}, {1842, 442}};
constexpr int kClassDpi[5] = {96, 120, 144, 168, 192};

// One output's values in the model's form.
struct Output {
  std::array<int, kBands> Freqs{};
  std::array<int, kBands> Codes{};
  std::array<double, kBands> Qs{};
  int Hpf = 20, Lpf = 20000, HpfSlope = kOff, LpfSlope = kOff, HpfType = 0, LpfType = 0;
  Output();
};

class SpectrumTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the view at client size `size` for DPI class `dpiClass` (screen origin of the
  // host at kHostOrigin), without values.
  void MakeView(int dpiClass, SIZE size);
  void MakeView(int dpiClass) { MakeView(dpiClass, kViewSize[dpiClass]); }
  // Hands `output` to the view as the current channel `channel` (and as that row of every
  // channel), as the main window's refresh does.
  void Give(const Output& output, int channel = 0, BOOL redraw = TRUE);
  // The view's rendering into a bitmap of its client size.
  std::vector<std::uint32_t> Render();
  COLORREF At(const std::vector<std::uint32_t>& image, int x, int y) const;
  // The screen point of a client point of the view.
  POINT Screen(int x, int y) const;
  static void Pump();

  static constexpr POINT kHostOrigin{200, 150};
  CWnd Host;
  CSpectrum View;
  SIZE Size{};
};

}  // namespace curve_view_test
