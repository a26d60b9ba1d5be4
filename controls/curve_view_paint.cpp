// The curve view's drawing: background, grid and labels with GDI, the curves, fills and
// Q handles with GDI+. The grid and the overlaid outputs are kept in a layer of their own; each
// paint copies it into the paint context and draws the current output over it there. The paint
// context draws on the window's backing image, which reaches the screen when the paint is over,
// so the view never shows half a frame.
#include "controls/clear_of_marks.h"
#include "controls/curve_view.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "model/values.h"
#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/gdiplus.h"
#include "platform/paint_dc.h"
#include "ui/dpi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

const Gdiplus::Color kHandleColour{199, 255, 255, 0};
const Gdiplus::Color kDraggedHandleColour{255, 255, 0, 0};
// The least a marker takes: the box a press catches it in.
constexpr SIZE kMarkerBox{10, 14};
// The frequency labels start this far below the plot.
constexpr int kFrequencyLabelGap = 4;
// The band readout's ground reaches this far beyond its text, at 96 DPI.
constexpr int kReadoutPadX = 4;
constexpr int kReadoutPadY = 2;

int GridFontHeight() {
  if (ScreenDpiX < 132) return 12;
  if (ScreenDpiX < 158) return 14;
  if (ScreenDpiX < 188) return 16;
  return 18;
}

int BandNumberFontHeight() {
  if (ScreenDpiX < 132) return 16;
  if (ScreenDpiX < 188) return 20;
  return 24;
}

void Text(CDC* dc, int x, int y, const wchar_t* text) {
  dc->TextOut(x, y, text, static_cast<int>(std::wcslen(text)));
}

// The lower limit first: a plot too narrow for both gives the upper one.
int Limit(int v, int lo, int hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

}  // namespace

void CSpectrum::OnPaint() {
  CPaintDC paintDc(this);
  RECT client;
  GetClientRect(&client);
  if (client.right <= client.left || client.bottom <= client.top) return;
  Render(&paintDc, client);
}

int CSpectrum::OverlayFlags(int c) const {
  int flags = m_nAllFilterFlags[c];
  if (m_nAllHpfFreq[c] == 0) flags |= 1;  // never given: not drawn
  if (m_nAllLpfFreq[c] == 0) flags |= 2;
  return flags;
}

