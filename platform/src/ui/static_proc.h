// The class procedure of "Static": text labels and bitmap pictures.
#pragma once

#include "control_base.h"

namespace platform::ui {

class StaticProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  HBITMAP Bitmap() const { return ShownBitmap; }

 private:
  void Paint(HWND hwnd) override;
  // Loads the bitmap a template names in the window text ("#191": bitmap resource 191).
  void LoadTemplateBitmap(HWND hwnd);
  // Shows bitmap; the control takes the bitmap's size unless it has SS_CENTERIMAGE.
  void ShowBitmap(HWND hwnd, HBITMAP bitmap);

  HBITMAP ShownBitmap = nullptr;
  HBITMAP Loaded = nullptr;  // the template's bitmap, the control's own while it shows it
};

}  // namespace platform::ui
