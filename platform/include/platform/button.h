// CButton: push buttons, owner-drawn buttons and check boxes ("Button").
//
// Behaviour of the control: the left button going down takes the focus (so an edit that
// had it commits through its EN_KILLFOCUS first) and shows the button pressed; going up
// inside sends BN_CLICKED to the parent, outside cancels. Space does the same from the
// keyboard. A double click sends BN_DOUBLECLICKED for owner-drawn buttons and those with
// BS_NOTIFY (the first click of the pair has sent BN_CLICKED); other buttons take it as a
// second click. An owner-drawn button asks its parent for colours (WM_CTLCOLORBTN) and
// then sends WM_DRAWITEM, on the same device context, whenever it is drawn: on every
// change of its pressed, focus, enabled state or text; ODS_SELECTED is set while it is
// pressed. Check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX) ask WM_CTLCOLORSTATIC; the
// automatic one toggles before BN_CLICKED. An owner-drawn button is never the dialog's
// default button. The window text is kept whether or not it is ever drawn.
#pragma once

#include "platform/wnd.h"

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // As a click by the user: BN_CLICKED to the parent.
  void Click();

  // Owner-drawn buttons: called when the parent reflects WM_DRAWITEM (its map does not
  // take the message).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
