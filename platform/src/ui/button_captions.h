// The captions of the standard buttons of message boxes and file dialogs, by language.
#pragma once

#include "platform/wintypes.h"

namespace platform::ui {

// English, or Chinese for a Chinese language id.
bool IsChinese(LANGID language);
// The caption of a button id (IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE).
const wchar_t* ButtonCaption(int id, LANGID language);

}  // namespace platform::ui
