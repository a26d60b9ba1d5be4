// The string table: the program's texts by id, one entry per language. Lookups go by
// the calling thread's UI language (SetThreadUILanguage); an id that has no entry in
// that language is taken from the English table.
#pragma once

#include "platform/wintypes.h"

#include <optional>
#include <span>
#include <string_view>

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace platform {

struct StringResource {
  UINT Id;
  LANGID Language;
  const wchar_t* Text;  // static text; the table keeps the pointer
};

// Adds entries to the table. An entry for an id and language already present
// replaces the earlier one. Safe to call from any thread.
void RegisterStrings(std::span<const StringResource> entries);

// The text of id in language, else in RESOURCE_FALLBACK_LANGUAGE; nullopt when neither table has it.
std::optional<std::wstring_view> FindString(UINT id, LANGID language);
// FindString in the calling thread's UI language.
std::optional<std::wstring_view> FindString(UINT id);

}  // namespace platform

// Copies the text of id, in the calling thread's UI language, into buffer: at most
// bufferMax - 1 characters and a terminating zero. Returns the number of characters
// copied, 0 when the table has no such text (the buffer then holds an empty string and
// the last error is ERROR_RESOURCE_NAME_NOT_FOUND).
// With bufferMax 0, buffer receives a read-only pointer to the text itself (it is
// taken as a const wchar_t**) and the text's length is returned. The instance is not
// used: the program has one string table.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
