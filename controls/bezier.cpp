/*
 * Draws a response curve from cubic Bezier segments, two per band and one for each of two filters,
 * and tells which band or handle lies under the mouse. The band points and the colour are set
 * first. DrawResponse then samples the selected shape for its filled area and lets BuildColumns
 * sum the segments into ColumnPoints, one point per pixel column, with y growing downwards.
 * ActiveCache must point to a cache by then, because segments and their sum come from it. The
 * summed columns are cut into runs inside the plot, thinned by Simplify and stroked.
 */
#include "controls/bezier.h"

#include "platform/dc.h"
#include "skin/curve_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using curve::PlotSpan;
using curve::SegmentStart;

constexpr int kBands = curve::kBandCount;
// Two cubics of four points each share point 3, the band's centre, which makes seven points.
constexpr int kPointsPerBand = 7;
constexpr int kSamples = curve::kSamplesPerSegment;
constexpr int kFillPoints = 2 * kSamples;
// The filled area of a filter: its 39 samples and two corners of the plot.
constexpr int kFilterFillPoints = kSamples + 2;
constexpr float kCurveWidth = 2.0f;
// Half the side of the square around a band's centre that catches the mouse.
constexpr int kBandHitRadius = 8;

const Gdiplus::Color kSelectedAreaColour{128, 69, 41, 22};

// Left and top belong to the area, right and bottom do not, so a radius of 8 around x = 100
// catches 92 to 107.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

// The points of a run without those that lie within kFlatness px of the line through their
// kept neighbours (Douglas-Peucker). A run has one point per column, so a smooth curve keeps
// a few in ten; the spline through them stays within a fraction of a pixel of the full one
// and strokes several times faster.
constexpr float kFlatness = 0.1f;

