// A string of the program's table in the calling thread's UI language.
#pragma once

#include "platform/cstring.h"

// The text of the string id; empty when the table has none.
CString LoadText(UINT id);
