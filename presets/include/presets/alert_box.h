// The message boxes of the presets actions: owned by the main window, captioned AlertCaption,
// in UiLanguageId.
#pragma once

#include "platform/cstring.h"
#include "platform/wnd.h"

// The caption of every message box of the program (string 0xE000), set by the main window.
extern CString AlertCaption;

// Shows text with the buttons and icon of type; returns the button chosen.
int ShowAlertText(CWnd& mainWindow, const CString& text, UINT type);
// The text of a string of the table, in the thread's UI language.
CString StringOf(UINT id);
