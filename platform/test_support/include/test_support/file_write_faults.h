// Test seam of the file writes of CFile and platform::WriteWholeFile: a disk that fills up.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>

namespace platform::test {

// From now on the writes of the process take `bytes` bytes more in all, and then fail with the
// error given, as on a disk that is full; nullopt lets every write through again.
void FailWritesAfter(std::optional<std::uint64_t> bytes, int error = ENOSPC);

}  // namespace platform::test
