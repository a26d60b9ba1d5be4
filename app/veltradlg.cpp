#include "veltradlg.h"

CVeltraDlg::CVeltraDlg(CWnd* parent) : CDialogEx(IDD, parent) {}

BEGIN_MESSAGE_MAP(CVeltraDlg, CDialogEx)
ON_BN_CLICKED(IDOK, &CVeltraDlg::OnBnClickedOk)
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CVeltraDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  return TRUE;
}

void CVeltraDlg::OnCancel() {}

void CVeltraDlg::OnBnClickedOk() {}

void CVeltraDlg::OnClose() {
  CDialogEx::OnCancel();
}
