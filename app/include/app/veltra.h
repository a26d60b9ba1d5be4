// The application object: chooses the UI language, then runs the main window modally
// and ends the program when it closes.
#pragma once

#include "link/link_host.h"
#include "platform/winapp.h"
#include "ui/program_globals.h"

class CVeltraApp : public CWinApp {
 public:
  CVeltraApp();

  BOOL InitInstance() override;
  int ExitInstance() override;

  // Sets LegacyWindows from the system's major version; returns 1.
  int DetectLegacyWindows();
  // Sets UiLanguageId and UiLanguageChoice from the first "DspLanguage.ini" found in
  // "C:\", "D:\" and the working directory (else from the system language), and gives
  // the calling thread that UI language.
  void SelectUiLanguage();
  // Where the main window's link reaches the device (the command line's choice); the build's
  // settings until then.
  void UseLinkSettings(const LinkSettings& settings) { Link = settings; }

 private:
  ULONG_PTR m_gdiplusToken = 0;
  LinkSettings Link;
};

extern CVeltraApp theApp;
