// The MFC-style wrapper of the button: each member sends its control message.
#include "platform/button.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::CreateControl;
using platform::wrappers::Send;

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_BUTTONW, caption, style, rect, parent, id);
}
int CButton::GetCheck() const {
  return static_cast<int>(Send(this, BM_GETCHECK));
}
void CButton::SetCheck(int check) {
  Send(this, BM_SETCHECK, AsWParam(check));
}
UINT CButton::GetState() const {
  return static_cast<UINT>(Send(this, BM_GETSTATE));
}
void CButton::SetState(BOOL highlight) {
  Send(this, BM_SETSTATE, highlight);
}
UINT CButton::GetButtonStyle() const {
  // The button type and BS_ flags sit in the low word of the window style, so the mask drops the
  // WS_ bits: 0x50010003 gives 3.
  return static_cast<UINT>(GetStyle() & 0xFFFF);
}
void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  Send(this, BM_SETSTYLE, style, redraw);
}
void CButton::Click() {
  Send(this, BM_CLICK);
}
// Draws nothing itself, yet OnChildNotify still reports WM_DRAWITEM as handled.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// Turns the WM_DRAWITEM that comes back from the parent into a DrawItem call. The TRUE stops
// further handling; every other message goes to CWnd, and result may be null.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}
