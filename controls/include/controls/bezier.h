// CBezier: the control points of one output's EQ and crossover response and their drawing.
//
// Each EQ band is a bump of two cubic Bezier segments around its centre (7 control points),
// each crossover filter one cubic segment falling away from its cut-off (4 points). The curve
// is the column-by-column sum of the segments' displacements from the 0 dB line, drawn as
// anti-aliased cardinal splines through the columns inside the plot. Coordinates are client
// pixels of the view, y downwards. The owner writes the filter points and reads and moves
// the band points directly.
#pragma once

#include "controls/curve_columns.h"
#include "platform/gdiplus.h"
#include "platform/windef.h"

#include <vector>

class CDC;

class CBezier {
 public:
  CBezier();
  virtual ~CBezier();

  // The colour of the next curves: index 0..11 (the output); any other index draws red.
  void SetCurveColor(int index);
  // Copies 7 points into band `band`'s entries (0..30; other bands are ignored).
  void SetBandPoints(const POINT* points, int band);
  // The point at t of the Bezier curve of degree n through points[0..n].
  static Gdiplus::PointF BezierPoint(int n, const POINT* points, double t);

  // Builds the columns and draws the response into the plot (left..right, top..bottom,
  // 0 dB line y0). selectedBand >= 0 fills that band's area, selectedFilter 0 or 1 the
  // area the high-pass or low-pass filter cuts away; filterFlags bit 0 leaves out the
  // high-pass filter, bit 1 the low-pass filter.
  void DrawResponse(CDC* dc, int selectedBand, int y0, int left, int top, int right, int bottom,
                    int selectedFilter, int filterFlags);
  // The column sum alone (DrawResponse's first step): Columns() then holds one point per
  // column left..right.
  void BuildColumns(int y0, int left, int top, int right, int bottom, int filterFlags);
  const std::vector<Gdiplus::PointF>& Columns() const { return ColumnPoints; }

  // Where the band's number is written.
  POINT GetBandLabelPos(int band) const;
  // band when (x, y) lies within 8 px of the band's centre point, else -1.
  int HitTestBandPoint(int x, int y, int band) const;
  // -1 on the left Q handle, 1 on the right one, 0 elsewhere; d is the handles' distance.
  int HitTestQHandle(int x, int y, int band, int d) const;

  // The segment cache used by the next builds (one per output, so that drawing several
  // outputs in turn keeps each one's segments); nullptr goes back to the builder's own.
  void UseCache(curve::CurveCache* cache) { ActiveCache = cache ? cache : &OwnCache; }

  POINT m_BandPoints[217];
  POINT m_HpfPoints[4];
  POINT m_LpfPoints[4];
  int m_nPointsPerBand;
  int m_nColorIndex = 0;

 private:
  void AddSegment(const curve::SegmentColumns& segment, int left);

  std::vector<Gdiplus::PointF> ColumnPoints;
  std::vector<Gdiplus::PointF> KeptPoints;
  curve::CurveCache OwnCache;
  curve::CurveCache* ActiveCache = &OwnCache;
};
