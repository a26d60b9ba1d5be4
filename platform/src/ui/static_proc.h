// The class procedure of "Static": text labels and bitmap pictures.
#pragma once

#include "control_base.h"

namespace platform::ui {

class StaticProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  HBITMAP bitmap() const { return bitmap_; }

 private:
  void Paint(HWND hwnd);

  HBITMAP bitmap_ = nullptr;
};

}  // namespace platform::ui
