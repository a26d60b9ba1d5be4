// CSpectrum: the main window's response curve view (static control 1233, SS_NOTIFY).
//
// It draws the EQ and crossover response of the current output in front of the outputs
// chosen for overlay, over a logarithmic grid of 20 Hz..20 kHz and +15..-15 dB, with the
// band numbers, the values of the band under the cursor, the selected band's Q handles and
// the crossover markers "H" and "L".
//
// The view keeps its own copy of what it draws. The owner hands the values over with the
// setters; none of them sends a message or notifies anybody, and only those with a redraw
// argument of exactly 1 (and SetEditMode, SelectQBand) repaint. The setters keep what is
// out of range (frequencies outside 20..20000 Hz, Q outside 0.1..10, gain codes outside
// 0..300): the view never draws a value it was not given, so before the first values
// arrive it shows an empty grid.
//
// The user drags the current output's bands (gain, and frequency in parametric mode), the
// selected band's Q handles and the two markers with the left button; the drags change
// only the view's copy, which the owner reads back with the getters. While a drag is under
// way the view holds the mouse capture and a low-level mouse hook (see drag_hook.h), so
// the drag goes on outside the view and ends wherever the button is released; the hook
// goes when the button is released, when the capture is lost and when the view is
// destroyed. A dragged gain stays within +15..-15 dB; a dragged band takes the pointer's
// frequency only once the pointer has moved sideways from where it was pressed.
#pragma once

#include <array>
#include <vector>

#include "controls/bezier.h"
#include "controls/curve_columns.h"
#include "platform/bitmap.h"
#include "platform/cstring.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/static_ctrl.h"

class CSpectrum : public CStatic {
 public:
  static constexpr int kChannels = 12;
  static constexpr int kBands = 31;

  CSpectrum();
  ~CSpectrum() override;

  // --- setters ---
  // Lays the plot out in `rect` (a client rectangle) and recomputes the band points.
  void SetPlotRect(RECT rect);
  void SetCurrentChannel(int channel, BOOL redraw);
  // 1: parametric editing (frequency drag and Q handles); 0: gain drag only.
  void SetEditMode(BYTE mode);
  // count < 32 entries each, into the current output's copy.
  void SetCurrentFrequencies(const int* freqs, int count);
  void SetCurrentGains(const int* codes, int count);
  void SetCurrentQs(const double* qs, int count);
  // count entries of the 12 x 31 tables read flat (at most 372). These setters and the two of
  // the crossovers tell whether they changed what the view holds.
  bool SetChannelFrequencies(const int* freqs, int count);
  bool SetChannelGains(const int* codes, int count);
  bool SetChannelQs(const double* qs, int count);
  // Slope index 0..6 = 12..48 dB/Oct; any other index turns the filter off.
  bool SetCrossover(int hpfFreq, int lpfFreq, int hpfSlope, int lpfSlope, int hpfType, int lpfType,
                    BOOL redraw);
  bool SetAllCrossovers(const int* hpfFreqs, const int* lpfFreqs, const int* hpfSlopes, const int* lpfSlopes,
                        const int* hpfTypes, const int* lpfTypes);
  // -1 clears the selection; FALSE (nothing changed) for a band of 31 or more.
  BOOL SelectQBand(int band);
  // 0 fills the high-pass area, any positive value the low-pass one, negative none; clears
  // the selected band.
  void SetMarkerHighlight(int which);
  void ToggleOverlayChannel(int channel);

  // --- getters ---
  int GetOverlayMask() const { return m_nOverlayMask; }
  unsigned int GetHpfFrequency() const { return m_uHpfFreq; }
  unsigned int GetLpfFrequency() const { return m_uLpfFreq; }
  const unsigned int* GetCurrentFrequencies() const { return m_uFreq; }
  const double* GetCurrentGains() const { return m_dGain; }
  const double* GetCurrentQs() const { return m_dQ; }
  // The readout of a band of the current output: "F:1600 Q:4.32 G:6.4", its gain as the code the
  // model stores from the view's gain and as the gain box shows that code.
  CString BandInfoText(int band) const;

  // --- coordinate mapping of the laid-out plot ---
  // The column of a frequency: 20 Hz on m_nLeft, 20 kHz on m_nRight.
  int FrequencyX(double freq) const;
  // The frequency of a column, truncated to whole Hz, within 20..20000.
  unsigned int FrequencyAt(int x) const;
  // The row of a gain in dB (a boost lies above the 0 dB line).
  int GainY(double gain) const;
  // The gain of a row, within +15..-15 dB.
  double GainAt(int y) const;

  // --- geometry ---
  // Pixels per decade of frequency for the screen's DPI class.
  static int PixelsPerDecade();
  void ComputeLayout();
  // Band `band` (0..30) or all bands (31) of the current output; repaints when redraw is 1.
  void ComputeBandPoints(BOOL redraw, int band);
  void ComputeChannelBandPoints(BOOL redraw, int channel);
  void ComputeCrossoverPoints();
  void ComputeChannelCrossoverPoints(int channel);
  // Re-spreads band m_nQBand's points around its centre after a Q change.
  void UpdateBandWidth(int band);
  // 0 in the H marker's box, 1 in the L marker's, -1 elsewhere.
  int HitTestMarker(CPoint point) const;
  void TrackBandHover(int x, int y);
  void TrackMarker(int x, int y);

