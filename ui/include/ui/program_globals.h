// The program-wide values that the application object and the main window set and that the
// worker threads read: the UI language and the system's age. Each is written on the UI thread
// before the worker threads start.
#pragma once

#include "platform/wintypes.h"

// The UI language (1033 English or 2052 Chinese as a rule; 0 until chosen).
extern LANGID UiLanguageId;
// The language chosen for the next starts, in the order of the setup dialog's list.
enum class LanguageChoice : int {
  kAutomatic = 0,  // no language file: the system's language
  kChinese = 1,
  kEnglish = 2,
};
extern LanguageChoice UiLanguageChoice;
// 1 on a system older than major version 6.
extern int LegacyWindows;
// 1 after an offline model choice: the first device identification lays the window out again.
extern BYTE RelayoutRequest;
