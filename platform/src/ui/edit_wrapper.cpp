// The MFC-style wrapper of the edit control: each member sends its control message.
#include "platform/edit.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::CreateControl;
using platform::wrappers::Send;

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_EDITW, L"", style, rect, parent, id);
}
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  Send(this, EM_SETSEL, AsWParam(start), end);
  // Sent after the selection is set, because the caret's new place is what must come into view.
  if (!noScroll) Send(this, EM_SCROLLCARET);
}
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // The casts through SHORT keep the sign: 0xFFFF0000 gives start 0 and end -1, which selects the
  // whole text, where a plain widening would give 65535.
  SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), noScroll);
}
DWORD CEdit::GetSel() const {
  // EM_GETSEL packs both positions into 16-bit halves of its result, so long texts need the
  // overload with two ints.
  return static_cast<DWORD>(Send(this, EM_GETSEL));
}
void CEdit::GetSel(int& start, int& end) const {
  // The message writes through DWORD pointers, hence the locals; starting them at 0 gives the
  // caller defined values whatever the control does.
  DWORD s = 0;
  DWORD e = 0;
  Send(this, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}
void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  Send(this, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
void CEdit::SetLimitText(UINT maxChars) {
  Send(this, EM_LIMITTEXT, maxChars);
}
UINT CEdit::GetLimitText() const {
  return static_cast<UINT>(Send(this, EM_GETLIMITTEXT));
}
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(Send(this, EM_SETREADONLY, readOnly));
}
BOOL CEdit::GetModify() const {
  return static_cast<BOOL>(Send(this, EM_GETMODIFY));
}
void CEdit::SetModify(BOOL modified) {
  Send(this, EM_SETMODIFY, modified);
}
void CEdit::Copy() {
  Send(this, WM_COPY);
}
void CEdit::Cut() {
  Send(this, WM_CUT);
}
void CEdit::Paste() {
  Send(this, WM_PASTE);
}
void CEdit::Clear() {
  Send(this, WM_CLEAR);
}
