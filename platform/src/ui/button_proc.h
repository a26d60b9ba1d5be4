// The class procedure of "Button": push buttons, owner-drawn buttons and check boxes.
#pragma once

#include "control_base.h"

namespace platform::ui {

class ButtonProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Pressed() const { return IsPressed; }

 private:
  void SetPressed(HWND hwnd, bool pressed);
  // The release of a press (mouse or Space): BN_CLICKED when it counts.
  void Release(HWND hwnd, bool click);
  void Paint(HWND hwnd) override;
  void PaintPush(HWND hwnd, HDC dc, const RECT& client);
  void PaintCheck(HWND hwnd, HDC dc, const RECT& client);

  bool IsPressed = false;
  bool Tracking = false;  // the mouse button went down on the button
  bool SpaceDown = false;
  bool Focused = false;
  int Check = BST_UNCHECKED;
};

// The button type of a style (BS_TYPEMASK part).
inline DWORD ButtonType(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}
inline bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

}  // namespace platform::ui
