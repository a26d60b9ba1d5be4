// The class procedure of "Edit": a single-line edit control.
#pragma once

#include "control_base.h"
#include "edit_text.h"

namespace platform::ui {

class EditProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  const EditText& Model() const { return TextModel; }

 private:
  bool Editable(HWND hwnd) const;
  // Runs after every change the user made: the core's copy of the text, the view, EN_CHANGE.
  void UserChanged(HWND hwnd);
  void ScrollCaret(HWND hwnd);
  // The text's left edge in client coordinates.
  int TextLeft(HWND hwnd, const MeasureDC& measure) const;
  int HitTest(HWND hwnd, int x) const;
  void OnKeyDown(HWND hwnd, UINT vk);
  void OnChar(HWND hwnd, wchar_t ch);
  void Copy() const;
  void Paste(HWND hwnd);
  void Cut(HWND hwnd);
  void Clear(HWND hwnd);
  void Paint(HWND hwnd) override;

  EditText TextModel;
  int Scroll = 0;
  bool Focused = false;
  bool Selecting = false;
  bool Modified = false;
};

}  // namespace platform::ui
