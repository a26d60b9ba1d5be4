#include "alert_box.h"

#include "link/program_globals.h"
#include "platform/msgbox.h"

int ShowAlert(CWnd& mainWindow, UINT textId, UINT type) {
  CString text;
  text.LoadString(textId);
  return MessageBoxExW(mainWindow.GetSafeHwnd(), text, AlertCaption, type, UiLanguageId);
}
