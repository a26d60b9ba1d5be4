#include "ui/program_globals.h"

LANGID UiLanguageId = 0;
int UiLanguageChoice = 0;
int LegacyWindows = 0;
BYTE RelayoutRequest = 0;
