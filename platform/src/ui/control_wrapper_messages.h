// What the MFC-style wrappers of the standard controls share: each member sends its control's
// message to the control's window.
#pragma once

#include "platform/wnd.h"

namespace platform::wrappers {

inline LRESULT Send(const CWnd* wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageW(wnd->GetSafeHwnd(), message, wParam, lParam);
}

inline BOOL CreateControl(CWnd* wnd, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id) {
  return wnd->CreateEx(0, className, text, style, rect, parent, id);
}

inline WPARAM AsWParam(int value) {
  return static_cast<WPARAM>(static_cast<INT_PTR>(value));
}

}  // namespace platform::wrappers
