// The language file of the next start, "DspLanguage.ini": two bytes, the UI LANGID (1033 or
// 2052) as an unsigned 16-bit little-endian number. The setup dialog keeps it with the
// program's settings, "C:\DspLanguage.ini" (the user's configuration folder); the start-up
// reads the first of "C:\", "D:\" and the working directory that holds one.
#pragma once

#include "platform/wintypes.h"
#include "ui/program_globals.h"

// The program's own language file.
constexpr const wchar_t* kLanguageFileName = L"C:\\DspLanguage.ini";

// The LANGID that a language choice stands for: 1033 for English, 2052 for any other choice but
// automatic.
LANGID LanguageOfChoice(LanguageChoice choice);
// Automatic removes the program's language file, so the next start follows the system; any
// other choice writes its LANGID into it, whole or not at all. False when the file could not be
// removed or written; the file is then as it was.
bool SaveLanguageChoice(LanguageChoice choice);
