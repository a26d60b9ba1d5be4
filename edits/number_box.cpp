/*
 * Turns window messages into calls of the family's virtual methods. A key-down passes
 * PreTranslateMessage, where KeyBeforeDispatch sees it, and when dispatched reaches OnKeyDown,
 * which steps on the arrows; the edit's own handling comes after the family's.
 */
#include "edits/number_box.h"

#include "ui/window_messages.h"

BEGIN_MESSAGE_MAP(NumberBox, CEdit)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(NavigableNumberBox, NumberBox)
ON_MESSAGE(WM_FOCUS_NAV, &NavigableNumberBox::OnFocusNav)
END_MESSAGE_MAP()

namespace {

bool IsArrow(UINT key) {
  return key == VK_UP || key == VK_DOWN;
}

}  // namespace

UINT KeyDownOf(const MSG& msg) {
  // No virtual key has code 0, so callers can compare the result with VK_ codes directly. Keys
  // pressed with Alt arrive as WM_SYSKEYDOWN and give 0 too.
  return msg.message == WM_KEYDOWN ? static_cast<UINT>(msg.wParam) : 0;
}

UINT KeyUpOf(const MSG& msg) {
  return msg.message == WM_KEYUP ? static_cast<UINT>(msg.wParam) : 0;
}

BOOL NumberBox::PreTranslateMessage(MSG* msg) {
  KeyBeforeDispatch(*msg);
  return CEdit::PreTranslateMessage(msg);
}

bool NumberBox::HasFocus() const {
  const CWnd* focus = GetFocus();
  // Window handles are compared because GetFocus may return another CWnd object for the same
  // window. The null test keeps a box without a window from counting as focused.
  return focus != nullptr && m_hWnd != nullptr && focus->m_hWnd == m_hWnd;
}

CString NumberBox::Text() const {
  CString text;
  GetWindowText(text);
  return text;
}

void NumberBox::OnKeyDown(UINT ch, UINT repeatCount, UINT flags) {
  if (IsArrow(ch)) StepByKey(ch);
  CEdit::OnKeyDown(ch, repeatCount, flags);
}

void NumberBox::OnKeyUp(UINT ch, UINT repeatCount, UINT flags) {
  if (IsArrow(ch)) {
    // The edit moves its caret on the key-down, after the step, so the selection is restored on
    // release.
    SelectAllText();
    ArrowReleased();
  }
  CEdit::OnKeyUp(ch, repeatCount, flags);
}

BOOL NumberBox::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
  if (HasFocus() && (delta == WHEEL_DELTA || delta == -WHEEL_DELTA)) {
    StepByWheel(delta > 0 ? VK_UP : VK_DOWN, delta);
  }
  return CEdit::OnMouseWheel(flags, delta, screenPoint);
}

void NumberBox::OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {
  SetFocus();
  // FALSE lets the edit scroll to the caret, unlike SelectAllText, which passes TRUE.
  SetSel(0, -1, FALSE);
}

LRESULT NavigableNumberBox::OnFocusNav(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  SetFocus();
  SelectAllText();
  return 0;
}
