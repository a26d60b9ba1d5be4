// The curve view's state: the setters, the getters and the geometry of bands and filters.
#include "controls/curve_view.h"
#include "look/palette.h"
#include "model/model.h"

#include "controls/drag_hook.h"
#include "ui/dpi.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds what the curve view draws and turns it into pixels. Setters filter incoming frequencies,
// gain codes, Qs and filter settings into two stores: one set for the current channel, and arrays
// covering all channels. ComputeLayout derives the plot frame from the client rectangle, and the
// conversions between frequency or gain and pixels rest on it, so it must run before shapes are
// computed. The shape methods then write control points into m_Bezier, which has one set of points
// shared by all channels. Painting and dragging read these points, and the hit tests here locate
// the crossover markers.
constexpr int kMaxGainCode = 300;
constexpr int kSlopeOffIndex = 7;
constexpr int kAllBands = 31;
// Flag bits that are set when a filter is off. The painting code ORs in the same bits as plain 1
// and 2 for a filter whose frequency was never given, so the values must stay in step.
constexpr int kHpfOff = 1;
constexpr int kLpfOff = 2;
// The frequency axis starts at 20 Hz, so this logarithm is subtracted to make 20 Hz fall on
// m_nLeft.
const double kLog20 = std::log10(20.0);

bool FrequencyOk(long long f) {
  return f >= kMinFreq && f <= kMaxFreq;
}
bool QOk(double q) {
  return q >= kMinQ && q <= kMaxQ;  // false for NaN
}
bool GainCodeOk(int code) {
  return code >= 0 && code <= kMaxGainCode;
}
double GainOfCode(int code) {
  // Codes count tenths of a dB downwards from +15: code 0 is +15 dB, 120 is +3 dB, 150 is 0 dB and
  // 300 is -15 dB.
  return 15.0 - code / 10.0;
}
// Stores value into field; true when that changed it.
template <typename T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Slope in dB/Oct of a slope index, 0 for off.
int SlopeOfIndex(int index) {
  // The cast turns a negative index into a huge unsigned number, so one comparison rejects both
  // ends. Index 2 gives 24 dB/Oct, while 7 or -1 gives 0.
  return static_cast<unsigned>(index) < kSlopeOffIndex ? 12 + 6 * index : 0;
}

// How far below the reference 0 dB line a filter's far control point lies, by slope and
// type; 0 for a slope without a shape (off).
constexpr double kReferencePixelsPerDecade = 318.0;
constexpr double kReferenceRowHeight = 30.0;
constexpr int kReferenceZeroDbY = 101;

// The table holds y positions of the reference plot, so its 0 dB line is subtracted: slope 24 with
// type 0 gives 1750 - 101 = 1649. Any type other than 0 takes the Bessel column.
int FarDepth(int slope, int type) {
  struct Row {
    int Slope, Butterworth, Bessel;
  };
  static constexpr Row kRows[] = {{6, 500, 430},    {12, 900, 750},   {18, 1350, 1200}, {24, 1750, 1400},
                                  {30, 2150, 1700}, {36, 2550, 2000}, {42, 2900, 2150}, {48, 3600, 2500}};
  for (const Row& row : kRows)
    if (row.Slope == slope) return (type == 0 ? row.Butterworth : row.Bessel) - kReferenceZeroDbY;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSpectrum, CStatic)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSpectrum::CSpectrum() {
  m_brBack.CreateSolidBrush(look::kCurveGround);
  m_penGrid.CreatePen(PS_SOLID, 0, look::kCurveGrid);
}

CSpectrum::~CSpectrum() {
  // GDI cannot delete a bitmap that is still selected into a device context, so the old one goes
  // back in before the members are destroyed.
  if (LayerOld) LayerDc.SelectObject(LayerOld);
}

// --- setters ---------------------------------------------------------------------------

void CSpectrum::SetPlotRect(RECT rect) {
  m_rcClient = rect;
  // The layout must come first, because the band points are placed from the edges and row height
  // it sets.
  ComputeLayout();
  ComputeBandPoints(FALSE, kAllBands);
}

void CSpectrum::SetCurrentChannel(int channel, BOOL redraw) {
  if (channel < 0 || channel >= kChannels) return;
  m_Bezier.SetCurveColor(channel);
  m_nCurChannel = channel;
  if (redraw == 1) Invalidate(FALSE);
}

