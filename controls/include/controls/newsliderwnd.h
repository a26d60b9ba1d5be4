// CNewSliderWnd: the thumb of a bitmap slider, a child window of the trackbar that shows
// one frame of its strip (frame 0 before the first press, 2 while pressed on a strip of
// three or more, 1 after a release on a strip of more than one).
//
// With mouse forwarding on, it sends its WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP to
// the parent (the trackbar) in the parent's client coordinates, so the trackbar drags its
// thumb from a press anywhere on the picture. After a release it also sends WM_COMMAND
// (its id in the low word, its window as lParam) to the parent. On its first mouse move
// it asks for leave and hover reports (TrackMouseEvent); both get the default handling.
#pragma once

#include <memory>

#include "controls/newslideritem.h"
#include "platform/wnd.h"

class CNewSliderWnd : public CWnd {
 public:
  ~CNewSliderWnd() override;

  // Creates the window (class "CNewSliderWnd": double clicks, no cursor, brush or icon)
  // with an empty rectangle.
  BOOL CreateThumb(DWORD style, CWnd* parent, UINT id);
  // Replaces the strip by an owned one (no work copy) and sizes the window to one frame
  // at (0, 0).
  void SetBitmap(UINT bitmapId, int frameWidth, int frameHeight);
  void SetForwardMouse(BOOL forward) { m_bForwardMouse = forward; }

  int GetFrame() const { return m_nFrame; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void ForwardToParent(UINT message, UINT flags, CPoint point);
  void FreeStrip();

  int m_nFrame = 0;
  CNewSliderItem* m_pStrip = nullptr;
  BOOL m_bOwnStrip = FALSE;
  BOOL m_bForwardMouse = FALSE;
  BOOL m_bTracking = FALSE;
};
