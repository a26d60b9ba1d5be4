// CSaveModeToDsp: the dialog that picks the device preset slot to store into and its new name
// (edit 1237, at most 10 characters). Choosing a slot puts that slot's stored name into the
// edit, also over a typed one. After IDOK, GetSlot and GetNewName give the choice.
#pragma once

#include "presets/mode_slot_dialog.h"
#include "resources/resource_ids.h"

class CSaveModeToDsp : public CModeSlotDialog {
 public:
  enum { IDD = kSaveModeDialog };

  CSaveModeToDsp(int slot, const ModeNameRows& names, CWnd* parent = nullptr);

  void GetNewName(CString& name) const { name = NewName; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void InitFonts() override;
  afx_msg void OnBnClickedOk();

  DECLARE_MESSAGE_MAP()

 private:
  CString NewName;
};