void CSpectrum::SetEditMode(BYTE mode) {
  m_bEditMode = mode;
  Invalidate(TRUE);
}

void CSpectrum::SetCurrentFrequencies(const int* freqs, int count) {
  // A bad count rejects the whole call, whereas a single value out of range only leaves that
  // band's previous value. The band points are not recomputed here.
  if (!freqs || count < 0 || count >= 32) return;
  for (int i = 0; i < count && i < kBands; ++i)
    if (FrequencyOk(freqs[i])) m_uFreq[i] = static_cast<unsigned>(freqs[i]);
}

void CSpectrum::SetCurrentGains(const int* codes, int count) {
  if (!codes || count < 0 || count >= 32) return;
  for (int i = 0; i < count && i < kBands; ++i)
    if (GainCodeOk(codes[i])) m_dGain[i] = GainOfCode(codes[i]);
}

void CSpectrum::SetCurrentQs(const double* qs, int count) {
  if (!qs || count < 0 || count >= 32) return;
  for (int i = 0; i < count && i < kBands; ++i)
    if (QOk(qs[i])) m_dQ[i] = qs[i];
}

bool CSpectrum::SetChannelFrequencies(const int* freqs, int count) {
  if (!freqs) return false;
  // The two-dimensional array is walked as one run, channel after channel: entry i belongs to
  // channel i / kBands, band i % kBands.
  unsigned* flat = &m_uAllFreq[0][0];
  bool changed = false;
  for (int i = 0; i < count && i < kChannels * kBands; ++i)
    if (FrequencyOk(freqs[i])) changed |= Store(flat[i], static_cast<unsigned>(freqs[i]));
  return changed;
}

bool CSpectrum::SetChannelGains(const int* codes, int count) {
  if (!codes) return false;
  double* flat = &m_dAllGain[0][0];
  bool changed = false;
  for (int i = 0; i < count && i < kChannels * kBands; ++i)
    if (GainCodeOk(codes[i])) changed |= Store(flat[i], GainOfCode(codes[i]));
  return changed;
}

bool CSpectrum::SetChannelQs(const double* qs, int count) {
  if (!qs) return false;
  double* flat = &m_dAllQ[0][0];
  bool changed = false;
  for (int i = 0; i < count && i < kChannels * kBands; ++i)
    if (QOk(qs[i])) changed |= Store(flat[i], qs[i]);
  return changed;
}

bool CSpectrum::SetCrossover(int hpfFreq, int lpfFreq, int hpfSlope, int lpfSlope, int hpfType, int lpfType,
                             BOOL redraw) {
  bool changed = false;
  if (FrequencyOk(hpfFreq)) changed |= Store(m_uHpfFreq, static_cast<unsigned>(hpfFreq));
  if (FrequencyOk(lpfFreq)) changed |= Store(m_uLpfFreq, static_cast<unsigned>(lpfFreq));
  // Unlike a frequency out of range, which keeps the old value, a slope index out of range
  // switches the filter off.
  changed |= Store(m_nHpfSlope, SlopeOfIndex(hpfSlope));
  changed |= Store(m_nLpfSlope, SlopeOfIndex(lpfSlope));
  // Derived from the stored slopes, so it has to follow both slope updates.
  m_nFilterFlags = (m_nHpfSlope ? 0 : kHpfOff) | (m_nLpfSlope ? 0 : kLpfOff);
  changed |= Store(m_nHpfType, hpfType);
  changed |= Store(m_nLpfType, lpfType);
  ComputeCrossoverPoints();
  if (redraw == 1) Invalidate(FALSE);
  return changed;
}

