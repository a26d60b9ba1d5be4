// The window of the layer's own modal boxes (message boxes, file dialogs): a popup with a
// title strip of its own (drawn the same in every display backend, and dragged by it), a
// frame, the dialog keys, and a modal loop over its owner.
#pragma once

#include <string>

#include "platform/modal.h"
#include "platform/wnd.h"

namespace platform::ui {

class ModalPopup : public CWnd {
 public:
  ~ModalPopup() override;

  // Makes the hidden popup, owned by the safe owner of `owner`, with a client area of
  // width x height under the title strip, centred on the owner (or the screen).
  bool CreatePopup(HWND owner, const std::wstring& title, int width, int bodyHeight);
  // A child control of the popup in its font; y counts from below the title strip.
  HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y, int w,
                  int h);
  // Shows the popup, gives `focus` the focus and runs the loop until End. Returns the
  // result given to End, or 0 when the loop ended on WM_QUIT.
  int RunModal(HWND focus);
  void End(int result);

  int TitleHeight() const;
  void SetDefaultId(int id) { DefId = id; }

 protected:
  // A button of the popup was clicked, or the dialog keys gave its id (IDCANCEL for Esc
  // and for a close request).
  virtual void OnButton(int id) = 0;
  // A command of another kind from a child control.
  virtual void OnControl(int /*id*/, UINT /*code*/, HWND /*control*/) {}
  // Paints the area under the title strip (the background is already white).
  virtual void PaintBody(HDC /*dc*/, const RECT& /*client*/) {}
  // The text colours for a child control; the default: black on white.
  virtual HBRUSH ControlColours(HDC dc, HWND control, UINT message);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void Paint();

  HFONT Font = nullptr;
  HFONT TitleFont = nullptr;
  std::wstring Title;
  int DefId = IDOK;
  int Result = 0;
  bool Running = false;
  ModalState Modal{};
};

}  // namespace platform::ui
