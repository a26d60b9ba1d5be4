// CLoadPercent: the modal progress window of a long exchange with the device (the parameter
// read after a connection, a firmware upgrade). Its bar shows ProgressPermille, polled every
// 50 ms by a timer of its own, and it closes itself with IDOK once the value is 1000 or more.
// Enter and Esc do not close it; its modal loop keeps the main window's timers running.
//
// The window knows nothing of the exchange. Whoever opens it sets ProgressPermille to 0 first
// and makes every end of the exchange (a failure, a time-out, a lost link) set it to 1000.
#pragma once

#include "platform/dialog.h"
#include "platform/progress.h"
#include "resources/resource_ids.h"

class CLoadPercent : public CDialogEx {
 public:
  enum { IDD = kLoadPercentDialog };

  // No parent: the window is owned by the main window.
  explicit CLoadPercent(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Starts the 50 ms poll and gives the bar the range 1..1000.
  BOOL OnInitDialog() override;
  // Esc does not close the window.
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  // Enter does not close the window.
  afx_msg void OnBnClickedOk();

  DECLARE_MESSAGE_MAP()

 private:
  CProgressCtrl m_Progress;
};
