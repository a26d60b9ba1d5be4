/*
 * Translates Windows-style names into paths of the local file system. A drive letter is looked up
 * among the folders set explicitly, with a configuration folder as the default for C, and the rest
 * of the name is appended segment by segment. Names without a drive only have their backslashes
 * turned. The mutex guards the map of drives, whose keys are upper case.
 */
#include "platform/paths.h"

#include "platform/file_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex DriveMutex;
// A letter stored with nullopt has no folder at all, which also hides the default of C.
std::map<wchar_t, std::optional<fs::path>> DriveFolders;  // letters set explicitly

fs::path DefaultConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path counts; the XDG rules have relative ones ignored.
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / PROGRAM_FOLDER_NAME;
  const char* home = std::getenv("HOME");
  std::string homeFolder = home != nullptr && home[0] != '\0' ? home : "";
  if (homeFolder.empty()) {
    // The user database stands in when HOME is unset or empty.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
      homeFolder = entry->pw_dir;
  }
  if (homeFolder.empty()) homeFolder = "/tmp";
  return fs::path(homeFolder) / ".config" / PROGRAM_FOLDER_NAME;
}

wchar_t Upper(wchar_t c) {
  return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

bool IsDriveLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The segments of a relative name, with "." dropped and ".." applied, never above the start.
std::vector<std::wstring> Segments(std::wstring_view rest) {
  std::vector<std::wstring> segments;
  std::wstring current;
  auto flush = [&] {
    if (current == L"..") {
      // A ".." with nothing left to remove is dropped, so "a\..\..\b" gives just "b".
      if (!segments.empty()) segments.pop_back();
    } else if (!current.empty() && current != L".") {
      segments.push_back(current);
    }
    current.clear();
  };
  for (wchar_t c : rest) {
    if (c == L'\\' || c == L'/')
      flush();
    else
      current += c;
  }
  // The last segment has no separator after it to flush it.
  flush();
  return segments;
}

// Appended whole, a rest with a leading slash would replace base; the split removes that slash.
fs::path Join(fs::path base, std::wstring_view rest) {
  for (const std::wstring& segment : Segments(rest)) base /= platform::PathOfText(segment);
  return base;
}

std::wstring Slashed(std::wstring_view name) {
  std::wstring out(name);
  for (wchar_t& c : out)
    if (c == L'\\') c = L'/';
  return out;
}

}  // namespace

namespace platform {

void SetDriveFolder(wchar_t drive, std::optional<fs::path> folder) {
  std::lock_guard lock(DriveMutex);
  DriveFolders[Upper(drive)] = std::move(folder);
}

void RestoreDefaultDriveFolders() {
  std::lock_guard lock(DriveMutex);
  DriveFolders.clear();
}

std::optional<fs::path> DriveFolder(wchar_t drive) {
  wchar_t letter = Upper(drive);
  std::lock_guard lock(DriveMutex);
  if (auto found = DriveFolders.find(letter); found != DriveFolders.end()) return found->second;
  if (letter == L'C') return DefaultConfigFolder();
  return std::nullopt;
}

std::optional<fs::path> ResolvePath(LPCWSTR path, PathUse use) {
  if (path == nullptr || path[0] == L'\0') return std::nullopt;
  std::wstring_view name(path);
  if (name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == L':') {
    std::optional<fs::path> folder = DriveFolder(name[0]);
    if (!folder) return std::nullopt;
    // A failure is ignored here and shows when the path is used.
    if (use == PathUse::kCreate) {
      std::error_code ignored;
      fs::create_directories(*folder, ignored);
    }
    // "C:\data" and "C:data" give the same path, as the empty segment before the backslash is
    // dropped.
    return Join(*folder, name.substr(2));
  }
  return platform::PathOfText(Slashed(name));
}

}  // namespace platform

BOOL PathFileExistsW(LPCWSTR path) {
  if (path == nullptr) return FALSE;
  std::wstring_view name(path);
  // Asking for a drive's root creates its folder, so the root of a mapped drive can exist before
  // anything was stored there. "C:\a\.." counts as the root too, since no segments remain.
  bool driveRoot =
      name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == L':' && Segments(name.substr(2)).empty();
  std::optional<fs::path> resolved =
      platform::ResolvePath(path, driveRoot ? platform::PathUse::kCreate : platform::PathUse::kExisting);
  if (!resolved) return FALSE;
  std::error_code error;
  return fs::exists(*resolved, error) ? TRUE : FALSE;
}
