/*
 * Works on file dialog text without touching a window or the disk. Filters are split into pairs,
 * names are tested against patterns, and typed names are completed and made absolute. The path
 * functions cut strings at the last slash or backslash and at the last dot of the name, so they
 * never check that a path exists.
 */
#include "file_dialog_rules.h"

#include "platform/file_names.h"

#include <cwctype>
#include <filesystem>

namespace platform::ui {
namespace {

// Only the latest star is remembered: on a mismatch it swallows one more character and matching
// restarts after it. For "*.c" and "a.b.c", the ".b" attempt fails, the star grows to "a.b", and
// ".c" then matches the end.
bool WildcardMatch(const wchar_t* pattern, const wchar_t* name) {
  // Iterative matching with one pending star, as file name patterns need.
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == L'?' || (*pattern && std::towlower(static_cast<wint_t>(*pattern)) ==
                                                    std::towlower(static_cast<wint_t>(*name)))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  // Pattern characters left over once the name has ended mean no match, except for stars, which
  // may stand for nothing.
  return *pattern == L'\0';
}

std::wstring Trim(const std::wstring& s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && std::iswspace(static_cast<wint_t>(s[a]))) ++a;
  while (b > a && std::iswspace(static_cast<wint_t>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

size_t LastSeparator(const std::wstring& path) {
  return path.find_last_of(L"/\\");
}

}  // namespace

std::vector<test::FileFilter> ParseFilter(const wchar_t* filter) {
  std::vector<test::FileFilter> out;
  if (!filter) return out;
  std::vector<std::wstring> parts;
  std::wstring current;
  for (const wchar_t* p = filter; *p; ++p) {
    if (*p != L'|') {
      current += *p;
      continue;
    }
    if (current.empty()) break;  // "||": the end of the filter
    parts.push_back(current);
    current.clear();
  }
  // A filter that ends without "||" still keeps its last part; "C|*.c|All" has three parts, and
  // the unpaired "All" is left out below.
  if (!current.empty()) parts.push_back(current);
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    out.push_back(test::FileFilter{parts[i].c_str(), parts[i + 1].c_str()});
  return out;
}

bool MatchesPattern(const std::wstring& name, const std::wstring& patterns) {
  size_t start = 0;
  // A trailing ';' makes start equal to the size, where substr still gives an empty piece, and
  // empty pieces match nothing.
  while (start <= patterns.size()) {
    size_t end = patterns.find(L';', start);
    std::wstring one =
        Trim(patterns.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    // "*.*" is tested on its own because it must also accept names without a dot, such as
    // "Makefile", which WildcardMatch would refuse.
    if (!one.empty() && (one == L"*.*" || WildcardMatch(one.c_str(), name.c_str()))) return true;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return false;
}

std::wstring ExtensionToAdd(const std::wstring& typedName, const std::wstring& filterPattern,
                            const std::wstring& defaultExtension) {
  // Only the last name is searched, so the dot in "v1.2/readme" does not count, while "notes."
  // counts as having an extension.
  if (PathFileName(typedName).find(L'.') != std::wstring::npos) return L"";
  std::wstring pattern = Trim(filterPattern);
  if (pattern.size() > 2 && pattern.compare(0, 2, L"*.") == 0 &&
      pattern.find_first_of(L"*?;", 2) == std::wstring::npos)
    return pattern.substr(2);
  std::wstring ext = defaultExtension;
  if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
  return ext;
}

std::wstring ResolveTyped(const std::wstring& folder, const std::wstring& typed) {
  std::wstring name = typed;
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  std::filesystem::path path = PathOfText(name);
  // With the folder "/data/a", typing "..\b.c" gives "/data/b.c".
  if (!path.is_absolute()) path = PathOfText(folder) / path;
  path = path.lexically_normal();
  std::wstring out = TextOfPath(path);
  while (out.size() > 1 && out.back() == L'/') out.pop_back();
  return out;
}

std::wstring PathFileName(const std::wstring& path) {
  size_t at = LastSeparator(path);
  return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::wstring PathFolder(const std::wstring& path) {
  size_t at = LastSeparator(path);
  if (at == std::wstring::npos) return L"";
  // A separator at position 0 is the root and is kept: "/a" gives "/".
  return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

std::wstring PathExtension(const std::wstring& path) {
  std::wstring name = PathFileName(path);
  // The last dot decides, so "a.tar.gz" gives "gz" here and "a.tar" in PathTitle; ".profile" gives
  // "profile" and an empty title.
  size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? L"" : name.substr(dot + 1);
}

std::wstring PathTitle(const std::wstring& path) {
  std::wstring name = PathFileName(path);
  size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace platform::ui
