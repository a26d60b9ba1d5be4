// The main window: a modal dialog on template 102 that stays open on Enter and Esc and
// ends the program on WM_CLOSE.
#pragma once

#include "platform/dialog.h"

class CVeltraDlg : public CDialogEx {
 public:
  enum { IDD = 102 };

  explicit CVeltraDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  // Esc never closes the main window.
  void OnCancel() override;
  // Enter never closes the main window.
  afx_msg void OnBnClickedOk();
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()
};
