// The master volume box's text as Enter reads it. No windows: shared with the fuzz targets.
#pragma once

#include "platform/cstring.h"

// The master level of a typed text, or -1 when the text is rejected: "OFF" in any case 60, '-'
// and two digits up to 59, '-' and one digit, "0" 0; nothing else, and never more than 3
// characters.
int ReadMasterText(const CString& text);