// Works through a stack of index spans instead of recursion. Both end points are always kept, and
// the survivors stay in their original order. The result is the caller's own buffer, so the next
// call with that buffer overwrites it.
const std::vector<Gdiplus::PointF>& Simplify(const Gdiplus::PointF* points, int count,
                                             std::vector<Gdiplus::PointF>& kept) {
  kept.clear();
  if (count <= 2) {
    kept.assign(points, points + count);
    return kept;
  }
  std::vector<char> keep(static_cast<std::size_t>(count), 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<int, int>> spans{{0, count - 1}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    const float dx = points[b].X - points[a].X, dy = points[b].Y - points[a].Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    float farthest = 0;
    int at = -1;
    for (int i = a + 1; i < b; ++i) {
      // This is the distance from the line multiplied by the line's length, which is why the limit
      // below is scaled by the length too. For a span 100 px long the limit is 10, which stands
      // for 0.1 px.
      const float d = std::fabs((points[i].X - points[a].X) * dy - (points[i].Y - points[a].Y) * dx);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    // Points exactly on the line leave at as -1, and the span is dropped without a split.
    if (at >= 0 && farthest > kFlatness * length) {
      keep[static_cast<std::size_t>(at)] = 1;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
  for (int i = 0; i < count; ++i)
    if (keep[static_cast<std::size_t>(i)]) kept.push_back(points[i]);
  return kept;
}

}  // namespace

CBezier::CBezier() : m_BandPoints{}, m_HpfPoints{}, m_LpfPoints{}, m_nPointsPerBand(kPointsPerBand) {}

CBezier::~CBezier() = default;

void CBezier::SetCurveColor(int index) {
  m_nColorIndex = index;
}

// Reads seven points from the caller and copies them; a band out of range changes nothing.
void CBezier::SetBandPoints(const POINT* points, int band) {
  if (band < 0 || band >= kBands) return;
  std::copy(points, points + kPointsPerBand, m_BandPoints + kPointsPerBand * band);
}

// Evaluates the Bernstein form without calling a power function: each step adds one term and
// multiplies the sum by s, so earlier terms collect their powers of s on the way. It needs n of at
// least 1 and n + 1 points. With n = 3, t = 0.5 and y values 0, 8, 8, 0, the sum runs 0, 6, 6, and
// the result is 6.
Gdiplus::PointF CBezier::BezierPoint(int n, const POINT* points, double t) {
  const double s = 1.0 - t;
  if (n == 3) {
    // The loop below unrolled for the cubic, in the same order of operations.
    const double t2 = t * t;
    double x = points[0].x * s;
    double y = points[0].y * s;
    x = (x + t * 3 * points[1].x) * s;
    y = (y + t * 3 * points[1].y) * s;
    x = (x + t2 * 3 * points[2].x) * s;
    y = (y + t2 * 3 * points[2].y) * s;
    x += t2 * t * points[3].x;
    y += t2 * t * points[3].y;
    return Gdiplus::PointF(static_cast<float>(x), static_cast<float>(y));
  }
  double x = points[0].x * s;
  double y = points[0].y * s;
  double tp = 1.0;
  int binomial = 1;
  for (int i = 1; i < n; ++i) {
    tp *= t;
    // Multiplying before dividing keeps the integer division exact: for n = 4 the values are 4, 6,
    // 4.
    binomial = binomial * (n - i + 1) / i;
    x = (x + tp * binomial * points[i].x) * s;
    y = (y + tp * binomial * points[i].y) * s;
  }
  x += tp * t * points[n].x;
  y += tp * t * points[n].y;
  return Gdiplus::PointF(static_cast<float>(x), static_cast<float>(y));
}

// First is a column of the plot, while ColumnPoints starts at left. A flat segment has First 0 and
// an empty Delta, so its offset is computed but not used.
void CBezier::AddSegment(const curve::SegmentColumns& segment, int left) {
  const std::size_t offset = static_cast<std::size_t>(segment.First - left);
  for (std::size_t i = 0; i < segment.Delta.size(); ++i) ColumnPoints[offset + i].Y += segment.Delta[i];
}

// Both edges are columns of the plot, so left 10 and right 14 give five points. Each starts on the
// zero line y0, and the segments add their offsets to it.
void CBezier::BuildColumns(int y0, int left, int /*top*/, int right, int bottom, int filterFlags) {
  const int count = right - left + 1;
  ColumnPoints.resize(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    ColumnPoints[static_cast<std::size_t>(i)] =
        Gdiplus::PointF(static_cast<float>(left + i), static_cast<float>(y0));
  if (count <= 0) return;
  const PlotSpan span{left, right, y0};

  // Every segment from the cache first: when none of them changed, neither did the sum.
  const curve::SegmentColumns* segments[curve::kSegmentCount] = {};
  for (int b = 0; b < kBands; ++b) {
    const POINT* band = m_BandPoints + kPointsPerBand * b;
    // The halves meet in the band's centre, and the second starts one column after it so that the
    // centre is not added twice. With the centre in column 100, the first half ends there and the
    // second begins at 101.
    segments[2 * b] = &ActiveCache->Segment(2 * b, band, SegmentStart::kAtLeftEdge, span);
    segments[2 * b + 1] = &ActiveCache->Segment(2 * b + 1, band + 3, SegmentStart::kAfterSharedPoint, span);
  }
  // A set bit leaves a filter out: 1 drops the high-pass, 2 the low-pass. Its pointer then stays
  // null, which the summing loop below checks.
  for (int filter = 0; filter < 2; ++filter) {
    if (filterFlags & (1 << filter)) continue;
    segments[curve::kHighPassSegment + filter] =
        &ActiveCache->Segment(curve::kHighPassSegment + filter, filter == 0 ? m_HpfPoints : m_LpfPoints,
                              SegmentStart::kAtLeftEdge, span);
  }
  // The sum may be looked up only after the Segment calls above, since a rebuilt segment raises
  // the cache's version and so makes the stored sum stale. The key includes bottom because the
  // push below the plot depends on it.
  const curve::CurveCache::SumKey key{span, bottom, filterFlags};
  if (const std::vector<float>* sum = ActiveCache->StoredSum(key);
      sum && sum->size() == ColumnPoints.size()) {
    for (std::size_t i = 0; i < sum->size(); ++i) ColumnPoints[i].Y = (*sum)[i];
    return;
  }

  for (int i = 0; i < 2 * kBands; ++i) AddSegment(*segments[i], left);
  // What lies beyond a filter's fall is pushed below the plot, so that it is not drawn.
  const float beyond = static_cast<float>(bottom - y0) + 0.01f;
  for (int filter = 0; filter < 2; ++filter) {
    const curve::SegmentColumns* segment = segments[curve::kHighPassSegment + filter];
    if (!segment) continue;
    AddSegment(*segment, left);
    // The high-pass is pushed down left of its first sample, the low-pass right of its last. With
    // left 10 and the end at 14.6, the high-pass loses columns 10 to 13 and the low-pass those
    // from 15 on. The limits keep the indices valid when the end lies outside the plot.
    if (filter == 0) {
      if (segment->FirstX > static_cast<float>(left)) {
        const int cut = std::min(static_cast<int>(segment->FirstX - static_cast<float>(left)), count);
        for (int i = 0; i < cut; ++i) ColumnPoints[static_cast<std::size_t>(i)].Y += beyond;
      }
    } else {
      const int last = std::min(static_cast<int>(segment->LastX - static_cast<float>(left)), right - left);
      for (int i = std::max(last + 1, 0); i < count; ++i)
        ColumnPoints[static_cast<std::size_t>(i)].Y += beyond;
    }
  }
  ActiveCache->StoreSum(key, ColumnPoints);
}

// A valid selectedBand wins over selectedFilter, and a filter switched off in filterFlags gets no
// fill. The pen stays red when the colour index is outside the table.
void CBezier::DrawResponse(CDC* dc, int selectedBand, int y0, int left, int top, int right, int bottom,
                           int selectedFilter, int filterFlags) {
  Gdiplus::Pen pen(Gdiplus::Color(255, 255, 0, 0), kCurveWidth);
  if (m_nColorIndex >= 0 && m_nColorIndex < static_cast<int>(veltra::skin::kCurveColours.size())) {
    const veltra::skin::CurveColour c = veltra::skin::kCurveColours[static_cast<std::size_t>(m_nColorIndex)];
    pen.SetColor(Gdiplus::Color(static_cast<BYTE>(c.R), static_cast<BYTE>(c.G), static_cast<BYTE>(c.B)));
  }
  Gdiplus::Graphics graphics(dc->m_hDC);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);

  const float fl = static_cast<float>(left), fr = static_cast<float>(right);
  const float ft = static_cast<float>(top), fb = static_cast<float>(bottom);
  std::array<Gdiplus::PointF, kFillPoints> fill{};
  curve::Samples samples;
  const bool bandFilled = selectedBand >= 0 && selectedBand < kBands;
  if (bandFilled) {
    for (int segment = 0; segment < 2; ++segment) {
      curve::SampleSegment(m_BandPoints + kPointsPerBand * selectedBand + 3 * segment, samples);
      for (int k = 0; k < kSamples; ++k)
        fill[static_cast<std::size_t>(kSamples * segment + k)] = {Clamp(samples[k].X, fl, fr), samples[k].Y};
    }
  }
  bool filterFilled = false;
  if (!bandFilled && (selectedFilter == 0 || selectedFilter == 1) && !(filterFlags & (1 << selectedFilter))) {
    curve::SampleSegment(selectedFilter == 0 ? m_HpfPoints : m_LpfPoints, samples);
    for (int k = 0; k < kSamples; ++k)
      fill[static_cast<std::size_t>(k)] = {Clamp(samples[k].X, fl, fr), Clamp(samples[k].Y, ft, fb)};
    const float zero = static_cast<float>(y0);
    // The two corners come in opposite order for the two filters, so that the outline goes round
    // the area without crossing itself: the high-pass closes along the left edge, the low-pass
    // along the right.
    if (selectedFilter == 0) {
      fill[kSamples] = {fl, zero};
      fill[kSamples + 1] = {fl, fb};
    } else {
      fill[kSamples] = {fr, fb};
      fill[kSamples + 1] = {fr, zero};
    }
    filterFilled = true;
  }

  BuildColumns(y0, left, top, right, bottom, filterFlags);

  // The curve is drawn in runs of columns inside the plot; a run that enters from below or
  // above starts on the edge it crossed, and one that leaves ends on it.
  const int count = static_cast<int>(ColumnPoints.size());
  // A value of -1 means that no run is open. The loop moves points onto the edges in ColumnPoints
  // itself, which leaves the cached sum intact because StoreSum has copied the values.
  int runStart = -1;
  for (int i = 0; i < count; ++i) {
    float& y = ColumnPoints[static_cast<std::size_t>(i)].Y;
    if (runStart < 0) {
      if (y < ft || y > fb) continue;
      runStart = i;
      if (i > 0) {
        const float previous = ColumnPoints[static_cast<std::size_t>(i - 1)].Y;
        if (previous > fb)
          y = fb;
        else if (previous < ft)
          y = ft;
      }
      if (i == count - 1) runStart = -1;  // a single point draws nothing
      continue;
    }
    // The point that leaves the plot still belongs to the run, moved onto the edge: with the
    // bottom at 200, the values 150, 190, 230 end at 200. The last column closes a run that is
    // still open.
    if (y >= fb || y <= ft || i == count - 1) {
      y = Clamp(y, ft, fb);
      // A run has at least two points here, and Simplify keeps both ends, so DrawCurve gets the
      // two points it needs.
      const std::vector<Gdiplus::PointF>& run =
          Simplify(&ColumnPoints[static_cast<std::size_t>(runStart)], i - runStart + 1, KeptPoints);
      graphics.DrawCurve(&pen, run.data(), static_cast<INT>(run.size()));
      runStart = -1;
    }
  }

  // The area is painted after the curve, and its alpha of 128 lets the curve show through. A
  // filter uses only the first part of the array.
  if (bandFilled || filterFilled) {
    Gdiplus::SolidBrush brush(kSelectedAreaColour);
    graphics.FillPolygon(&brush, fill.data(), bandFilled ? kFillPoints : kFilterFillPoints,
                         Gdiplus::FillModeAlternate);
  }
}

// Bands count from 0. A centre at (100, 50) puts the label of band 0 at (97, 43) and that of band
// 9 at (92, 43).
POINT CBezier::GetBandLabelPos(int band) const {
  if (band < 0 || band >= kBands) return POINT{0, 0};
  const POINT centre = m_BandPoints[kPointsPerBand * band + 3];
  // One-digit numbers (bands 1..9) are narrower.
  return POINT{centre.x - (band < 9 ? 3 : 8), centre.y - 7};
}

int CBezier::HitTestBandPoint(int x, int y, int band) const {
  if (band < 0 || band >= kBands) return -1;
  const POINT c = m_BandPoints[kPointsPerBand * band + 3];
  return Inside(x, y, c.x - kBandHitRadius, c.y - kBandHitRadius, c.x + kBandHitRadius, c.y + kBandHitRadius)
             ? band
             : -1;
}

// Returns -1 for the left handle, 1 for the right and 0 for neither. With the centre at (100, 50)
// and d = 10, the left handle covers x from 52 to 69 and the right one from 130 to 147, both with
// y from 44 to 55.
int CBezier::HitTestQHandle(int x, int y, int band, int d) const {
  if (band < 0 || band >= kBands) return 0;
  const POINT c = m_BandPoints[kPointsPerBand * band + 3];
  if (Inside(x, y, c.x - d - 38, c.y - 6, c.x - d - 20, c.y + 6)) return -1;
  if (Inside(x, y, c.x + d + 20, c.y - 6, c.x + d + 38, c.y + 6)) return 1;
  return 0;
}
