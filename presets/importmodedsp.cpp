#include "presets/importmodedsp.h"

CImportModeDsp::CImportModeDsp(int slot, const ModeNameRows& names, CWnd* parent)
    : CModeSlotDialog(IDD, slot, names, parent) {}

void CImportModeDsp::InitFonts() {
  SetLabelFont(1493, 1494);
}
