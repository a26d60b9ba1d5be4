// The MFC-style wrappers of the standard controls: each member sends its control message.
#include "platform/button.h"
#include "platform/combobox.h"
#include "platform/edit.h"
#include "platform/progress.h"
#include "platform/slider.h"
#include "platform/static_ctrl.h"

namespace {

// SendMessageW returns after the control has handled the message, so the members below can pass
// pointers to their own locals as parameters.
LRESULT Send(const CWnd* wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageW(wnd->GetSafeHwnd(), message, wParam, lParam);
}

BOOL CreateControl(CWnd* wnd, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id) {
  return wnd->CreateEx(0, className, text, style, rect, parent, id);
}

// Widening through INT_PTR keeps the sign: -1 arrives with every bit set, on 32 and 64 bits alike,
// and narrows back to -1 in the receiver.
WPARAM AsWParam(int value) {
  return static_cast<WPARAM>(static_cast<INT_PTR>(value));
}

}  // namespace

// ---------------------------------------------------------------------------------------
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_EDITW, L"", style, rect, parent, id);
}
// The edit control's EM_SETSEL leaves the scroll position alone, so bringing the caret into view
// takes a second message, sent after the selection is in place.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  Send(this, EM_SETSEL, AsWParam(start), end);
  if (!noScroll) Send(this, EM_SCROLLCARET);
}
// The low word is the start and the high word the end. The SHORT casts restore negative values:
// 0xFFFF0000 becomes start 0 and end -1, which selects the whole text. Positions up to 32767 fit
// this form.
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), noScroll);
}
// Start and end come back packed as 16-bit words, so a selection from 2 to 5 gives 0x00050002. Use
// the overload with two references for positions that may exceed 65535.
DWORD CEdit::GetSel() const {
  return static_cast<DWORD>(Send(this, EM_GETSEL));
}
// The control writes both positions as full DWORDs through these pointers, so nothing is cut to 16
// bits. The zero start values remain if no window answers.
void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0;
  DWORD e = 0;
  Send(this, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}
// EditProc takes a null text as an empty one, which deletes the selection.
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

// ---------------------------------------------------------------------------------------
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
// The low 16 bits of a window style belong to the control class and the high 16 to the window
// itself, so the mask drops WS_ bits such as WS_VISIBLE.
UINT CButton::GetButtonStyle() const {
  return static_cast<UINT>(GetStyle() & 0xFFFF);
}
void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  Send(this, BM_SETSTYLE, style, redraw);
}
void CButton::Click() {
  Send(this, BM_CLICK);
}
// Does nothing by default; an owner-drawn button supplies its drawing in a derived class, reached
// through OnChildNotify.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// WM_DRAWITEM goes to the parent by Win32 rule and comes back here for the button to draw itself.
// TRUE reports it as handled, even when DrawItem is the empty default. The caller may pass a null
// result.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_STATICW, text, style, rect, parent, id);
}
// By the Win32 contract the returned handle is the bitmap set before, or null. This wrapper
// deletes neither bitmap, so the caller has to keep track of both.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(Send(this, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(Send(this, STM_GETIMAGE, IMAGE_BITMAP));
}

// ---------------------------------------------------------------------------------------
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, PROGRESS_CLASSW, L"", style, rect, parent, id);
}
// PBM_SETRANGE carries both limits in one parameter, 16 bits each. The WORD casts stop a negative
// lower limit from spilling into the upper: -10 and 100 pack as 0x0064FFF6.
void CProgressCtrl::SetRange(short lower, short upper) {
  Send(this, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
}
// Each limit has a parameter of its own here, so values beyond the 16 bits of SetRange pass
// unchanged.
void CProgressCtrl::SetRange32(int lower, int upper) {
  Send(this, PBM_SETRANGE32, AsWParam(lower), upper);
}
// The array matches the layout of PBRANGE, low limit first and then high. Both results are 0 if
// the message goes unanswered.
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  int range[2] = {0, 0};
  Send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(range));
  lower = range[0];
  upper = range[1];
}
// The result is the position before the change, as PBM_SETPOS defines it, not the new one.
int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(Send(this, PBM_SETPOS, AsWParam(pos)));
}
int CProgressCtrl::GetPos() const {
  return static_cast<int>(Send(this, PBM_GETPOS));
}
// A negative delta moves the bar back, which is why it goes through AsWParam.
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(Send(this, PBM_DELTAPOS, AsWParam(delta)));
}
int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(Send(this, PBM_SETSTEP, AsWParam(step)));
}
int CProgressCtrl::StepIt() {
  return static_cast<int>(Send(this, PBM_STEPIT));
}

