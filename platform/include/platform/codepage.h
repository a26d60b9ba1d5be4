// Conversions between the program's wide text (one wchar_t per code point) and bytes:
// the ANSI code page of device texts, UTF-8, and UTF-16LE for files. (The plain UTF-8
// helpers of the layer are platform::ToUtf8 and FromUtf8 in platform/cstring.h.)
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// MultiByteToWideChar: fail on bytes that are no character instead of replacing them.
constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;

constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// The code page that CP_ACP stands for; 936 (GBK) unless platform::SetAnsiCodePage changed it.
UINT GetACP();

// Converts sourceLength wide characters (-1: up to and including the terminating zero).
// With targetSize 0 returns the bytes needed. Otherwise writes whole characters only, never
// part of a multi-byte one; when not all fit, the characters that fit are written, the
// result is 0 and the error ERROR_INSUFFICIENT_BUFFER. A character the code page lacks
// becomes defaultChar's first byte ('?' when null) and sets *usedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR target,
                        int targetSize, LPCSTR defaultChar, BOOL* usedDefaultChar);

// Converts sourceLength bytes (-1: up to and including the terminating zero) into wide
// characters, with the same sizing rules. A byte sequence that is no character becomes
// U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR target,
                        int targetSize);

namespace platform {

// Chooses the code page behind CP_ACP (936, 950, 932, 949, 1250..1258, 28591, 20127, 65001).
// Returns false, changing nothing, for a code page the layer cannot convert.
bool SetAnsiCodePage(UINT codePage);

// UTF-16LE without a byte-order mark, as files store text. Characters above U+FFFF become
// surrogate pairs; values that are no character become U+FFFD.
std::string EncodeUtf16Le(std::wstring_view text);
// The reverse; a lone surrogate or a trailing odd byte becomes U+FFFD.
std::wstring DecodeUtf16Le(std::string_view bytes);

}  // namespace platform
