/*
 * Drives the curve view as its owner would, in a real host window at a chosen DPI class. MakeView
 * creates host and view, Give then hands the view one set of settings, and Render paints it off
 * screen and returns the pixels. Size is set by MakeView and shared by Render and At, so MakeView
 * has to come first. Screen turns view coordinates into the screen positions that injected mouse
 * input needs.
 */
#include "curve_view_fixture.h"

#include "controls/drag_hook.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "test_support/test_seams.h"
#include "ui/dpi.h"

namespace curve_view_test {

const int kCentres[kBands] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                              250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                              3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Starts with each band at its own centre and a flat gain, so a test sets only what it is about.
Output::Output() {
  for (int b = 0; b < kBands; ++b) {
    Freqs[b] = kCentres[b];
    Codes[b] = kFlatCode;
    Qs[b] = 4.32;
  }
}

void SpectrumTest::SetUp() {
  platform::test::SetUiThread();
}

void SpectrumTest::TearDown() {
  // The child goes before its parent. The checks let a test call this between two views, and the
  // DPI settings are reset so that the next test does not inherit them.
  if (View.m_hWnd) View.DestroyWindow();
  if (Host.m_hWnd) Host.DestroyWindow();
  Pump();
  ScreenDpiX = 0;
  platform::SetDpiSetting(0);
}

void SpectrumTest::MakeView(int dpiClass, SIZE size) {
  // Both DPI settings are made before the windows exist, so the view is created at the class under
  // test.
  ScreenDpiX = kClassDpi[dpiClass];
  platform::SetDpiSetting(kClassDpi[dpiClass]);
  Size = size;
  const RECT host{kHostOrigin.x, kHostOrigin.y, kHostOrigin.x + size.cx + 40, kHostOrigin.y + size.cy + 40};
  ASSERT_TRUE(Host.CreateEx(0, L"VeltraCurveViewHost", L"", WS_POPUP | WS_VISIBLE, host, nullptr, 0));
  ASSERT_TRUE(View.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, RECT{0, 0, size.cx, size.cy}, &Host, 1233));
  Pump();
}

void SpectrumTest::Give(const Output& o, int channel, BOOL redraw) {
  View.SetCurrentQs(o.Qs.data(), kBands);
  View.SetCurrentFrequencies(o.Freqs.data(), kBands);
  View.SetCurrentGains(o.Codes.data(), kBands);
  std::vector<int> freqs(12 * kBands), codes(12 * kBands);
  std::vector<double> qs(12 * kBands);
  // All twelve channels get the same values, stored channel after channel: with 31 bands, channel
  // 2 band 17 is entry 79. The choice of channel therefore does not change the curve.
  for (int c = 0; c < 12; ++c)
    for (int b = 0; b < kBands; ++b) {
      freqs[c * kBands + b] = o.Freqs[b];
      codes[c * kBands + b] = o.Codes[b];
      qs[c * kBands + b] = o.Qs[b];
    }
  View.SetChannelQs(qs.data(), 12 * kBands);
  View.SetChannelFrequencies(freqs.data(), 12 * kBands);
  View.SetChannelGains(codes.data(), 12 * kBands);
  RECT client;
  View.GetClientRect(&client);
  View.SetPlotRect(client);
  View.SetCrossover(o.Hpf, o.Lpf, o.HpfSlope, o.LpfSlope, o.HpfType, o.LpfType, FALSE);
  const int hpf[12] = {o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf, o.Hpf};
  const int lpf[12] = {o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf, o.Lpf};
  int hs[12], ls[12], ht[12], lt[12];
  for (int c = 0; c < 12; ++c) hs[c] = o.HpfSlope, ls[c] = o.LpfSlope, ht[c] = o.HpfType, lt[c] = o.LpfType;
  View.SetAllCrossovers(hpf, lpf, hs, ls, ht, lt);
  View.SetCurrentChannel(channel, redraw);
  // Clears highlight and hover left by earlier input, which could otherwise show up in the next
  // picture.
  View.SetMarkerHighlight(-1);
  View.m_nHoverBand = -1;
  View.m_nHoverMarker = -1;
  View.SetEditMode(1);
}

std::vector<std::uint32_t> SpectrumTest::Render() {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, Size.cx, Size.cy);
  CBitmap* old = dc.SelectObject(&bitmap);
  View.Render(&dc, RECT{0, 0, Size.cx, Size.cy});
  std::vector<std::uint32_t> image(static_cast<std::size_t>(Size.cx * Size.cy));
  for (int y = 0; y < Size.cy; ++y)
    for (int x = 0; x < Size.cx; ++x) image[static_cast<std::size_t>(y * Size.cx + x)] = dc.GetPixel(x, y);
  // The bitmap is destroyed before the device context, so it must be deselected first.
  dc.SelectObject(old);
  return image;
}

COLORREF SpectrumTest::At(const std::vector<std::uint32_t>& image, int x, int y) const {
  // Rows follow one another without padding, so the image must come from Render at the present
  // Size.
  return image[static_cast<std::size_t>(y * Size.cx + x)];
}

POINT SpectrumTest::Screen(int x, int y) const {
  return platform::test::ClientPointOnScreen(View.m_hWnd, POINT{x, y});
}

void SpectrumTest::Pump() {
  platform::PumpPending();
}

}  // namespace curve_view_test