bool CSpectrum::SetAllCrossovers(const int* hpfFreqs, const int* lpfFreqs, const int* hpfSlopes,
                                 const int* lpfSlopes, const int* hpfTypes, const int* lpfTypes) {
  if (!hpfFreqs || !lpfFreqs || !hpfSlopes || !lpfSlopes || !hpfTypes || !lpfTypes) return false;
  bool changed = false;
  // Each array must hold kChannels entries. No points are computed here, since m_Bezier has room
  // for one channel's filters at a time; painting fills them in per channel.
  for (int c = 0; c < kChannels; ++c) {
    if (FrequencyOk(hpfFreqs[c])) changed |= Store(m_nAllHpfFreq[c], hpfFreqs[c]);
    if (FrequencyOk(lpfFreqs[c])) changed |= Store(m_nAllLpfFreq[c], lpfFreqs[c]);
    changed |= Store(m_nAllHpfSlope[c], SlopeOfIndex(hpfSlopes[c]));
    changed |= Store(m_nAllLpfSlope[c], SlopeOfIndex(lpfSlopes[c]));
    m_nAllFilterFlags[c] = (m_nAllHpfSlope[c] ? 0 : kHpfOff) | (m_nAllLpfSlope[c] ? 0 : kLpfOff);
    changed |= Store(m_nAllHpfType[c], hpfTypes[c]);
    changed |= Store(m_nAllLpfType[c], lpfTypes[c]);
  }
  return changed;
}

BOOL CSpectrum::SelectQBand(int band) {
  if (band >= kBands) return FALSE;
  // Any negative band clears the selection. A selected band and a highlighted marker exclude each
  // other, so each setter resets the other's field.
  m_nQBand = band < 0 ? -1 : band;
  m_nMarkerHighlight = -1;
  Invalidate(TRUE);
  return TRUE;
}

void CSpectrum::SetMarkerHighlight(int which) {
  // Normalises to -1 for none, 0 for the high-pass marker and 1 for the low-pass one. This setter
  // does not repaint; the caller must invalidate.
  m_nMarkerHighlight = which < 0 ? -1 : (which == 0 ? 0 : 1);
  m_nQBand = -1;
}

void CSpectrum::ToggleOverlayChannel(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  m_nOverlayMask ^= 1 << channel;
}

// --- geometry --------------------------------------------------------------------------

int CSpectrum::PixelsPerDecade() {
  if (ScreenDpiX < 110) return 318;
  if (ScreenDpiX < 132) return 360;
  if (ScreenDpiX < 158) return 450;
  if (ScreenDpiX < 188) return 546;
  return 590;
}

// Splits the height into six rows of 5 dB, sharing the remainder between top and bottom. A client
// height of 214 from y 0 gives h 182, c 1, rows of 30, top 11, bottom 191 and the 0 dB line at
// 101. Too small a height leaves the row height at 0 or below, which painting and hit tests take
// as not laid out.
void CSpectrum::ComputeLayout() {
  const RECT& r = m_rcClient;
  const int h = (r.bottom - r.top) - 32;
  const int c = (h % 6) / 2;
  m_nBottom = r.bottom - 22 - c;
  m_nTop = 10 + c;
  m_nRowHeight = h / 6;
  const int w = r.right - r.left;
  const int span = 3 * PixelsPerDecade();
  // Spare width is halved to centre the three decades: with w 1100 and span 954 the left edge
  // moves in by 30 + 53. A narrower view keeps the 30 px margin and the plot runs on past the
  // right.
  m_nLeft = span + 40 < w ? r.left + 30 + (w - span - 40) / 2 : r.left + 30;
  m_nRight = m_nLeft + span;
  m_nZeroDbY = m_nBottom - 3 * m_nRowHeight;
}

// The frequency must be above 0, as its logarithm is taken; callers skip bands and filters not
// given yet. At 318 px per decade, 200 Hz lies 318 px right of m_nLeft.
int CSpectrum::FrequencyX(double freq) const {
  return m_nLeft + static_cast<int>((std::log10(freq) - kLog20) * PixelsPerDecade());
}

unsigned int CSpectrum::FrequencyAt(int x) const {
  // Inverse of FrequencyX, but only as fine as the pixels: at 318 px per decade one pixel is a
  // step of about 0.7 percent.
  const double f = std::pow(10.0, static_cast<double>(x - m_nLeft) / PixelsPerDecade() + kLog20);
  return static_cast<unsigned>(std::clamp(f, double(kMinFreq), double(kMaxFreq)));
}

int CSpectrum::GainY(double gain) const {
  // One row is 5 dB and y grows downwards, so with rows of 30 a gain of +10 dB lies 60 px above
  // the 0 dB line.
  return static_cast<int>(m_nZeroDbY - m_nRowHeight * gain / 5.0);
}

