// The MFC-style wrapper of the list box: each member sends its control message.
#include "platform/combobox.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::Send;

int CListBox::GetCount() const {
  return static_cast<int>(Send(this, LB_GETCOUNT));
}
int CListBox::GetCurSel() const {
  return static_cast<int>(Send(this, LB_GETCURSEL));
}
int CListBox::SetCurSel(int index) {
  // ListProc answers LB_ERR for an index outside the items and clears the selection, so -1 is the
  // way to select nothing.
  return static_cast<int>(Send(this, LB_SETCURSEL, AsWParam(index)));
}
int CListBox::GetTopIndex() const {
  return static_cast<int>(Send(this, LB_GETTOPINDEX));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return static_cast<int>(Send(this, LB_GETITEMRECT, AsWParam(index), reinterpret_cast<LPARAM>(rect)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(Send(this, LB_GETITEMHEIGHT, AsWParam(index)));
}
int CListBox::GetText(int index, CString& text) const {
  // The length comes first because LB_GETTEXT has no size argument: the buffer must already hold
  // the text and its terminating null, hence length + 1 below. A bad index gives a negative
  // length, which is returned with the text emptied.
  int length = static_cast<int>(Send(this, LB_GETTEXTLEN, AsWParam(index)));
  if (length < 0) {
    text.Empty();
    return length;
  }
  wchar_t* buffer = text.GetBuffer(length + 1);
  Send(this, LB_GETTEXT, AsWParam(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
  return length;
}
int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(Send(this, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
void CListBox::ResetContent() {
  Send(this, LB_RESETCONTENT);
}
