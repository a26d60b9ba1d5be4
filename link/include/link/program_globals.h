// The program-wide values that the application object and the main window set and that the
// worker threads read: the UI language, the message-box caption and the chosen firmware file. Each is written
// on the UI thread before the worker threads start (the firmware path only while no transfer runs).
#pragma once

#include "platform/cstring.h"
#include "platform/geometry.h"
#include "platform/wintypes.h"

// The UI language (1033 English or 2052 Chinese as a rule; 0 until chosen).
extern LANGID UiLanguageId;
// 0 automatic (no language file), 1 Chinese, 2 English.
extern int UiLanguageChoice;
// 1 on a system older than major version 6.
extern int LegacyWindows;
// The caption of every message box of the program (string 0xE000).
extern CString AlertCaption;
// The full path of the chosen firmware image; empty while none is chosen.
extern CString FirmwarePath;
// 1 after an offline model choice: the first device identification lays the window out again.
extern BYTE RelayoutRequest;
