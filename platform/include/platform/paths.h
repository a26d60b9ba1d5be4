// Windows-style file names on this system: the drives "C:\" and "D:\" are folders set in
// the layer, backslashes are separators, relative names stay relative to the working
// directory, and names that are already absolute here are used as they are.
#pragma once

#include "platform/wintypes.h"

#include <filesystem>
#include <optional>

// TRUE when the named file or folder exists. A drive root with a folder exists (its folder
// is created on demand); a drive without one never does.
BOOL PathFileExistsW(LPCWSTR path);

namespace platform {

// Maps a drive letter to a folder, or to none. By default C: is the program's folder in the
// user's configuration folder ($XDG_CONFIG_HOME or ~/.config, then the folder the program's
// build names in PROGRAM_FOLDER_NAME); no other drive has one.
void SetDriveFolder(wchar_t drive, std::optional<std::filesystem::path> folder);
std::optional<std::filesystem::path> DriveFolder(wchar_t drive);
// Goes back to the default folders of every drive.
void RestoreDefaultDriveFolders();

enum class PathUse { kExisting, kCreate };

// The name on this system, or nullopt when the name is empty or lies on a drive without a
// folder. ".." never climbs above a drive's root. kCreate makes the drive's folder first.
std::optional<std::filesystem::path> ResolvePath(LPCWSTR path, PathUse use = PathUse::kExisting);

}  // namespace platform