void CSpectrum::Render(CDC* dc, const RECT& client) {
  m_rcClient = client;
  dc->SetBkMode(TRANSPARENT);
  if (m_nRowHeight <= 0) {  // never laid out: nothing to place
    dc->FillRect(&m_rcClient, &m_brBack);
    return;
  }
  CFont gridFont, bandFont;
  look::MakeCaptionFont(gridFont, GridFontHeight(), FW_MEDIUM);
  look::MakeCaptionFont(bandFont, BandNumberFontHeight(), FW_MEDIUM);

  // The grid and the overlaid outputs change seldom while the current output is dragged:
  // they are drawn into a layer of their own, kept while their curves' columns are the same.
  LayerKey key;
  key.Client = client;
  key.Plot = {m_nLeft, m_nTop, m_nRight, m_nBottom, m_nZeroDbY, m_nRowHeight};
  for (int c = 0; c < kChannels; ++c) {
    if (!(m_nOverlayMask & (1 << c)) || c == m_nCurChannel || !HasBands(c)) continue;
    ComputeChannelBandPoints(FALSE, c);
    ComputeChannelCrossoverPoints(c);
    m_Bezier.UseCache(&CurveCaches[c]);
    m_Bezier.BuildColumns(m_nZeroDbY, m_nLeft, m_nTop, m_nRight, m_nBottom, OverlayFlags(c));
    key.Stamps[c] = CurveCaches[c].SumStamp();
  }
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (!LayerValid || !(key == Layer)) {
    if (!LayerDc.m_hDC) LayerDc.CreateCompatibleDC(dc);
    if (LayerSize.cx != w || LayerSize.cy != h) {
      if (LayerOld) LayerDc.SelectObject(LayerOld);
      LayerBitmap.DeleteObject();
      LayerBitmap.CreateCompatibleBitmap(dc, w, h);
      LayerOld = LayerDc.SelectObject(&LayerBitmap);
      LayerSize = SIZE{w, h};
    }
    CDC* layer = &LayerDc;
    layer->SetBkMode(TRANSPARENT);
    layer->FillRect(&m_rcClient, &m_brBack);
    CFont* oldFont = layer->SelectObject(&gridFont);
    DrawGrid(layer);
    layer->SelectObject(oldFont);
    for (int c = 0; c < kChannels; ++c) {
      if (key.Stamps[c] == 0) continue;
      ComputeChannelBandPoints(FALSE, c);
      ComputeChannelCrossoverPoints(c);
      m_Bezier.SetCurveColor(c);
      m_Bezier.UseCache(&CurveCaches[c]);
      m_Bezier.DrawResponse(layer, -1, m_nZeroDbY, m_nLeft, m_nTop, m_nRight, m_nBottom, -1, OverlayFlags(c));
    }
    Layer = key;
    LayerValid = true;
  }
  dc->BitBlt(0, 0, w, h, &LayerDc, 0, 0, SRCCOPY);

  CFont* oldFont = dc->SelectObject(&gridFont);
  if (HasBands(m_nCurChannel)) {
    ComputeBandPoints(FALSE, kBands);
    ComputeCrossoverPoints();
    int flags = m_nFilterFlags;
    if (m_uHpfFreq == 0) flags |= 1;
    if (m_uLpfFreq == 0) flags |= 2;
    m_Bezier.SetCurveColor(m_nCurChannel);
    m_Bezier.UseCache(&CurveCaches[m_nCurChannel]);
    m_Bezier.DrawResponse(dc, m_nQBand, m_nZeroDbY, m_nLeft, m_nTop, m_nRight, m_nBottom, m_nMarkerHighlight,
                          flags);
    DrawBandNumbers(dc, &bandFont);
    DrawQHandles(dc);
  }
  m_Bezier.UseCache(nullptr);
  DrawMarkers(dc);
  // Last, over everything it may stand on.
  if (HasBands(m_nCurChannel)) DrawBandInfo(dc);
  dc->SelectObject(oldFont);
}

void CSpectrum::DrawGrid(CDC* dc) {
  dc->SetTextColor(look::kCaptionGrey);
  CPen axisPen(PS_SOLID, 0, look::kCurveAxis);
  m_pOldPen = dc->SelectObject(&axisPen);
  dc->MoveTo(m_nLeft, m_nTop);
  dc->LineTo(m_nLeft, m_nBottom);
  dc->LineTo(m_nRight, m_nBottom);

  dc->SelectObject(&m_penGrid);
  Text(dc, m_nLeft - 5, m_nBottom + kFrequencyLabelGap, L"20");
  auto vertical = [&](int f, CPen* pen) {
    dc->SelectObject(pen);
    const int x = FrequencyX(f);
    dc->MoveTo(x, m_nBottom);
    dc->LineTo(x, m_nTop);
  };
  for (int decade = 10; decade <= 1000; decade *= 10) {
    for (int m = decade == 10 ? 3 : 2; m <= 9; ++m) vertical(m * decade, &m_penGrid);
    vertical(10 * decade, &axisPen);
  }
  vertical(20000, &axisPen);

  struct Label {
    int Freq;
    const wchar_t* Text;
    int Shift;
  };
  static constexpr Label kLabels[] = {{50, L"50", 5},   {100, L"100", 8},   {200, L"200", 8},
                                      {500, L"500", 8}, {1000, L"1K", 6},   {2000, L"2K", 6},
                                      {5000, L"5K", 5}, {10000, L"10K", 8}, {20000, L"20K", 16}};
  for (const Label& label : kLabels)
    Text(dc, FrequencyX(label.Freq) - label.Shift, m_nBottom + kFrequencyLabelGap, label.Text);

  // The gain labels end a little left of the axis, so that the wider ones of the large
  // classes are not cut at the view's edge, and stand centred on their lines (the -15 dB one
  // above the bottom, clear of the frequency labels).
  dc->SelectObject(&m_penGrid);
  const int row = m_nRowHeight;
  const int fontHeight = GridFontHeight();
  struct GainLabel {
    int Rows;
    const wchar_t* Text;
  };
  static constexpr GainLabel kGainLabels[] = {{6, L"+15"}, {5, L"+10"}, {4, L" +5"}, {3, L"0dB"},
                                              {2, L" -5"}, {1, L"-10"}, {0, L"-15"}};
  for (const GainLabel& label : kGainLabels) {
    const int width = dc->GetTextExtent(label.Text).cx;
    const int x = std::max(0, m_nLeft - ScaleDpi(6) - width);
    const int y =
        label.Rows > 0 ? m_nBottom - label.Rows * row - fontHeight / 2 : m_nBottom - 2 * fontHeight / 3;
    Text(dc, x, y, label.Text);
  }
  for (int k = 1; k <= 6; ++k) {
    dc->SelectObject(k == 6 ? &axisPen : &m_penGrid);
    dc->MoveTo(m_nLeft, m_nBottom - k * row);
    dc->LineTo(m_nRight, m_nBottom - k * row);
  }
  dc->SelectObject(m_pOldPen);
}

