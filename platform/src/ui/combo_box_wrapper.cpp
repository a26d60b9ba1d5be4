// The MFC-style wrapper of the combo box: each member sends its control message.
#include "platform/combobox.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::CreateControl;
using platform::wrappers::Send;

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_COMBOBOXW, L"", style, rect, parent, id);
}
// Returns the index where the item landed, which in a CBS_SORT box need not be the last one.
int CComboBox::AddString(LPCTSTR text) {
  return static_cast<int>(Send(this, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
// A negative index or one past the end appends, and the position is taken as given even in a
// CBS_SORT box.
int CComboBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(Send(this, CB_INSERTSTRING, AsWParam(index), reinterpret_cast<LPARAM>(text)));
}
// Returns the number of items left, or CB_ERR for a bad index.
int CComboBox::DeleteString(UINT index) {
  return static_cast<int>(Send(this, CB_DELETESTRING, index));
}
void CComboBox::ResetContent() {
  Send(this, CB_RESETCONTENT);
}
int CComboBox::GetCount() const {
  return static_cast<int>(Send(this, CB_GETCOUNT));
}
int CComboBox::GetCurSel() const {
  return static_cast<int>(Send(this, CB_GETCURSEL));
}
// Passing -1 clears the selection and also returns -1, the same value as CB_ERR, so that result is
// no sign of failure.
int CComboBox::SetCurSel(int select) {
  return static_cast<int>(Send(this, CB_SETCURSEL, AsWParam(select)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  // The length is asked first because CB_GETLBTEXT takes no buffer size; a bad index gives CB_ERR,
  // which is negative, and leaves the text empty.
  int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // One more character for the terminator that the box copies too: "abc" has length 3 and needs 4.
  wchar_t* buffer = text.GetBuffer(length + 1);
  Send(this, CB_GETLBTEXT, AsWParam(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}
// The caller's buffer must hold GetLBTextLen(index) + 1 characters, since no size is passed on.
int CComboBox::GetLBText(int index, LPTSTR text) const {
  return static_cast<int>(Send(this, CB_GETLBTEXT, AsWParam(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(Send(this, CB_GETLBTEXTLEN, AsWParam(index)));
}
// Matches the start of an item without regard to case, beginning after startAfter and wrapping
// round; -1 begins at the first item.
int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  return static_cast<int>(Send(this, CB_FINDSTRING, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      Send(this, CB_FINDSTRINGEXACT, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
// Selects by prefix as FindString does, without a CBN_SELCHANGE to the parent; with no match the
// selection stays.
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(Send(this, CB_SELECTSTRING, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
// A bad index gives CB_ERR, which reads as all bits set and so equals a stored value of -1.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, AsWParam(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(Send(this, CB_SETITEMDATA, AsWParam(index), static_cast<LPARAM>(data)));
}
// Index -1 sets the height of the closed box's field, any index from 0 up the one height shared by
// all list items. Heights outside 1 to 255 are refused.
int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(Send(this, CB_SETITEMHEIGHT, AsWParam(index), static_cast<LPARAM>(height)));
}
int CComboBox::GetItemHeight(int index) const {
  return static_cast<int>(Send(this, CB_GETITEMHEIGHT, AsWParam(index)));
}
void CComboBox::ShowDropDown(BOOL show) {
  Send(this, CB_SHOWDROPDOWN, show);
}
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(Send(this, CB_GETDROPPEDSTATE));
}
void CComboBox::GetDroppedControlRect(LPRECT rect) const {
  Send(this, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Hands the two owner-draw messages to their members and reports them as handled; the rest goes to
// CWnd.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    return CWnd::OnChildNotify(message, wParam, lParam, result);
  }
  if (result) *result = TRUE;
  return TRUE;
}
