// The program-wide values that the application object and the main window set and that the
// worker threads read: the UI language and the system's age. Each is written on the UI thread
// before the worker threads start.
#pragma once

#include "platform/wintypes.h"

// The UI language (1033 English or 2052 Chinese as a rule; 0 until chosen).
extern LANGID UiLanguageId;
// 0 automatic (no language file), 1 Chinese, 2 English.
extern int UiLanguageChoice;
// 1 on a system older than major version 6.
extern int LegacyWindows;
// 1 after an offline model choice: the first device identification lays the window out again.
extern BYTE RelayoutRequest;
