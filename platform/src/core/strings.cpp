/*
 * Keeps one process-wide table of string resources, keyed by id and language, that RegisterStrings
 * fills and both FindString overloads read. LoadStringW and CString::LoadString search it in the
 * calling thread's UI language. A shared lock lets lookups run side by side, while registration
 * takes the lock alone.
 */
#include "platform/strings.h"

#include "platform/cstring.h"

#include "platform/thread_language.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace platform {
namespace {

struct StringTable {
  std::shared_mutex Mutex;
  // The views don't own their characters, so the text behind a registered entry must outlive its
  // use here.
  std::map<std::pair<UINT, LANGID>, std::wstring_view> Entries;
};

StringTable& Table() {
  static StringTable table;
  return table;
}

}  // namespace

void RegisterStrings(std::span<const StringResource> entries) {
  StringTable& table = Table();
  std::unique_lock lock(table.Mutex);
  for (const StringResource& entry : entries)
    table.Entries.insert_or_assign(std::pair{entry.Id, entry.Language}, std::wstring_view(entry.Text));
}

std::optional<std::wstring_view> FindString(UINT id, LANGID language) {
  StringTable& table = Table();
  std::shared_lock lock(table.Mutex);
  // The fallback language is tried only after the requested one misses.
  for (LANGID candidate : {language, RESOURCE_FALLBACK_LANGUAGE}) {
    auto found = table.Entries.find({id, candidate});
    if (found != table.Entries.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<std::wstring_view> FindString(UINT id) {
  return FindString(id, GetThreadUILanguage());
}

}  // namespace platform

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::optional<std::wstring_view> text = platform::FindString(id);
  // Size zero asks for the text in place: buffer is then really a pointer variable that receives
  // the table's own characters.
  if (bufferMax == 0) {
    *reinterpret_cast<const wchar_t**>(buffer) = text ? text->data() : nullptr;
    return text ? static_cast<int>(text->size()) : 0;
  }
  if (!text) {
    buffer[0] = L'\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // One place is kept for the terminator: bufferMax 4 and a text of 10 characters copy 3 and
  // return 3.
  std::size_t count = std::min(text->size(), static_cast<std::size_t>(bufferMax - 1));
  std::copy_n(text->data(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

BOOL CString::LoadString(UINT id) {
  std::optional<std::wstring_view> text = platform::FindString(id);
  *this = CString(text.value_or(std::wstring_view()));
  return text ? TRUE : FALSE;
}
