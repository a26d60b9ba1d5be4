/*
 * Keeps a UI language for each thread, where setting 0, directly or through a locale, restores the
 * default.
 */
#include "platform/thread_language.h"

namespace {
thread_local LANGID ThreadUiLanguage = DEFAULT_THREAD_UI_LANGUAGE;
}

LANGID SetThreadUILanguage(LANGID language) {
  ThreadUiLanguage = language == 0 ? DEFAULT_THREAD_UI_LANGUAGE : language;
  return ThreadUiLanguage;
}

LANGID GetThreadUILanguage() {
  return ThreadUiLanguage;
}

BOOL SetThreadLocale(LCID locale) {
  SetThreadUILanguage(LOWORD(locale));
  return TRUE;
}
