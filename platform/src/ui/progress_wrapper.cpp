// The MFC-style wrapper of the progress bar: each member sends its control message.
#include "platform/progress.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::CreateControl;
using platform::wrappers::Send;

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, PROGRESS_CLASSW, L"", style, rect, parent, id);
}
// The WORD casts keep a negative limit from spilling into the other half of lParam; ProgressProc
// reads both halves back as signed.
void CProgressCtrl::SetRange(short lower, short upper) {
  Send(this, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
}
// Carries each limit in a parameter of its own, so values beyond 16 bits survive.
void CProgressCtrl::SetRange32(int lower, int upper) {
  Send(this, PBM_SETRANGE32, AsWParam(lower), upper);
}
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  // Zeroed first, so both limits come out as 0 if the message is not answered.
  int range[2] = {0, 0};
  Send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(range));
  lower = range[0];
  upper = range[1];
}
// Returns the position before the change, as OffsetPos and StepIt do.
int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(Send(this, PBM_SETPOS, AsWParam(pos)));
}
int CProgressCtrl::GetPos() const {
  return static_cast<int>(Send(this, PBM_GETPOS));
}
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(Send(this, PBM_DELTAPOS, AsWParam(delta)));
}
int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(Send(this, PBM_SETSTEP, AsWParam(step)));
}
// The value returned is the old position; call GetPos for the new one.
int CProgressCtrl::StepIt() {
  return static_cast<int>(Send(this, PBM_STEPIT));
}
