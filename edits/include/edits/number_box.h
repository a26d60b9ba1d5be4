// NumberBox: the skeleton every number box of the program shares, an edit control that steps
// one value with Up, Down and the wheel, commits typed text on Enter and hands the focus on.
//
// Contract of the control:
// - A left press takes the focus and selects the whole text (scrolled into view); the press is
//   not passed on, so a click never places the caret: typing then replaces the whole value. A
//   double click is the edit's own.
// - Each WM_KEYDOWN of VK_UP or VK_DOWN, auto-repeated ones included, runs the family's step
//   once; the edit's own key handling follows. Releasing Up or Down selects the whole text
//   (without scrolling).
// - A wheel message steps only while the box has the focus and only for a delta of exactly
//   +120 (as Up) or -120 (as Down); any other delta, a multiple of 120 included, does nothing.
//   The default handling follows in every case.
// - Every message retrieved for the box is first shown to the family (KeyBeforeDispatch: Enter
//   and the navigation keys); the box never eats it, so each key then takes its ordinary course
//   through the holding window's dialog keys and the edit.
// - Characters are never filtered and no text limit is set: what was typed is judged only when
//   it is committed.
// Setting the text from outside notifies nobody.
#pragma once

#include "platform/edit.h"

class NumberBox : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // The family's step of one Up or Down key-down.
  virtual void StepByKey(UINT key) = 0;
  // The family's step of one wheel notch (key VK_UP for +120, VK_DOWN for -120), on the focused
  // box only.
  virtual void StepByWheel(UINT key, short delta) = 0;
  // A message before it is dispatched; the family looks at the keys it commits or navigates by.
  virtual void KeyBeforeDispatch(const MSG& msg) = 0;
  // After the release of Up or Down has selected the text.
  virtual void ArrowReleased() {}

  bool HasFocus() const;
  // The whole text, selected without scrolling.
  void SelectAllText() { SetSel(0, -1, TRUE); }
  CString Text() const;

  afx_msg void OnKeyDown(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT repeatCount, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// A number box that other boxes, or its window, hand the focus to: WM_FOCUS_NAV (wParam and
// lParam ignored) makes it take the focus and select its whole text without scrolling; returns 0.
class NavigableNumberBox : public NumberBox {
 protected:
  afx_msg LRESULT OnFocusNav(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The key of a WM_KEYDOWN (0 for any other message).
UINT KeyDownOf(const MSG& msg);
// The key of a WM_KEYUP (0 for any other message).
UINT KeyUpOf(const MSG& msg);
