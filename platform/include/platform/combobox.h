// CComboBox: the drop-down list combo box ("ComboBox"; CBS_DROPDOWN and CBS_SIMPLE act as
// drop-down lists too), and CListBox, the list that drops down ("ComboLBox").
//
// Behaviour of the control: a press on the closed box takes the focus and drops the list,
// a popup window below the box; a click on an item picks it and closes the list, a press
// elsewhere closes it without a change. Keys on the focused closed box: Up/Left and
// Down/Right pick the previous / next item, Home and End the first / last, Page Up/Down
// move by a list page; F4 or Alt+Down drop the list; with the list down, the arrows move
// the highlight, Enter picks it and Esc closes the list. The wheel on the focused closed
// box picks the previous (away from the user) or next item per notch of 120.
// CBN_SELCHANGE goes to the parent only when the user changes the selection (picking the
// item already selected sends none); SetCurSel sends nothing, and an index with no item
// leaves no selection (GetCurSel is then CB_ERR).
//
// Owner-drawn boxes (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE) ask their parent for the
// item height with WM_MEASUREITEM (itemID -1 for the selection field, 0 for the list
// items) when created, and ask again when a C++ object has been attached to the box
// since (a dialog's data exchange subclasses its boxes after they were created): on the
// first drop of the list or CB_SETITEMHEIGHT after the attach, so the object's
// MeasureItem (reached through the parent's reflection) sets the heights; a height set
// with CB_SETITEMHEIGHT stays as set. They send WM_DRAWITEM (CtlType ODT_COMBOBOX,
// hwndItem the combo box) for the selection field (itemState ODS_COMBOBOXEDIT, with
// ODS_SELECTED | ODS_FOCUS while focused) and for each list item (ODS_SELECTED for the
// highlighted one). The list asks its
// colours with WM_CTLCOLORLISTBOX (lParam the list), which the combo box passes to its
// parent. Without CBS_HASSTRINGS an owner-drawn box keeps CB_ADDSTRING's lParam as the
// item data and, when it is not null, its text as well.
//
// The window is as tall as the selection field (its item height + 6); the height given at
// creation is the height of the box with its list down.
#pragma once

#include "platform/wnd.h"

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr LRESULT LB_ERR = -1;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
#define WC_LISTBOXW L"ComboLBox"

class CListBox : public CWnd {
 public:
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetTopIndex() const;
  int GetItemRect(int index, LPRECT rect) const;
  int GetItemHeight(int index) const;
  int GetText(int index, CString& text) const;
  int AddString(LPCTSTR text);
  void ResetContent();
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // No notification; an index with no item leaves no selection and returns CB_ERR.
  int SetCurSel(int select);
  void GetLBText(int index, CString& text) const;
  int GetLBText(int index, LPTSTR text) const;
  int GetLBTextLen(int index) const;
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // index -1: the selection field.
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT rect) const;

  // Owner-drawn boxes: called when the parent reflects WM_DRAWITEM / WM_MEASUREITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
