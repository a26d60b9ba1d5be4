// Files of the file system behind handles.
#pragma once

#include "io_file.h"

#include <filesystem>
#include <memory>

namespace platform::io {

// Opens a file with the access and creation disposition of CreateFileW; nullptr with
// *error set on failure.
std::shared_ptr<DeviceFile> OpenPlainFile(const std::filesystem::path& name, DWORD access, DWORD disposition,
                                          bool overlapped, DWORD* error);

// The error code for an errno of the file system.
DWORD FileErrorFromErrno(int error);

}  // namespace platform::io
