// The screen's DPI and the language a test in the real window runs at, as its per-class and
// per-language CTest registrations set them: VELTRA_XVFB_DPI (96 by default) and
// VELTRA_UI_LANGUAGE (1033 by default, 2052 for Chinese).
#pragma once

#include "platform/wintypes.h"

#include <cstdlib>

namespace main_window_test {

inline LANGID XvfbTestLanguage() {
  const char* language = std::getenv("VELTRA_UI_LANGUAGE");
  return static_cast<LANGID>(language ? std::atoi(language) : 1033);
}

inline int XvfbTestDpi() {
  const char* dpi = std::getenv("VELTRA_XVFB_DPI");
  return dpi ? std::atoi(dpi) : 96;
}

}  // namespace main_window_test
