// CEdit: the single-line edit control ("Edit").
//
// Behaviour of the control: a click takes the focus and places the caret (Shift extends
// the selection, a drag selects, a double click selects a word); typing inserts or
// replaces the selection up to the text limit; Backspace, Delete, Home, End, Left/Up
// and Right/Down (Shift extends), Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V (the program's own
// clipboard) and Shift+Delete / Ctrl+Insert / Shift+Insert. Read-only and disabled
// edits take no text. Every change the user makes sends EN_CHANGE to the parent; text
// set from outside (WM_SETTEXT, EM_REPLACESEL) sends nothing. WM_SETFOCUS and
// WM_KILLFOCUS send EN_SETFOCUS and EN_KILLFOCUS to the parent inside the focus change.
// Colours come from the parent's WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when the edit
// is read-only or disabled; a disabled edit's text takes the colour its handler sets
// (only the default answer makes it grey). ES_LEFT, ES_CENTER and ES_RIGHT align a text that fits; a
// longer one scrolls to keep the caret in view. The wheel is left to the default
// handling (the parent sees it).
#pragma once

#include "platform/wnd.h"

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Selects start..end (end -1: to the end; start -1: no selection) with the caret at
  // end; unless noScroll, the caret is then scrolled into view.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  // The selection as MAKELONG(start, end), start <= end.
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  // 0: the largest limit.
  void SetLimitText(UINT maxChars);
  void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void Copy();
  void Cut();
  void Paste();
  void Clear();
};
