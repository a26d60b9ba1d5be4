// The program's memory over a long run: the bytes the heap holds for live allocations and the
// resident set, sampled at quiet points, and whether they stay flat once the run has warmed up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace soak {

struct MemorySample {
  double AtSeconds = 0;
  std::size_t HeapBytes = 0;
  std::size_t ResidentBytes = 0;
};

// The heap's live bytes (the sanitizer allocator's count when one is in use) and the resident
// set from /proc/self/statm.
MemorySample SampleMemory(double atSeconds);

struct MemoryVerdict {
  bool Flat = true;
  std::string Report;
};

// Flat: after the first quarter of the samples (caches filling, first connection), the heap's
// peak in the last half of the run exceeds its peak in the second quarter by no more than
// heapSlack bytes, and the resident set's by no more than residentSlack (0: not judged, as under
// a sanitizer whose quarantine holds freed memory). Needs at least eight samples.
MemoryVerdict JudgeMemory(const std::vector<MemorySample>& samples, std::size_t heapSlack,
                          std::size_t residentSlack);

// Whether the build runs under AddressSanitizer, whose resident set says little about leaks.
bool UnderAddressSanitizer();

}  // namespace soak
