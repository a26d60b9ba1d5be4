/*
 * Keeps a bitmap selected in a memory DC and copies free pieces of it (Draw) or single frames
 * (DrawFrame) to a target. The constructor settles the strip's direction and frame count, and the
 * drawing methods refuse to work when there is no frame.
 */
#include "controls/newslideritem.h"

#include <cassert>

CNewSliderItem::CNewSliderItem(UINT bitmapId, int frameWidth, int frameHeight, BOOL workCopy)
    : m_nFrameWidth(frameWidth), m_nFrameHeight(frameHeight), m_bWorkCopy(workCopy) {
  BOOL loaded = m_bitmap.LoadBitmap(bitmapId) && m_dcMem.CreateCompatibleDC(nullptr);
  assert(loaded && "the skin holds every slider bitmap");
  if (!loaded) {
    // Without its bitmap the strip has no frame and draws nothing.
    m_bWorkCopy = FALSE;
    m_nFrameWidth = m_nFrameHeight = 0;
    return;
  }
  m_dcMem.SelectObject(&m_bitmap);
  // The work copy is optional: if it cannot be made, Draw reads from the main bitmap.
  if (m_bWorkCopy && m_bitmapWork.LoadBitmap(bitmapId) && m_dcWork.CreateCompatibleDC(nullptr)) {
    m_dcWork.SelectObject(&m_bitmapWork);
  } else {
    m_bWorkCopy = FALSE;
  }
  m_bitmap.GetBitmap(&m_bmInfo);
  // The shape decides the direction: a bitmap at least as high as it is wide is read from top to
  // bottom. One of 20 x 60 with frame height 20 has 3 frames; a remainder is ignored. A frame size
  // of 0 means the bitmap's full side.
  m_bVertical = m_bmInfo.bmWidth <= m_bmInfo.bmHeight;
  if (m_nFrameWidth == 0) m_nFrameWidth = m_bmInfo.bmWidth;
  if (m_nFrameHeight == 0) m_nFrameHeight = m_bmInfo.bmHeight;
  if (m_nFrameWidth > 0 && m_nFrameHeight > 0)
    m_nFrames = m_bVertical ? m_bmInfo.bmHeight / m_nFrameHeight : m_bmInfo.bmWidth / m_nFrameWidth;
  assert(m_nFrames >= 1 && "a strip holds at least one frame");
}

BOOL CNewSliderItem::Draw(CDC* dc, int x, int y, int w, int h, int sx, int sy, BOOL stretch, BOOL centre) {
  if (!dc || m_nFrames < 1) return FALSE;
  CDC* source = m_bWorkCopy ? &m_dcWork : &m_dcMem;
  if (w == 0) w = m_bmInfo.bmWidth;
  if (h == 0) h = m_bmInfo.bmHeight;
  if (centre) {
    // Centring replaces the given position: an area 100 wide and a bitmap 40 wide give x = 30, a
    // narrower area gives 0.
    x = w < m_bmInfo.bmWidth ? 0 : (w - m_bmInfo.bmWidth) / 2;
    y = h < m_bmInfo.bmHeight ? 0 : (h - m_bmInfo.bmHeight) / 2;
  }
  if (!stretch) return dc->BitBlt(x, y, w, h, source, sx, sy, SRCCOPY);
  dc->SetStretchBltMode(COLORONCOLOR);
  // A start of 1 or more puts that side back to the bitmap's own size, so the picture centred at
  // 30 stays 40 wide and is not stretched.
  if (x >= 1) w = m_bmInfo.bmWidth;
  if (y >= 1) h = m_bmInfo.bmHeight;
  return dc->StretchBlt(x, y, w, h, source, sx, sy, m_bmInfo.bmWidth, m_bmInfo.bmHeight, SRCCOPY);
}

// Frame 2 of a vertical strip with frame height 20 spans 40 to 60. Unless local is set, the given
// origin is added, or the strip's own when that is null.
BOOL CNewSliderItem::GetFrameRect(RECT* rect, int frame, BOOL local, POINT* origin) const {
  if (!rect || frame < 0 || frame >= m_nFrames) return FALSE;
  int left = m_bVertical ? 0 : frame * m_nFrameWidth;
  int top = m_bVertical ? frame * m_nFrameHeight : 0;
  if (!local) {
    const POINT& at = origin ? *origin : m_ptOrigin;
    left += at.x;
    top += at.y;
  }
  *rect = RECT{left, top, left + m_nFrameWidth, top + m_nFrameHeight};
  return TRUE;
}

BOOL CNewSliderItem::DrawFrame(CDC* dc, int frame, BOOL atOwnPosition, POINT* origin) {
  RECT source;
  if (!dc || !GetFrameRect(&source, frame, TRUE, nullptr)) return FALSE;
  POINT at = origin ? *origin : m_ptOrigin;
  // With this flag a frame lands where it would lie if the whole strip were drawn at the origin;
  // without it, the frames share one spot.
  if (atOwnPosition) {
    at.x += source.left;
    at.y += source.top;
  }
  return dc->BitBlt(at.x, at.y, m_nFrameWidth, m_nFrameHeight, &m_dcMem, source.left, source.top, SRCCOPY);
}
