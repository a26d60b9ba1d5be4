// The message boxes of the presets actions: owned by the main window, captioned AlertCaption,
// in UiLanguageId.
#pragma once

#include "platform/cstring.h"
#include "platform/wnd.h"

// Shows text with the buttons and icon of type; returns the button chosen.
int ShowAlertText(CWnd& mainWindow, const CString& text, UINT type);
// The text of a string of the table, in the thread's UI language.
CString StringOf(UINT id);