std::vector<RECT> CSpectrum::MarkerTextRects(CDC* dc) const {
  std::vector<RECT> rects;
  for (const int which : {0, 1}) {
    if ((which == 0 ? m_uHpfFreq : m_uLpfFreq) == 0) continue;
    const POINT at = MarkerPlace(which);
    const CSize size = dc->GetTextExtent(which == 0 ? L"H" : L"L");
    rects.push_back(RECT{at.x, at.y, at.x + std::max<int>(size.cx, kMarkerBox.cx),
                         at.y + std::max<int>(size.cy, kMarkerBox.cy)});
  }
  return rects;
}

RECT CSpectrum::AreaClearOfAxisLabels() const {
  return RECT{m_nLeft + 1, m_rcClient.top, m_rcClient.right, m_nBottom + kFrequencyLabelGap};
}

// A number stands at its band's point, moved off the axis labels and the markers where it would
// cover them.
void CSpectrum::DrawBandNumbers(CDC* dc, CFont* font) {
  const std::vector<RECT> markers = MarkerTextRects(dc);
  const RECT area = AreaClearOfAxisLabels();
  dc->SetTextColor(look::kCaptionGrey);
  CFont* old = dc->SelectObject(font);
  for (int i = 1; i <= kBands; ++i) {
    const POINT p = m_Bezier.GetBandLabelPos(i - 1);
    wchar_t text[4];
    std::swprintf(text, 4, L"%d", i);
    const CSize size = dc->GetTextExtent(text);
    const RECT at = curve::MoveClearOf(RECT{p.x, p.y, p.x + size.cx, p.y + size.cy}, area, markers);
    Text(dc, at.left, at.top, text);
  }
  dc->SelectObject(old);
}

