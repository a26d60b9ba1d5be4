// CNewSliderItem: a bitmap resource held in a memory DC and cut into equal frames, the
// picture behind a slider's channel and its thumb. A bitmap that is not wider than high
// is a vertical strip (frames stacked top to bottom), any other a horizontal one.
#pragma once

#include "platform/bitmap.h"
#include "platform/dc.h"

class CNewSliderItem {
 public:
  // A frame width or height of 0 stands for the bitmap's. With a work copy the bitmap is
  // loaded twice and drawn from the second copy.
  CNewSliderItem(UINT bitmapId, int frameWidth, int frameHeight, BOOL workCopy);
  CNewSliderItem(const CNewSliderItem&) = delete;
  CNewSliderItem& operator=(const CNewSliderItem&) = delete;

  // Copies the bitmap from (sx, sy) to (x, y), w x h (0: the bitmap's width or height).
  // centre: x and y become the offsets that centre the bitmap in w x h (0 when it does
  // not fit). stretch: the whole bitmap is stretched onto the rectangle (COLORONCOLOR);
  // a centred bitmap keeps its own size.
  BOOL Draw(CDC* dc, int x, int y, int w, int h, int sx, int sy, BOOL stretch, BOOL centre);
  // Copies one frame to the origin (null: m_ptOrigin), moved by the frame's own place
  // in the strip when atOwnPosition. FALSE for a frame out of range or no DC.
  BOOL DrawFrame(CDC* dc, int frame, BOOL atOwnPosition, POINT* origin);
  // The frame's rectangle in the strip (local) or moved by the origin (null:
  // m_ptOrigin). FALSE, rect untouched, for a frame out of range.
  BOOL GetFrameRect(RECT* rect, int frame, BOOL local, POINT* origin) const;

  int GetFrameCount() const { return m_nFrames; }
  int GetFrameWidth() const { return m_nFrameWidth; }
  int GetFrameHeight() const { return m_nFrameHeight; }
  int GetBitmapWidth() const { return m_bmInfo.bmWidth; }
  int GetBitmapHeight() const { return m_bmInfo.bmHeight; }

 private:
  int m_nFrames = 0;
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;
  BOOL m_bWorkCopy = FALSE;
  BOOL m_bVertical = FALSE;
  POINT m_ptOrigin{0, 0};
  BITMAP m_bmInfo{};
  CBitmap m_bitmap;
  CBitmap m_bitmapWork;
  CDC m_dcMem;
  CDC m_dcWork;
};
