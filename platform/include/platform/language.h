// The system's default language. The per-thread UI language is in platform/thread_language.h.
#pragma once

#include "platform/wintypes.h"

#include <string>

// The language of the process locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set, or the name given to platform::SetSystemLocaleName. Chinese of China gives 2052,
// other Chinese regions their own ids (1028 Taiwan, 3076 Hong Kong ...), a few other
// languages their default ids, and anything else 1033.
LANGID GetSystemDefaultLangID();
// The same language, as the user's default.
LANGID GetUserDefaultLangID();

namespace platform {

// Makes GetSystemDefaultLangID read this locale name (as "zh_TW.UTF-8") instead of the
// environment; an empty name goes back to the environment.
void SetSystemLocaleName(const std::string& name);

// The LANGID of a POSIX locale name such as "zh_CN.UTF-8", "de_DE@euro" or "C".
LANGID LangIdFromLocaleName(const std::string& name);

}  // namespace platform