  // The builder, for the owner's measurements and tests.
  CBezier& Builder() { return m_Bezier; }
  // Renders the whole view into `dc` (what WM_PAINT draws).
  void Render(CDC* dc, const RECT& client);

  int m_nHoverBand = -1;
  int m_nHoverMarker = -1;

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* other);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Band and filter shapes into the builder.
  static double ShapeScaleX();
  // The x of a band's points around its centre column xc.
  void BandColumns(int xc, double q, POINT* points) const;
  void BandShape(unsigned int freq, double q, double gain, POINT* points) const;
  void CrossoverShape(unsigned int freq, int slope, int type, bool highPass, POINT* points) const;
  bool InMarkerBox(int which, CPoint point) const;
  // Where the marker "H" (0) or "L" (1) is written.
  POINT MarkerPlace(int which) const;
  // The rectangles the markers take (their letters in the context's font, and the boxes a press
  // catches them in), those of the filters given.
  std::vector<RECT> MarkerTextRects(CDC* dc) const;
  // Where band numbers and Q handles may stand: right of the gain labels' axis and above the
  // frequency labels.
  RECT AreaClearOfAxisLabels() const;
  // Every output's points are known (all bands given).
  bool HasBands(int channel) const;
  void StartHook();
  // Ends every drag: the drag state, the hook and the capture.
  void EndDrag();

  void DrawGrid(CDC* dc);
  void DrawBandNumbers(CDC* dc, CFont* font);
  void DrawQHandles(CDC* dc);
  void DrawBandInfo(CDC* dc);
  void DrawMarkers(CDC* dc);

 public:
  // The plot as laid out, in client pixels: 20 Hz on Left, 20 kHz on Right, +15 dB on Top and
  // -15 dB on Bottom, RowHeight the height of 5 dB and ZeroDbY the 0 dB line.
  struct PlotGeometry {
    int Left, Top, Right, Bottom, RowHeight, ZeroDbY;
  };
  PlotGeometry Plot() const { return {m_nLeft, m_nTop, m_nRight, m_nBottom, m_nRowHeight, m_nZeroDbY}; }
  // The drag under way: the band (-1: none), the marker (0 H, 1 L, -1 none), the side of the Q
  // handle (-1 left, 1 right, 0 none) with its distance from the band's centre, and whether the
  // mouse hook is in place.
  struct DragState {
    int Band, Marker, QSide, QDistance;
    bool HookOn;
  };
  DragState Drag() const { return {m_nDragBand, m_nDragMarker, m_nQSide, m_nQDistance, m_bHookOn != FALSE}; }
  const CBezier& Builder() const { return m_Bezier; }

  // The view's copies of what it draws, as the owner's refresh and the tests see them.
  int m_nQBand = -1;
  double m_dGain[kBands] = {};
  unsigned int m_uFreq[kBands] = {};
  double m_dQ[kBands] = {};
  BYTE m_bEditMode = 0;
  unsigned int m_uHpfFreq = 0, m_uLpfFreq = 0;
  int m_nHpfSlope = 0, m_nLpfSlope = 0;
  int m_nHpfType = 0, m_nLpfType = 0;
  int m_nMarkerHighlight = -1;
  int m_nFilterFlags = 0;
  double m_dAllGain[kChannels][kBands] = {};
  unsigned int m_uAllFreq[kChannels][kBands] = {};
  double m_dAllQ[kChannels][kBands] = {};
  int m_nAllHpfFreq[kChannels] = {};
  int m_nAllLpfFreq[kChannels] = {};
  int m_nAllHpfSlope[kChannels] = {};
  int m_nAllLpfSlope[kChannels] = {};
  int m_nAllHpfType[kChannels] = {};
  int m_nAllLpfType[kChannels] = {};
  int m_nAllFilterFlags[kChannels] = {};
  int m_nOverlayMask = 0;
  int m_nCurChannel = 0;

 private:
  RECT m_rcClient{};
  CBrush m_brBack;
  CPen m_penGrid;
  CPen* m_pOldPen = nullptr;
  int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
  int m_nRowHeight = 0;
  int m_nZeroDbY = 0;
  int m_nDragBand = -1;
  // Where the band drag began, and whether the pointer has left that column since.
  int m_nDragPressX = 0;
  BOOL m_bDraggedSideways = FALSE;
  int m_nQSide = 0;
  int m_nDragMarker = -1;
  int m_nQDistance = 0;
  BOOL m_bHookOn = FALSE;
  CBezier m_Bezier;
  // The curve segments of each output, kept between paints; the current output's curve
  // uses its own row.
  curve::CurveCache CurveCaches[kChannels];
  // The grid and the overlaid outputs, drawn once for what they show.
  struct LayerKey {
    RECT Client{};
    std::array<int, 6> Plot{};
    // Per output: the stamp of its column sum when it is overlaid, else 0.
    std::array<unsigned, kChannels> Stamps{};
    bool operator==(const LayerKey& o) const {
      return EqualRect(&Client, &o.Client) && Plot == o.Plot && Stamps == o.Stamps;
    }
  };
  int OverlayFlags(int channel) const;
  CDC LayerDc;
  CBitmap LayerBitmap;
  CBitmap* LayerOld = nullptr;
  SIZE LayerSize{0, 0};
  LayerKey Layer;
  bool LayerValid = false;
  // A frequency a filter has been given: its points are computed (current output, then
  // every output).
  bool HpfGiven = false, LpfGiven = false;
};
