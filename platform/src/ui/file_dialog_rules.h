// The rules of the file dialogs that need no window: the "desc|pattern|...||" filter,
// pattern matching, the default extension, and the parts of a path.
#pragma once

#include <string>
#include <vector>

#include "test_support/ui_test_replies.h"

namespace platform::ui {

// The filter pairs of a "desc|pattern|desc|pattern||" string; a description without a
// pattern is dropped, and so is everything after the "||". Null gives none.
std::vector<test::FileFilter> ParseFilter(const wchar_t* filter);
// Whether a file name matches one of the ';'-separated patterns ('*' and '?' wildcards,
// letters compared without case, as the platform's file system does).
bool MatchesPattern(const std::wstring& name, const std::wstring& patterns);
// The extension to add to a typed name that has none: the chosen filter's when it names
// exactly one extension ("*.c" gives "c"), else the default extension (its leading dot
// dropped). Empty when the name has an extension already or there is nothing to add.
std::wstring ExtensionToAdd(const std::wstring& typedName, const std::wstring& filterPattern,
                            const std::wstring& defaultExtension);
// A typed name against the folder: an absolute name stays as it is, a relative one is
// taken inside the folder; "." and ".." are resolved. Backslashes count as separators.
std::wstring ResolveTyped(const std::wstring& folder, const std::wstring& typed);

// The parts of a path: the last name, the folder before it (no trailing separator), the
// extension after the last dot of the name (no dot), the name without that extension.
std::wstring PathFileName(const std::wstring& path);
std::wstring PathFolder(const std::wstring& path);
std::wstring PathExtension(const std::wstring& path);
std::wstring PathTitle(const std::wstring& path);

}  // namespace platform::ui
