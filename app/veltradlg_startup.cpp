// The main window's start-up dialog and About box.
#include "app/aboutdlg.h"
#include "app/dialoglogo.h"
#include "app/veltradlg.h"

bool CVeltraDlg::RunStartupDialog() {
  if (StartupDialog != nullptr) return false;
  CDialogLogo logo(this);
  StartupDialog = &logo;
  logo.DoModal();
  StartupDialog = nullptr;
  return true;
}

void CVeltraDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.DoModal();
}
