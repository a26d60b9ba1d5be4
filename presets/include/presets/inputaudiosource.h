// CInputAudioSource: the dialog that picks the device's input source among the six sources
// 1..6 (strings 129..134, in code order). It holds the source index, the combo box item, which
// stands for the code index + 1; a selection change in combo box 1054 takes the item chosen.
// OK and Cancel are the framework's: the caller reads GetSourceIndex only after IDOK. An index
// outside 0..5 opens the box with no item selected and comes back unchanged if nothing is
// chosen.
//
// Skin (template 183), as the rename dialog: ground 299 stretched; the prompt in look::kLabelGrey on a
// transparent ground in the label font of ScaleDpi(12); the sources in the dark combo box of the
// setup dialog's language choice; OK and Cancel as text buttons (strings 203, 204).
#pragma once

#include "controls/mycombobox.h"
#include "controls/skin_dialog.h"
#include "resources/resource_ids.h"

class CInputAudioSource : public CSkinDialog {
 public:
  enum { IDD = kInputSourceDialog };

  explicit CInputAudioSource(int index, CWnd* parent = nullptr);

  int GetSourceIndex() const { return SourceIndex; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;
  void InitSourceCombo();
  afx_msg void OnSelchangeSource();

  DECLARE_MESSAGE_MAP()

 private:
  int SourceIndex;
  CMyComboBox SourceCombo;
};
