// CStatic: text labels and pictures ("Static").
//
// Text is drawn with SS_LEFT (word-wrapped), SS_CENTER or SS_RIGHT alignment, vertically
// centred with SS_CENTERIMAGE, in the colours of the parent's WM_CTLCOLORSTATIC. SS_BITMAP
// statics show the bitmap of STM_SETIMAGE / SetBitmap at their top-left corner (centred
// with SS_CENTERIMAGE); one made with the text "#191" (as a dialog template names its
// picture) loads bitmap resource 191 and owns it until it is destroyed; SetBitmap hands it
// back as the previous bitmap, which the caller then releases.
// Without SS_CENTERIMAGE the control takes the size of the bitmap it is given. Without
// SS_NOTIFY a static is transparent to the mouse (the window below gets the press, so a
// skinned dialog can be dragged by its labels); with it a press sends STN_CLICKED and a
// double click STN_DBLCLK.
#pragma once

#include "platform/wnd.h"

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;

class CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // The bitmap shown (the control does not own it); returns the previous one.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};
