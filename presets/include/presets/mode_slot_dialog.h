// CModeSlotDialog: what the two device preset dialogs share. A combo box 1054 offers the seven
// slots (string 211 for slot 0, then "1".."6"; the item index is the slot), and edit 1237 shows
// the name of the slot chosen. The names are copied when the dialog is made, so a name the
// device reports while it is open does not show. A slot outside 0..6 (the device may report 7)
// opens with no item selected and the edit empty.
//
// Skin: ground 299, the title in its strip in look::kCaptionGrey as the file dialog's, labels and
// buttons in look::kLabelGrey, edit 1237 on the white brush, OK and Cancel as text buttons (strings
// 203, 204) with captions of ScaleDpi(12).
#pragma once

#include "controls/skin_dialog.h"
#include "model/model.h"
#include "platform/combobox.h"
#include "platform/cstring.h"
#include "protocol/commands.h"

#include <array>

using ModeNameRows = std::array<DeviceName, kModeCount>;

// The rows of ModeNames as they stand.
ModeNameRows CurrentModeNames();

class CModeSlotDialog : public CSkinDialog {
 public:
  // titleString: the title in the strip; slot: the slot to show first (CurMode); names: the rows
  // of ModeNames.
  CModeSlotDialog(UINT templateId, UINT titleString, int slot, const ModeNameRows& names, CWnd* parent);

  int GetSlot() const { return Slot; }

 protected:
  BOOL OnInitDialog() override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;
  // The two labels' font; each dialog names its labels.
  virtual void InitFonts() = 0;

  // Edit 1237 shows the name of Slot; a slot outside 0..6 leaves it as it is.
  void ShowSlotName();
  afx_msg void OnSelchangeSlot();

  DECLARE_MESSAGE_MAP()

  // Label font for the two labels of the dialog.
  void SetLabelFont(int firstLabel, int secondLabel);

  UINT TitleString;
  int Slot;
  std::array<CString, kModeCount> SlotNames;
  CComboBox SlotCombo;
};
