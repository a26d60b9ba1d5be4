// CNewSliderCtrl: the skinned fader. A trackbar whose channel is painted from two
// bitmaps split at the thumb (the start part before the thumb: above it on a vertical
// slider, left of it on a horizontal one; the end part after it), with a CNewSliderWnd
// child showing the thumb picture over the native thumb.
//
// The trackbar keeps its range, position, keys and mouse behaviour: the thumb window
// forwards presses, moves and releases to it, the trackbar captures the mouse and
// reports WM_VSCROLL / WM_HSCROLL to its parent with the trackbar's codes. The slider
// sends nothing of its own; SetPos and the other setters notify nobody.
//
// Set-up order, after the trackbar window exists: SetThumbOffset, optionally
// SetSplitAtThumbCentre, SetThumbBitmap, SetChannelBitmaps.
#pragma once

#include "controls/newslideritem.h"
#include "controls/newsliderwnd.h"
#include "platform/slider.h"

class CNewSliderCtrl : public CSliderCtrl {
 public:
  CNewSliderCtrl() = default;
  ~CNewSliderCtrl() override;

  // Frees owned strips, makes the end and start parts (no frames, no work copy) and
  // gives the control the start part's size, keeping its place.
  void SetChannelBitmaps(UINT endPartId, UINT startPartId);
  // The first call with an id other than 0 creates the thumb window with that picture
  // and turns its mouse forwarding on; later calls do nothing.
  void SetThumbBitmap(UINT bitmapId, int frameWidth, int frameHeight);
  // The thumb window's place across the slider (see GetThumbWndRect).
  void SetThumbOffset(int offset) { m_nThumbOffset = offset; }
  // The channel is split at the middle of the thumb, under the thumb window.
  void SetSplitAtThumbCentre() { m_bSplitAtCentre = 1; }
  void FreeChannelBitmaps();
  // Paints both channel parts; with moveThumb the thumb window is moved to its place.
  void DrawChannel(CDC* dc, BOOL moveThumb);
  // Where the thumb window goes, in the slider's client coordinates. Along the slider it
  // is centred on the native thumb; across it, a vertical slider places it at the offset
  // (split at the centre) or centred on the native thumb and moved by the offset, a
  // horizontal one at the offset.
  void GetThumbWndRect(RECT* rect) const;

  CNewSliderWnd* GetThumbWnd() { return &m_wndThumb; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CNewSliderWnd m_wndThumb;
  CNewSliderItem* m_pStartPart = nullptr;
  CNewSliderItem* m_pEndPart = nullptr;
  int m_nThumbOffset = 0;
  BOOL m_bOwnParts = FALSE;
  BYTE m_bSplitAtCentre = 0;
};
