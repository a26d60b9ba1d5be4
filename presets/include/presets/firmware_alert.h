// The message boxes of the firmware import and upgrade: owned by the main window, with the
// program's caption (AlertCaption) and UI language (UiLanguageId).
#pragma once

#include "platform/wnd.h"

// Shows the string textId with the buttons and icon of type; returns the button chosen.
int ShowFirmwareAlert(CWnd& mainWindow, UINT textId, UINT type);
