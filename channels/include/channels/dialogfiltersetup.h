// CDialogFilterSetup: the crossover filter dialog (template 297), the six crossover controls of
// the selected output (CurrentChannel) in a skinned window of their own. It reads the model
// once when it opens and holds no copy: a choice in one of its four combo boxes goes to the main
// window as WM_FILTER_OPTION (kind, index), sent, which applies it as the same choice in the
// main window's own box; its two cut-off boxes write the model themselves (arrow keys, wheel and
// Enter; no commit on the loss of focus). Enter does nothing else: the hidden OK button's
// handler is empty. The Cancel button and Esc close it. Construct it without a parent (the main
// window owns it) and run it with DoModal; its result means nothing.
#pragma once

#include "controls/mycombobox.h"
#include "controls/skin_dialog.h"
#include "edits/edithighcutfreq.h"
#include "edits/eidtlowcutfreq.h"
#include "resources/resource_ids.h"

class CDialogFilterSetup : public CSkinDialog {
 public:
  enum { IDD = kFilterSetupDialog };

  CDialogFilterSetup();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

  afx_msg void OnBnClickedOk();
  afx_msg void OnSelchangeHighPassType();
  afx_msg void OnSelchangeLowPassType();
  afx_msg void OnSelchangeHighPassSlope();
  afx_msg void OnSelchangeLowPassSlope();

  DECLARE_MESSAGE_MAP()

 private:
  void SizeCutoffEdits();
  void SizeCancelButton();
  void SetLabelFonts();
  void FillFilterControls();
  // WM_FILTER_OPTION (kind, the combo's selection) to the main window.
  void SendOption(int kind, const CMyComboBox& combo);

  CBrush DialogBrush;
  CBrush EditBrush;
  // The two filters' captions; the title has the base's TitleFont.
  CFont CaptionFont;
  CMyComboBox HighPassTypeCombo;
  CMyComboBox HighPassSlopeCombo;
  CMyComboBox LowPassTypeCombo;
  CMyComboBox LowPassSlopeCombo;
  CEidtLowCutFreq LowCutEdit;
  CEditHighCutFreq HighCutEdit;
};
