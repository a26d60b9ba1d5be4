// CImportModeDsp: the dialog that picks the device preset slot to load. Its name is shown
// read-only. OK ends it with IDOK, Cancel and Esc with IDCANCEL; read GetSlot after IDOK.
#pragma once

#include "presets/mode_slot_dialog.h"
#include "resources/resource_ids.h"

class CImportModeDsp : public CModeSlotDialog {
 public:
  enum { IDD = kImportModeDialog };

  CImportModeDsp(int slot, const ModeNameRows& names, CWnd* parent = nullptr);

 protected:
  void InitFonts() override;
};
