// The class procedure of "msctls_progress32".
#pragma once

#include "control_base.h"

namespace platform::ui {

class ProgressProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  int pos() const { return pos_; }
  // The filled part of a bar of `width` pixels.
  int FilledWidth(int width) const;

 private:
  int SetPos(HWND hwnd, int pos);
  void Paint(HWND hwnd);

  int minimum_ = 0;
  int maximum_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

}  // namespace platform::ui
