// The column sum behind a response curve: every cubic segment of the bands and filters,
// sampled at 39 points and interpolated onto the pixel columns of the plot, adds its
// vertical displacement from the 0 dB line to each column it covers.
//
// A segment's displacements depend only on its four control points and the plot's left
// edge, right edge and 0 dB line, so a CurveCache keeps them per segment and a rebuild
// samples again only the segments whose points or plot changed. Summing the cached
// displacements in the builder's order gives the same floats as computing them afresh.
#pragma once

#include "platform/gdiplus.h"
#include "platform/windef.h"

#include <array>
#include <vector>

namespace curve {

constexpr int kBandCount = 31;
constexpr int kSamplesPerSegment = 39;
// Two segments per band, then the high-pass and the low-pass filter.
constexpr int kSegmentCount = 2 * kBandCount + 2;
constexpr int kHighPassSegment = 2 * kBandCount;
constexpr int kLowPassSegment = 2 * kBandCount + 1;

// Where the plot lies: the columns Left..Right (both drawn) and the 0 dB line ZeroDbY.
struct PlotSpan {
  int Left = 0;
  int Right = 0;
  int ZeroDbY = 0;
  bool operator==(const PlotSpan&) const = default;
};

// The 39 samples of one cubic segment at t = 0, 1/38, ... 1.
using Samples = std::array<Gdiplus::PointF, kSamplesPerSegment>;
void SampleSegment(const POINT* points, Samples& samples);

// How a segment meets the columns: the first segment of a band and a filter start at the
// plot's left edge; the second segment of a band starts one column right of the band's
// centre, which the first one already counted.
enum class SegmentStart { kAtLeftEdge, kAfterSharedPoint };

// One segment's displacements: delta[i] belongs to column first + i.
struct SegmentColumns {
  bool Valid = false;
  POINT Key[4] = {};
  PlotSpan Span;
  int First = 0;
  std::vector<float> Delta;
  // The x of the first and the last sample, where a filter's cut-away area begins.
  float FirstX = 0;
  float LastX = 0;
};

// Adds the samples' displacements to `out` (which is cleared first) by the builder's
// interpolation rule. A segment entirely outside the plot leaves it empty.
void SegmentToColumns(const Samples& samples, SegmentStart start, const PlotSpan& span, SegmentColumns& out);

class CurveCache {
 public:
  // The displacements of segment `index` for these points, from the cache when its points
  // and plot are unchanged, else sampled again. A segment whose points all lie on the
  // 0 dB line displaces nothing and is not sampled.
  const SegmentColumns& Segment(int index, const POINT* points, SegmentStart start, const PlotSpan& span);
  // Forgets every segment (for measurements of a rebuild from nothing).
  void Clear();

  // The whole curve's columns depend on the segments and on what the sum adds beyond them.
  struct SumKey {
    PlotSpan Span;
    int Bottom = 0;
    int FilterFlags = 0;
    bool operator==(const SumKey&) const = default;
  };
  // The column sum last stored for this key, when no segment has changed since; else null.
  const std::vector<float>* StoredSum(const SumKey& key) const;
  void StoreSum(const SumKey& key, const std::vector<Gdiplus::PointF>& columns);
  // Changes each time a sum is stored (never 0): the same stamp, the same columns.
  unsigned SumStamp() const { return Stamp; }

 private:
  std::array<SegmentColumns, kSegmentCount> Segments;
  // Counts the segments made again; a stored sum is good while it has not moved.
  unsigned Version = 0;
  unsigned SumVersion = 0;
  unsigned Stamp = 0;
  bool SumValid = false;
  SumKey StoredKey;
  std::vector<float> Sum;
};

}  // namespace curve
