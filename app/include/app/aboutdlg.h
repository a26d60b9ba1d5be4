// CAboutDlg: the About box, opened modal from the main window (its system menu's "About" and the
// setup dialog's About action, both through CVeltraDlg::RunAboutBox). It shows the program's logo,
// the application version (APP), the identified device's ID text (MCU, empty before any device)
// and, once the device has sent it, the media processor's version (MEDIA, hidden until then).
// Its button, Enter and Esc close it.
#pragma once

#include "controls/skin_dialog.h"
#include "look/held_picture.h"
#include "resources/resource_ids.h"

class CAboutDlg : public CSkinDialog {
 public:
  enum { IDD = kAboutBoxDialog };

  explicit CAboutDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void PaintBackground(CDC& dc, const CRect& client) override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;

 private:
  void InitFonts();
  void ShowVersions();
  // The logo of the DPI class, centred under the title; loaded once.
  void ShowLogo();

  look::HeldPicture Logo;
};
