// The class procedure of "msctls_progress32".
#pragma once

#include "control_base.h"

namespace platform::ui {

class ProgressProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  int Pos() const { return Position; }
  // The filled part of a bar of `width` pixels.
  int FilledWidth(int width) const;

 private:
  int SetPos(HWND hwnd, int pos);
  void Paint(HWND hwnd) override;

  int Minimum = 0;
  int Maximum = 100;
  int Position = 0;
  int Step = 10;
};

}  // namespace platform::ui