double CSpectrum::GainAt(int y) const {
  // Guards the division below while there is no layout.
  if (m_nRowHeight <= 0) return 0;
  return std::clamp((m_nZeroDbY - y) * (5.0 / m_nRowHeight), -15.0, 15.0);
}

// The band and filter shapes are drawn for the class-0 plot (318 px per decade, 30 px per
// 5 dB, 0 dB line at y 101: the main window's view at 96 DPI). Other classes stretch them by
// their pixels per decade and row height, so that a band keeps its width in octaves and a
// filter its fall in dB per octave on every screen.
double CSpectrum::ShapeScaleX() {
  return PixelsPerDecade() / kReferencePixelsPerDecade;
}

// Sets only the x values, symmetric about xc; q must not be 0. At scale 1 with xc 400 and q 2, the
// outer points are 201 and 599 and the inner ones 380 and 419. Below 0.7 the outer points stop
// widening with falling Q and stay at a fixed distance.
void CSpectrum::BandColumns(int xc, double q, POINT* p) const {
  const double sx = ShapeScaleX();
  const double x = xc;
  if (q >= 0.7) {
    p[0].x = static_cast<int>(x - sx * 398 / q);
    p[1].x = xc;
    p[2].x = static_cast<int>(x - sx * 39.8 / q);
    p[4].x = static_cast<int>(x + sx * 39.8 / q);
    p[5].x = xc;
    p[6].x = static_cast<int>(x + sx * 398 / q);
  } else {
    constexpr double kHalfWidth = 3800.0 / 7.0;
    p[0].x = static_cast<int>(x - sx * kHalfWidth);
    p[1].x = static_cast<int>(x - sx * 35 / q);
    p[2].x = static_cast<int>(x - sx * 30 / q);
    p[4].x = static_cast<int>(x + sx * 30 / q);
    p[5].x = static_cast<int>(x + sx * 35 / q);
    p[6].x = static_cast<int>(x + sx * kHalfWidth);
  }
  p[3].x = xc;
}

void CSpectrum::BandShape(unsigned int freq, double q, double gain, POINT* p) const {
  BandColumns(FrequencyX(freq), q, p);
  const int y0 = m_nZeroDbY;
  const int yG = GainY(gain);
  // The three middle points carry the gain; the outer two on either side stay on the 0 dB line.
  for (int i = 0; i < 7; ++i) p[i].y = (i >= 2 && i <= 4 && gain != 0) ? yG : y0;
}

// The high-pass puts its far point first, to the left, and the low-pass puts it last, to the
// right. Far is 954 reference pixels, three decades. Slope 24 of type 0 drops that point 1649 px
// with rows of 30 and twice as far with rows of 60; slope 0 leaves it on the 0 dB line.
void CSpectrum::CrossoverShape(unsigned int freq, int slope, int type, bool highPass, POINT* p) const {
  const double sx = ShapeScaleX();
  const int x = FrequencyX(freq);
  const int y0 = m_nZeroDbY;
  const int k = static_cast<int>(sx * (type == 0 ? 162 : 321));
  const int near = static_cast<int>(sx * 95);
  const int far = static_cast<int>(sx * 954);
  int farY = y0;
  if (const int depth = FarDepth(slope, type); depth != 0)
    farY = y0 + static_cast<int>(depth * m_nRowHeight / kReferenceRowHeight);
  if (highPass) {
    p[0] = {x - far, farY};
    p[1] = {x, y0};
    p[2] = {x - near, y0};
    p[3] = {x + k, y0};
  } else {
    p[0] = {x - k, y0};
    p[1] = {x + near, y0};
    p[2] = {x, y0};
    p[3] = {x + far, farY};
  }
}

// One band without frequency or Q makes the whole channel count as not given. Gain is not tested,
// because 0 dB is a valid setting. The channel must be in range, as it indexes the arrays
// unchecked.
bool CSpectrum::HasBands(int channel) const {
  for (int b = 0; b < kBands; ++b) {
    const bool given = channel == m_nCurChannel ? (m_uFreq[b] != 0 && m_dQ[b] != 0)
                                                : (m_uAllFreq[channel][b] != 0 && m_dAllQ[channel][b] != 0);
    if (!given) return false;
  }
  return true;
}

