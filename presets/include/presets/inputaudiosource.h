// CInputAudioSource: the dialog that picks the device's input source among the six sources
// 1..6 (strings 129..134, in code order). It holds the source index, the combo box item, which
// stands for the code index + 1; a selection change in combo box 1054 takes the item chosen.
// OK and Cancel are the framework's: the caller reads GetSourceIndex only after IDOK. An index
// outside 0..5 opens the box with no item selected and comes back unchanged if nothing is
// chosen. A framework dialog in the standard look (template 183), not skinned.
#pragma once

#include "platform/combobox.h"
#include "platform/dialog.h"
#include "resources/resource_ids.h"

class CInputAudioSource : public CDialogEx {
 public:
  enum { IDD = kInputSourceDialog };

  explicit CInputAudioSource(int index, CWnd* parent = nullptr);

  int GetSourceIndex() const { return SourceIndex; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeSource();

  DECLARE_MESSAGE_MAP()

 private:
  int SourceIndex;
  CComboBox SourceCombo;
};
