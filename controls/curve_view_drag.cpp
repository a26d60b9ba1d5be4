// The curve view's mouse handling: hover of bands and markers, and the drags of a band, a
// Q handle and a crossover marker, which change only the view's copy of the values.
#include "controls/curve_view.h"
#include "controls/drag_hook.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>

namespace {

// Q handle distances: 0 is Q 10, kFarthest is Q 0.1.
constexpr int kFarthest = 99;

}  // namespace

void CSpectrum::StartHook() {
  if (!m_bHookOn) m_bHookOn = InstallDragHook(m_hWnd, m_nLeft, m_nTop, m_nRight, m_nBottom);
  if (GetCapture() != this) SetCapture();
}

void CSpectrum::EndDrag() {
  m_nDragBand = -1;
  if (m_nQSide != 0) {
    m_nQSide = 0;
    Invalidate(FALSE);
  }
  m_nDragMarker = -1;
  RemoveDragHook(m_hWnd);
  m_bHookOn = FALSE;
  if (m_hWnd && GetCapture() == this) ReleaseCapture();
}

void CSpectrum::OnLButtonDown(UINT, CPoint point) {
  m_nDragBand = m_Bezier.HitTestBandPoint(point.x, point.y, m_nHoverBand);
  if (m_nDragBand < 0) {
    if (m_nQBand >= 0) {
      m_nQSide = m_Bezier.HitTestQHandle(point.x, point.y, m_nQBand, m_nQDistance);
      if (m_nQSide != 0) {
        Invalidate(FALSE);
        StartHook();
      }
    }
  } else {
    m_nQBand = m_nHoverBand;
    m_nMarkerHighlight = -1;
    m_nDragPressX = point.x;
    m_bDraggedSideways = FALSE;
    StartHook();
  }
  m_nDragMarker = HitTestMarker(point);
  if (m_nDragMarker >= 0) StartHook();
  Default();
}

void CSpectrum::OnMouseMove(UINT, CPoint point) {
  const int x = point.x, y = point.y;
  if (m_nDragBand >= 0 && m_nRowHeight > 0) {
    const int b = m_nDragBand;
    POINT* p = m_Bezier.m_BandPoints + 7 * b;
    p[2].y = p[3].y = p[4].y = std::clamp(y, m_nTop, m_nBottom);
    if (y >= m_nTop && y <= m_nBottom)
      m_dGain[b] = GainAt(y);  // within +-15 dB also on a top row above the +15 dB line
    // The pixel grid holds few of the frequencies: a drag straight up or down keeps the band's
    // own until the pointer moves sideways.
    if (x != m_nDragPressX) m_bDraggedSideways = TRUE;
    if (m_bEditMode == 1 && m_bDraggedSideways) {
      const int limited = std::clamp(x, m_nLeft, m_nRight);
      const int dx = limited - p[3].x;
      for (int i = 0; i < 7; ++i)
        if (i != 3) p[i].x += dx;
      p[3].x = limited;
      if (x >= m_nLeft && x <= m_nRight) m_uFreq[b] = FrequencyAt(x);
    }
    Invalidate(FALSE);
  }
  TrackBandHover(x, y);
  if (m_nQSide != 0 && m_bEditMode == 1 && m_nQBand >= 0) {
    const int cx = m_Bezier.m_BandPoints[7 * m_nQBand + 3].x;
    int d;
    if (m_nQSide < 0)
      d = x > cx - 38 ? 0 : (x > cx - 138 ? (cx - 38) - x : kFarthest);
    else
      d = x < cx + 20 ? 0 : (x < cx + 120 ? x - (cx + 20) : kFarthest);
    m_nQDistance = d;
    // 10 - 9.9 lies just below 0.1.
    m_dQ[m_nQBand] = std::max(kMinQ, 10 - d / 10.0);
    UpdateBandWidth(m_nQBand);
    Invalidate(FALSE);
  }
  TrackMarker(x, y);
  Default();
}

void CSpectrum::OnLButtonUp(UINT, CPoint) {
  EndDrag();
  Default();
}

void CSpectrum::OnCaptureChanged(CWnd* other) {
  if (other != this) EndDrag();
  CStatic::OnCaptureChanged(other);
}

void CSpectrum::OnDestroy() {
  EndDrag();
  CStatic::OnDestroy();
}

void CSpectrum::TrackBandHover(int x, int y) {
  if (m_nDragMarker >= 0 || !HasBands(m_nCurChannel)) return;
  for (int b = 0; b < kBands; ++b) {
    if (m_Bezier.HitTestBandPoint(x, y, b) == b) {
      m_nHoverBand = b;
      m_nHoverMarker = -1;
      Invalidate(FALSE);
      return;
    }
  }
}

void CSpectrum::TrackMarker(int x, int y) {
  if (m_nDragBand >= 0) return;
  const CPoint point(x, y);
  if (m_nDragMarker != 1 && InMarkerBox(0, point)) {
    m_nHoverMarker = 0;
    m_nHoverBand = -1;
    Invalidate(FALSE);
  }
  if (m_nDragMarker != 0 && InMarkerBox(1, point)) {
    m_nHoverMarker = 1;
    m_nHoverBand = -1;
    Invalidate(FALSE);
  }
  if (m_nDragMarker == 0) {
    if (x > m_nLeft) {
      m_uHpfFreq = x > m_nRight ? kMaxFreq : FrequencyAt(x);
      ComputeCrossoverPoints();
    } else {
      m_uHpfFreq = kMinFreq;
    }
    SetMarkerHighlight(0);
    Invalidate(FALSE);
  } else if (m_nDragMarker == 1) {
    if (x < m_nRight) {
      m_uLpfFreq = x < m_nLeft ? kMinFreq : FrequencyAt(x);
      ComputeCrossoverPoints();
    } else {
      m_uLpfFreq = kMaxFreq;
    }
    SetMarkerHighlight(1);
    Invalidate(FALSE);
  }
}
