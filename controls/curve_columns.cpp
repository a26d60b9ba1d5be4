#include "controls/curve_columns.h"

#include "controls/bezier.h"

#include <algorithm>

namespace curve {

namespace {

constexpr double kStep = 1.0 / 38.0;

int Column(float x) {
  return static_cast<int>(x);  // toward zero
}

// The t of the last sample, as the sampling loop reaches it.
double LastSampleT() {
  double t = 0;
  for (int k = 1; k < kSamplesPerSegment; ++k) t += kStep;
  return t;
}

// The cache keeps each segment for as long as the view lives, and the shapes change with every
// edit: a segment that narrows lets go of what a wider shape before it needed, so what the cache
// holds follows the curve shown, not the widest one ever shown.
void FitToShape(std::vector<float>& delta) {
  if (delta.capacity() > 2 * delta.size()) delta.shrink_to_fit();
}

}  // namespace

void SampleSegment(const POINT* points, Samples& samples) {
  int k = 0;
  for (double t = 0; t < 1.01 && k < kSamplesPerSegment; t += kStep)
    samples[k++] = CBezier::BezierPoint(3, points, t);
}

void SegmentToColumns(const Samples& s, SegmentStart start, const PlotSpan& span, SegmentColumns& out) {
  out.Delta.clear();
  out.First = 0;
  out.FirstX = s[0].X;
  out.LastX = s[kSamplesPerSegment - 1].X;
  constexpr int kLast = kSamplesPerSegment - 1;

  int startSample = -1;
  int startColumn = 0;
  if (start == SegmentStart::kAtLeftEdge) {
    for (int k = 0; k <= kLast; ++k) {
      if (s[k].X >= static_cast<float>(span.Left)) {
        startSample = k;
        startColumn = k > 0 ? span.Left : Column(s[0].X);
        break;
      }
    }
  } else {
    const int shared = Column(s[0].X);
    for (int k = 1; k <= kLast; ++k) {
      if (Column(s[k].X) > shared) {
        startSample = k;
        startColumn = shared + 1;
        break;
      }
    }
  }
  if (startSample < 0) return;

  int endSample = -1;
  int endColumn = 0;
  for (int k = kLast; k >= 0; --k) {
    if (s[k].X <= static_cast<float>(span.Right)) {
      endSample = k == kLast ? kLast : k + 1;
      endColumn = k == kLast ? Column(s[kLast].X) : span.Right;
      break;
    }
  }
  if (endSample < 0) return;

  // The buffer holds the plot's columns only.
  startColumn = std::max(startColumn, span.Left);
  endColumn = std::min(endColumn, span.Right);
  if (startColumn > endColumn) return;

  out.First = startColumn;
  out.Delta.resize(static_cast<std::size_t>(endColumn - startColumn + 1));
  float* delta = out.Delta.data() - startColumn;
  const float y0 = static_cast<float>(span.ZeroDbY);
  // Each column takes the first sample at or right of it (the samples' x grow with t in
  // every band and filter shape) and lies on the line from the sample before it; the
  // columns between two samples are filled in one run.
  int k = startSample;
  for (int c = startColumn; c <= endColumn;) {
    while (k < endSample && s[k].X != static_cast<float>(c) && Column(s[k].X) < c) ++k;
    const int colK = Column(s[k].X);
    const int last = std::min(std::max(colK, c), endColumn);
    if (k == 0) {
      for (; c <= last; ++c) delta[c] = s[0].Y - y0;
      continue;
    }
    const int colPrev = Column(s[k - 1].X);
    const int dx = colK - colPrev;
    if (dx <= 0) {
      for (; c <= last; ++c) delta[c] = s[k].Y - y0;
      continue;
    }
    const float slope = (s[k - 1].Y - s[k].Y) / static_cast<float>(dx);
    const float start = s[k - 1].Y - y0;
    float* out = delta + c;
    const int n = last - c + 1;
    const int first = c - colPrev;
    for (int i = 0; i < n; ++i) out[i] = start - static_cast<float>(first + i) * slope;
    // The plot's left edge is reached back from the sample right of it.
    if (c == span.Left && dx > 1) delta[c] = s[k].Y + static_cast<float>(colK - span.Left) * slope - y0;
    // A sample exactly on a column gives its own y.
    if (s[k].X == static_cast<float>(last)) delta[last] = s[k].Y - y0;
    c = last + 1;
  }
}

const SegmentColumns& CurveCache::Segment(int index, const POINT* points, SegmentStart start,
                                          const PlotSpan& span) {
  SegmentColumns& seg = Segments[static_cast<std::size_t>(index)];
  if (seg.Valid && seg.Span == span &&
      std::equal(points, points + 4, seg.Key,
                 [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }))
    return seg;
  std::copy(points, points + 4, seg.Key);
  seg.Span = span;
  seg.Valid = true;
  ++Version;
  const bool flat = std::all_of(points, points + 4, [&](const POINT& p) { return p.y == span.ZeroDbY; });
  Samples samples;
  if (flat) {
    seg.Delta.clear();
    seg.First = 0;
    seg.FirstX = CBezier::BezierPoint(3, points, 0.0).X;
    seg.LastX = CBezier::BezierPoint(3, points, LastSampleT()).X;
    FitToShape(seg.Delta);
    return seg;
  }
  SampleSegment(points, samples);
  SegmentToColumns(samples, start, span, seg);
  FitToShape(seg.Delta);
  return seg;
}

void CurveCache::Clear() {
  for (SegmentColumns& seg : Segments) seg.Valid = false;
  SumValid = false;
}

const std::vector<float>* CurveCache::StoredSum(const SumKey& key) const {
  return SumValid && key == StoredKey && Version == SumVersion ? &Sum : nullptr;
}

void CurveCache::StoreSum(const SumKey& key, const std::vector<Gdiplus::PointF>& columns) {
  Sum.resize(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) Sum[i] = columns[i].Y;
  StoredKey = key;
  SumVersion = Version;
  SumValid = true;
  // A process-wide count, so that two caches never share a stamp.
  static unsigned stamps = 0;
  Stamp = ++stamps ? stamps : ++stamps;
}

}  // namespace curve