void CSpectrum::ComputeBandPoints(BOOL redraw, int band) {
  const int first = band == kAllBands ? 0 : band;
  const int last = band == kAllBands ? kBands - 1 : band;
  if (first < 0 || last >= kBands) return;
  for (int b = first; b <= last; ++b) {
    if (m_uFreq[b] == 0 || m_dQ[b] == 0) continue;  // not given yet
    POINT points[7];
    BandShape(m_uFreq[b], m_dQ[b], m_dGain[b], points);
    m_Bezier.SetBandPoints(points, b);
  }
  if (redraw == 1) Invalidate(FALSE);
}

// Overwrites the same points that the current channel uses. Painting therefore calls this right
// before building or drawing each overlay, and recomputes the current channel's points afterwards.
void CSpectrum::ComputeChannelBandPoints(BOOL redraw, int channel) {
  if (channel < 0 || channel >= kChannels) return;
  for (int b = 0; b < kBands; ++b) {
    if (m_uAllFreq[channel][b] == 0 || m_dAllQ[channel][b] == 0) continue;
    POINT points[7];
    BandShape(m_uAllFreq[channel][b], m_dAllQ[channel][b], m_dAllGain[channel][b], points);
    m_Bezier.SetBandPoints(points, b);
  }
  if (redraw == 1) Invalidate(FALSE);
}

void CSpectrum::ComputeCrossoverPoints() {
  // A frequency out of range leaves that filter's earlier points in place.
  if (FrequencyOk(m_uHpfFreq))
    CrossoverShape(m_uHpfFreq, m_nHpfSlope, m_nHpfType, true, m_Bezier.m_HpfPoints);
  if (FrequencyOk(m_uLpfFreq))
    CrossoverShape(m_uLpfFreq, m_nLpfSlope, m_nLpfType, false, m_Bezier.m_LpfPoints);
}

void CSpectrum::ComputeChannelCrossoverPoints(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  if (FrequencyOk(m_nAllHpfFreq[channel]))
    CrossoverShape(static_cast<unsigned>(m_nAllHpfFreq[channel]), m_nAllHpfSlope[channel],
                   m_nAllHpfType[channel], true, m_Bezier.m_HpfPoints);
  if (FrequencyOk(m_nAllLpfFreq[channel]))
    CrossoverShape(static_cast<unsigned>(m_nAllLpfFreq[channel]), m_nAllLpfSlope[channel],
                   m_nAllLpfType[channel], false, m_Bezier.m_LpfPoints);
}

void CSpectrum::UpdateBandWidth(int band) {
  if (band < 0 || band >= kBands || !QOk(m_dQ[band])) return;
  POINT* p = m_Bezier.m_BandPoints + 7 * band;
  // The centre column is read back from the points rather than from the frequency, so a Q drag
  // changes the width without shifting the band or its gain.
  BandColumns(p[3].x, m_dQ[band], p);
}

POINT CSpectrum::MarkerPlace(int which) const {
  const unsigned freq = which == 0 ? m_uHpfFreq : m_uLpfFreq;
  // The marker starts 5 px left of its frequency, which centres the 10 px hit box on it. The
  // frequency must not be 0 here; InMarkerBox checks that before calling.
  const int x = static_cast<int>((std::log10(freq) - kLog20) * PixelsPerDecade() + m_nLeft - 5);
  return POINT{x, which == 0 ? m_nBottom - 2 * m_nRowHeight : m_nBottom - m_nRowHeight - 15};
}

bool CSpectrum::InMarkerBox(int which, CPoint point) const {
  const unsigned freq = which == 0 ? m_uHpfFreq : m_uLpfFreq;
  if (m_nRowHeight <= 0 || freq == 0) return false;  // not laid out, or no frequency given
  const POINT at = MarkerPlace(which);
  // Both boxes come out 14 px high: the low-pass one starts at m_nBottom - m_nRowHeight - 15 and
  // ends before the same expression with -1.
  const int bottom = which == 0 ? at.y + 14 : m_nBottom - m_nRowHeight - 1;
  return point.x >= at.x && point.x < at.x + 10 && point.y >= at.y && point.y < bottom;
}

int CSpectrum::HitTestMarker(CPoint point) const {
  // The high-pass marker wins where the boxes overlap, which takes close frequencies and rows
  // lower than 29 px.
  if (InMarkerBox(0, point)) return 0;
  if (InMarkerBox(1, point)) return 1;
  return -1;
}
