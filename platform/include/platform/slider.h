// CSliderCtrl: the trackbar ("msctls_trackbar32"), horizontal or vertical (TBS_VERT,
// the minimum at the top).
//
// Behaviour of the control: a press takes the focus; on the thumb (or on a child window
// lying over it, such as a skin's picture of the thumb) it drags it (every new
// position TB_THUMBTRACK, then TB_THUMBPOSITION and TB_ENDTRACK on release), on the
// channel it moves one page towards the press (TB_PAGEUP / TB_PAGEDOWN, TB_ENDTRACK on
// release). Keys: Left/Up TB_LINEUP, Right/Down TB_LINEDOWN, Page Up/Down, Home TB_TOP,
// End TB_BOTTOM, each followed by TB_ENDTRACK when the key is released. The wheel moves
// one line per notch of 120 (away from the user: towards the minimum). Every such change
// reaches the parent as WM_HSCROLL (WM_VSCROLL for TBS_VERT) with the code in the low
// word of wParam, the position in the high word for the thumb codes, and the trackbar
// as lParam. SetPos, SetRange and the other setters notify nobody.
//
// The page size, unless set, is a fifth of the range (at least 1).
#pragma once

#include "platform/wnd.h"

class CSliderCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  void GetRange(int& minimum, int& maximum) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  // Moves the thumb (kept inside the range) and redraws.
  void SetPos(int pos);
  int GetPos() const;
  // Return the previous size.
  int SetLineSize(int size);
  int GetLineSize() const;
  int SetPageSize(int size);
  int GetPageSize() const;
  void SetTicFreq(int frequency);
  // The thumb's and the channel's rectangles in client coordinates.
  void GetThumbRect(LPRECT rect) const;
  void GetChannelRect(LPRECT rect) const;
};
