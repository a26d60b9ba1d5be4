// CDialogFile: the file dialog of the main window, one skinned button per preset action (load
// from and save to the device, load from and save to the PC). A button closes the dialog and
// has the main window run its action with WM_PRESET_ACTION (0 load from the device, 1 save to
// the device, 2 load from the PC, 3 save to the PC), sent, so the action has ended when the
// handler returns. Cancel and Esc close it without an action; Enter does nothing. DoModal always
// returns IDCANCEL.
#pragma once

#include "controls/skin_dialog.h"
#include "resources/resource_ids.h"

class CDialogFile : public CSkinDialog {
 public:
  enum { IDD = kFileDialog };

  explicit CDialogFile(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

  // Enter does nothing.
  afx_msg void OnBnClickedOk();
  afx_msg void OnBnClickedLoadFromDevice();
  afx_msg void OnBnClickedSaveToDevice();
  afx_msg void OnBnClickedLoadFromPc();
  afx_msg void OnBnClickedSaveToPc();

  DECLARE_MESSAGE_MAP()

 private:
  // The Cancel button keeps its place and takes the size of the class's size bitmap.
  void SizeCloseButton();
  // Title 1546: string 175 in the title font of the class.
  void InitTitle();
  void RunAction(int action);
};