// ---------------------------------------------------------------------------------------
BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, TRACKBAR_CLASSW, L"", style, rect, parent, id);
}
// The minimum is sent without a redraw, so the control is not painted with the new minimum beside
// the old maximum. The caller's redraw flag goes with the second message, when both limits are
// set.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  Send(this, TBM_SETRANGEMIN, FALSE, minimum);
  Send(this, TBM_SETRANGEMAX, redraw, maximum);
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) {
  Send(this, TBM_SETRANGEMIN, redraw, minimum);
}
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) {
  Send(this, TBM_SETRANGEMAX, redraw, maximum);
}
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const {
  return static_cast<int>(Send(this, TBM_GETRANGEMIN));
}
int CSliderCtrl::GetRangeMax() const {
  return static_cast<int>(Send(this, TBM_GETRANGEMAX));
}
// For TBM_SETPOS the position travels in lParam; the TRUE in wParam asks the slider to redraw at
// it.
void CSliderCtrl::SetPos(int pos) {
  Send(this, TBM_SETPOS, TRUE, pos);
}
int CSliderCtrl::GetPos() const {
  return static_cast<int>(Send(this, TBM_GETPOS));
}
// The message returns the previous line size, so a caller can restore it later.
int CSliderCtrl::SetLineSize(int size) {
  return static_cast<int>(Send(this, TBM_SETLINESIZE, 0, size));
}
int CSliderCtrl::GetLineSize() const {
  return static_cast<int>(Send(this, TBM_GETLINESIZE));
}
int CSliderCtrl::SetPageSize(int size) {
  return static_cast<int>(Send(this, TBM_SETPAGESIZE, 0, size));
}
int CSliderCtrl::GetPageSize() const {
  return static_cast<int>(Send(this, TBM_GETPAGESIZE));
}
void CSliderCtrl::SetTicFreq(int frequency) {
  Send(this, TBM_SETTICFREQ, AsWParam(frequency));
}
void CSliderCtrl::GetThumbRect(LPRECT rect) const {
  Send(this, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect));
}
void CSliderCtrl::GetChannelRect(LPRECT rect) const {
  Send(this, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}

// ---------------------------------------------------------------------------------------
int CListBox::GetCount() const {
  return static_cast<int>(Send(this, LB_GETCOUNT));
}
int CListBox::GetCurSel() const {
  return static_cast<int>(Send(this, LB_GETCURSEL));
}
// An index of -1 clears the selection. LB_SETCURSEL then returns LB_ERR, although nothing went
// wrong.
int CListBox::SetCurSel(int index) {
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
// Asks for the length first, then has the control copy the text straight into the string's own
// buffer. Returns the length without the terminator, or the negative error code.
int CListBox::GetText(int index, CString& text) const {
  int length = static_cast<int>(Send(this, LB_GETTEXTLEN, AsWParam(index)));
  // LB_ERR is -1, the answer for an index out of range. Emptying the text keeps a caller that
  // ignores the result from using an old value.
  if (length < 0) {
    text.Empty();
    return length;
  }
  // The extra character is for the terminator the control writes: a text of 5 characters needs a
  // buffer of 6.
  wchar_t* buffer = text.GetBuffer(length + 1);
  Send(this, LB_GETTEXT, AsWParam(index), reinterpret_cast<LPARAM>(buffer));
  // The string must be told its length again after outside code has written to its buffer.
  text.ReleaseBuffer(length);
  return length;
}
int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(Send(this, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
void CListBox::ResetContent() {
  Send(this, LB_RESETCONTENT);
}

// ---------------------------------------------------------------------------------------
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, WC_COMBOBOXW, L"", style, rect, parent, id);
}
int CComboBox::AddString(LPCTSTR text) {
  return static_cast<int>(Send(this, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
// An index of -1 appends at the end. Unlike AddString, this message does not sort the item into
// place in a CBS_SORT combo box.
int CComboBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(Send(this, CB_INSERTSTRING, AsWParam(index), reinterpret_cast<LPARAM>(text)));
}
// Returns the number of items left, or CB_ERR for a bad index. Items after the deleted one move
// down by one, so indexes held by the caller need adjusting.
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
int CComboBox::SetCurSel(int select) {
  return static_cast<int>(Send(this, CB_SETCURSEL, AsWParam(select)));
}
// Works as CListBox::GetText does, but reports no error: a bad index shows up as an empty text,
// just as an empty item does.
void CComboBox::GetLBText(int index, CString& text) const {
  int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  wchar_t* buffer = text.GetBuffer(length + 1);
  Send(this, CB_GETLBTEXT, AsWParam(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}
// No size is passed along, so the caller's buffer must hold GetLBTextLen(index) + 1 characters.
int CComboBox::GetLBText(int index, LPTSTR text) const {
  return static_cast<int>(Send(this, CB_GETLBTEXT, AsWParam(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(Send(this, CB_GETLBTEXTLEN, AsWParam(index)));
}
// Finds an item that begins with text, ignoring case. The search starts after startAfter and wraps
// round to the top; -1 searches from the first item.
int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  return static_cast<int>(Send(this, CB_FINDSTRING, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
// Searches in the same order as FindString, but the whole item has to match and not just its
// beginning.
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      Send(this, CB_FINDSTRINGEXACT, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
// Matches by prefix like FindString and also selects the item found. On CB_ERR the selection stays
// as it was.
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(Send(this, CB_SELECTSTRING, AsWParam(startAfter), reinterpret_cast<LPARAM>(text)));
}
// A failed call returns CB_ERR, which as a DWORD_PTR has every bit set and looks the same as an
// item that stores -1.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, AsWParam(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(Send(this, CB_SETITEMDATA, AsWParam(index), static_cast<LPARAM>(data)));
}
// An index of -1 sets the height of the selection field instead of a list item.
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
// Handles the two owner-draw messages a combo box gets back from its parent. MeasureItem fills in
// the structure behind lParam, which the sender reads afterwards, so it has to be written in
// place. Other messages go to the base class.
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
