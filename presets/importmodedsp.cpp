#include "presets/importmodedsp.h"

namespace {

// "Load Sound From Device", as the file dialog's button that opens it.
constexpr UINT kTitleString = 199;

}  // namespace

CImportModeDsp::CImportModeDsp(int slot, const ModeNameRows& names, CWnd* parent)
    : CModeSlotDialog(IDD, kTitleString, slot, names, parent) {}

void CImportModeDsp::InitFonts() {
  SetLabelFont(1493, 1494);
}
