/*
 * Draws a trackbar's channel as two pictures that meet at the thumb, and lays a child window with
 * the thumb picture over the native thumb. WM_PAINT draws the channel and then moves that window;
 * a mouse move redraws the channel and leaves the window in place. Nothing is drawn until both
 * SetChannelBitmaps and SetThumbBitmap have succeeded. The position stays with the native control,
 * which gets the thumb's mouse messages forwarded.
 */
#include "controls/newsliderctrl.h"

#include "platform/paint_dc.h"

BEGIN_MESSAGE_MAP(CNewSliderCtrl, CSliderCtrl)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewSliderCtrl::~CNewSliderCtrl() {
  FreeChannelBitmaps();
  m_wndThumb.DestroyWindow();
}

void CNewSliderCtrl::FreeChannelBitmaps() {
  if (m_bOwnParts) {
    delete m_pStartPart;
    delete m_pEndPart;
  }
  m_pStartPart = m_pEndPart = nullptr;
  m_bOwnParts = FALSE;
}

void CNewSliderCtrl::SetChannelBitmaps(UINT endPartId, UINT startPartId) {
  FreeChannelBitmaps();
  m_pEndPart = new CNewSliderItem(endPartId, 0, 0, FALSE);
  m_pStartPart = new CNewSliderItem(startPartId, 0, 0, FALSE);
  m_bOwnParts = TRUE;
  // The control takes the size of the start part. Both parts are copied from the same coordinates
  // they are drawn at, so the end part should be just as large.
  SetWindowPos(nullptr, 0, 0, m_pStartPart->GetBitmapWidth(), m_pStartPart->GetBitmapHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNewSliderCtrl::SetThumbBitmap(UINT bitmapId, int frameWidth, int frameHeight) {
  // The thumb is made once; a later call changes nothing.
  if (m_wndThumb.m_hWnd || bitmapId == 0) return;
  if (!m_wndThumb.CreateThumb(WS_CHILD | WS_VISIBLE, this, 0)) return;
  m_wndThumb.SetBitmap(bitmapId, frameWidth, frameHeight);
  m_wndThumb.SetForwardMouse(TRUE);
}

void CNewSliderCtrl::GetThumbWndRect(RECT* rect) const {
  RECT thumbClient{0, 0, 0, 0};
  if (m_wndThumb.m_hWnd) m_wndThumb.GetClientRect(&thumbClient);
  const int tw = thumbClient.right, th = thumbClient.bottom;
  RECT native;
  GetThumbRect(&native);
  const int nw = native.right - native.left, nh = native.bottom - native.top;
  int left, top;
  if (GetStyle() & TBS_VERT) {
    left = m_bSplitAtCentre ? m_nThumbOffset : m_nThumbOffset + native.left + (nw - tw) / 2;
    top = native.top + (nh - th) / 2;
  } else {
    // Centred on the native thumb, so a press anywhere on the picture lands on it.
    top = m_nThumbOffset;
    // A native thumb from 100 to 110 and a picture 24 wide give 100 + (10 - 24) / 2 = 93, so the
    // picture spans 93 to 117 about the same centre, 105.
    left = native.left + (nw - tw) / 2;
  }
  *rect = RECT{left, top, left + tw, top + th};
}

void CNewSliderCtrl::DrawChannel(CDC* dc, BOOL moveThumb) {
  if (!dc || !m_wndThumb.m_hWnd || !m_pStartPart || !m_pEndPart) return;
  RECT client;
  GetClientRect(&client);
  const int w = client.right, h = client.bottom;
  RECT t;
  GetThumbWndRect(&t);
  if (GetStyle() & TBS_VERT) {
    if (m_bSplitAtCentre) {
      int half = (t.bottom - t.top) / 2;
      m_pStartPart->Draw(dc, 0, 0, w, t.top + half, 0, 0, FALSE, FALSE);
      m_pEndPart->Draw(dc, 0, t.bottom - half, w, h - (t.bottom - half), 0, t.bottom - half, FALSE, FALSE);
    } else {
      int split = moveThumb ? t.bottom : t.top;
      m_pStartPart->Draw(dc, 0, 0, w, split, 0, 0, FALSE, FALSE);
      m_pEndPart->Draw(dc, 0, t.bottom, w, h - t.bottom, 0, t.bottom, FALSE, FALSE);
    }
  } else {
    if (m_bSplitAtCentre) {
      // For a thumb from 93 to 117 half is 12, and both parts meet at 105. An odd width leaves one
      // column between them, under the thumb.
      int half = (t.right - t.left) / 2;
      m_pStartPart->Draw(dc, 0, 0, t.left + half, h, 0, 0, FALSE, FALSE);
      m_pEndPart->Draw(dc, t.right - half, 0, w - (t.right - half), h, t.right - half, 0, FALSE, FALSE);
    } else {
      // On a paint the start part also fills the stretch beneath the thumb; on a mouse move that
      // stretch is left out.
      int split = moveThumb ? t.right : t.left;
      m_pStartPart->Draw(dc, 0, 0, split, h, 0, 0, FALSE, FALSE);
      m_pEndPart->Draw(dc, t.right, 0, w - t.right, h, t.right, 0, FALSE, FALSE);
    }
  }
  if (moveThumb) m_wndThumb.MoveWindow(&t, TRUE);
  // In this mode both paths draw beneath the thumb, so it is asked to repaint.
  if (m_bSplitAtCentre) m_wndThumb.Invalidate();
}

void CNewSliderCtrl::OnPaint() {
  CPaintDC dc(this);
  DrawChannel(&dc, TRUE);
}

void CNewSliderCtrl::OnMouseMove(UINT flags, CPoint point) {
  {
    // The inner block releases the DC before the default handling, which may move the thumb and
    // draw by itself.
    CClientDC dc(this);
    DrawChannel(&dc, FALSE);
  }
  CSliderCtrl::OnMouseMove(flags, point);
}

BOOL CNewSliderCtrl::OnEraseBkgnd(CDC*) {
  return TRUE;
}
