#include "platform/thread_language.h"

namespace {
thread_local LANGID threadUiLanguage = DEFAULT_THREAD_UI_LANGUAGE;
}

LANGID SetThreadUILanguage(LANGID language) {
  threadUiLanguage = language == 0 ? DEFAULT_THREAD_UI_LANGUAGE : language;
  return threadUiLanguage;
}

LANGID GetThreadUILanguage() {
  return threadUiLanguage;
}

BOOL SetThreadLocale(LCID locale) {
  SetThreadUILanguage(LOWORD(locale));
  return TRUE;
}
