/*
 * Adapts the shared slot dialog to loading, passing its own template, string and labels.
 */
#include "presets/importmodedsp.h"

CImportModeDsp::CImportModeDsp(int slot, const ModeNameRows& names, CWnd* parent)
    : CModeSlotDialog(IDD, kLoadFromDeviceString, slot, names, parent) {}

void CImportModeDsp::InitFonts() {
  SetLabelFont(kLoadSlotLabelId, kLoadNameLabelId);
}
