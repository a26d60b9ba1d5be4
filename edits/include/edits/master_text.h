// The master volume text as the main window reads it when its box loses the focus.
#pragma once

#include "platform/cstring.h"

// At most 3 characters, cut at the first 'd': "OFF" in any case is 60, '-' and two digits below
// 60, '-' and one digit, "0". The level, or -1 when the text is rejected or names the current
// level (a '-' and one digit is taken even then).
int ParseMasterText(const CString& text, int current);
