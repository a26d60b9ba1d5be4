// What the file class and the whole-file writer share: the cause of a system error and the one
// loop that writes bytes to a descriptor, where the tests' write faults come in.
#pragma once

#include <cstddef>

namespace platform::ui {

// The CFileException cause of an errno value.
int FileErrorCause(int error);

// Writes all count bytes; 0 when done, else the errno of the failure (ENOSPC for a write that
// took no byte). Some bytes may have been written when it fails.
int WriteAllBytes(int fd, const void* buffer, std::size_t count);

}  // namespace platform::ui
