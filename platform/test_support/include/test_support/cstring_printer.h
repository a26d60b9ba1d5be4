// Shows a CString in a test's failure message as readable text: ASCII as it stands, every other
// character as \uXXXX, instead of the object's bytes.
#pragma once

#include "platform/cstring.h"

#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out) {
  *out << '"';
  for (wchar_t c : text.Str()) {
    if (c < 0x80) {
      *out << static_cast<char>(c);
    } else {
      *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
  }
  *out << '"';
}
