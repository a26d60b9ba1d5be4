/*
 * Shows message boxes under one caption shared by all callers, in the program's language, and
 * loads string resources.
 */
#include "presets/alert_box.h"

#include "platform/msgbox.h"
#include "ui/program_globals.h"

CString AlertCaption;

int ShowAlertText(CWnd& mainWindow, const CString& text, UINT type) {
  return MessageBoxExW(mainWindow.GetSafeHwnd(), text, AlertCaption, type, UiLanguageId);
}

CString StringOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}
