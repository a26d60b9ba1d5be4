/*
 * Holds the single definitions of the program-wide values, all starting at zero.
 */
#include "ui/program_globals.h"

LANGID UiLanguageId = 0;
LanguageChoice UiLanguageChoice = LanguageChoice::kAutomatic;
int LegacyWindows = 0;
BYTE RelayoutRequest = 0;