void CSpectrum::DrawQHandles(CDC* dc) {
  if (m_nQBand < 0 || m_bEditMode != 1) return;
  m_nQDistance = 99 - static_cast<int>(10 * m_dQ[m_nQBand]);
  const POINT c = m_Bezier.m_BandPoints[7 * m_nQBand + 3];
  // What of an arrow would cover the axis labels or a marker is left out.
  const std::vector<RECT> markers = MarkerTextRects(dc);
  const RECT area = AreaClearOfAxisLabels();
  Gdiplus::Graphics graphics(dc->m_hDC);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  for (int side : {-1, 1}) {
    const int x0 = side < 0 ? c.x - 38 - m_nQDistance : c.x + 20 + m_nQDistance;
    const int y = c.y;
    const Gdiplus::PointF arrow[10] = {{float(x0), float(y)},          {float(x0 + 6), float(y - 6)},
                                       {float(x0 + 6), float(y - 3)},  {float(x0 + 12), float(y - 3)},
                                       {float(x0 + 12), float(y - 6)}, {float(x0 + 18), float(y)},
                                       {float(x0 + 12), float(y + 6)}, {float(x0 + 12), float(y + 3)},
                                       {float(x0 + 6), float(y + 3)},  {float(x0 + 6), float(y + 6)}};
    Gdiplus::SolidBrush brush(m_nQSide == side ? kDraggedHandleColour : kHandleColour);
    for (const std::vector<Gdiplus::PointF>& part : curve::PartsClearOf(arrow, area, markers))
      graphics.FillPolygon(&brush, part.data(), static_cast<INT>(part.size()), Gdiplus::FillModeAlternate);
  }
}

CString CSpectrum::BandInfoText(int band) const {
  if (band < 0 || band >= kBands) return CString();
  CString gain;
  FormatGainCode(gain, GainCodeOfViewGain(m_dGain[band]));
  CString text;
  text.Format(L"F:%u Q:%.2lf G:%s", m_uFreq[band], m_dQ[band], gain.GetString());
  return text;
}

void CSpectrum::DrawBandInfo(CDC* dc) {
  if (m_nHoverBand < 0 || m_nHoverBand >= kBands) return;
  const int b = m_nHoverBand;
  const POINT c = m_Bezier.m_BandPoints[7 * b + 3];
  const CString text = BandInfoText(b);
  int x = c.x - 50;
  if (x < m_nLeft + 2)
    x = m_nLeft + 2;
  else if (x > m_nRight - 150)
    x = m_nRight - 150;
  const int y = c.y > m_nZeroDbY ? c.y - 20 : c.y + 20;
  // A framed ground of its own: the curves, the band numbers and the grid under the readout
  // would otherwise run through its text.
  const CSize size = dc->GetTextExtent(text);
  const RECT ground{x - ScaleDpi(kReadoutPadX), y - ScaleDpi(kReadoutPadY),
                    x + size.cx + ScaleDpi(kReadoutPadX), y + size.cy + ScaleDpi(kReadoutPadY)};
  CBrush fill(look::kReadoutGround);
  dc->FillRect(&ground, &fill);
  CBrush frame(look::kCurveAxis);
  dc->FrameRect(&ground, &frame);
  dc->SetTextColor(look::kCurveValue);
  Text(dc, x, y, text);
}

void CSpectrum::DrawMarkers(CDC* dc) {
  const int row = m_nRowHeight;
  dc->SetTextColor(look::kCaptionGrey);
  int hx = 0, lx = 0;
  if (m_uHpfFreq != 0) {
    const POINT at = MarkerPlace(0);
    hx = at.x;
    Text(dc, at.x, at.y, L"H");
  }
  if (m_uLpfFreq != 0) {
    const POINT at = MarkerPlace(1);
    lx = at.x;
    Text(dc, at.x, at.y, L"L");
  }
  hx = Limit(hx, m_nLeft + 2, m_nRight - 54);
  lx = Limit(lx, m_nLeft + 2, m_nRight - 54);
  dc->SetTextColor(look::kCurveValue);
  wchar_t text[16];
  if (m_nHoverMarker == 0 && m_uHpfFreq != 0) {
    std::swprintf(text, 16, L"F:%u ", m_uHpfFreq);
    Text(dc, hx, m_nBottom - 2 * row - 15, text);
  } else if (m_nHoverMarker == 1 && m_uLpfFreq != 0) {
    std::swprintf(text, 16, L"F:%u ", m_uLpfFreq);
    Text(dc, lx, m_nBottom - row, text);
  }
}
