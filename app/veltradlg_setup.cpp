// The main window's one-time set-up of its fixed controls for the screen's DPI class.
#include "app/control_places.h"
#include "app/dpi.h"
#include "veltradlg.h"

void CVeltraDlg::ReadScreenDpi() {
  ::ReadScreenDpi(m_hWnd);
}

void CVeltraDlg::SetMixTitleHeight() {
  MixTitleHeight = ScreenPlaces().MixTitleHeight;
}
