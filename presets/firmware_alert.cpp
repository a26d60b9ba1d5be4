/*
 * Loads a string by its id and returns the button chosen in the box showing it.
 */
#include "presets/firmware_alert.h"
#include "presets/alert_box.h"

#include "platform/msgbox.h"
#include "ui/program_globals.h"

int ShowFirmwareAlert(CWnd& mainWindow, UINT textId, UINT type) {
  CString text;
  text.LoadString(textId);
  return MessageBoxExW(mainWindow.GetSafeHwnd(), text, AlertCaption, type, UiLanguageId);
}
