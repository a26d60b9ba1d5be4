// The user-interface language of each thread. The string table and the dialog
// templates are looked up in the calling thread's language.
#pragma once

#include "platform/wintypes.h"

// The language of a thread that never set one.
constexpr LANGID DEFAULT_THREAD_UI_LANGUAGE = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
// The language a resource is taken from when the thread's language has none.
constexpr LANGID RESOURCE_FALLBACK_LANGUAGE = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Sets the calling thread's UI language and returns it. Any LANGID is taken as given;
// 0 goes back to DEFAULT_THREAD_UI_LANGUAGE.
LANGID SetThreadUILanguage(LANGID language);
LANGID GetThreadUILanguage();

// The locale of the calling thread; its language is the thread's UI language too, as
// resource lookup by locale on older systems expects. Returns TRUE.
BOOL SetThreadLocale(LCID locale);
