// A device text (ANSI bytes from a reply, zero-filled, without a terminator when full) as the
// windows show it: the bytes up to the first zero, in the ANSI code page.
#pragma once

#include "platform/codepage.h"
#include "platform/cstring.h"

#include <array>
#include <cstddef>
#include <string>

template <std::size_t Size>
CString DeviceText(const std::array<char, Size>& bytes) {
  std::size_t length = 0;
  while (length < Size && bytes[length] != 0) ++length;
  if (length == 0) return CString();
  const int n = static_cast<int>(length);
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, wide.data(), static_cast<int>(wide.size()));
  return CString(wide.c_str());
}
