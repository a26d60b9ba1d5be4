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
  // The device model the window was laid out for: a larger window holds a larger image.
  int Layout = 0;
};

// The heap's live bytes (the sanitizer allocator's count when one is in use) and the resident
// set from /proc/self/statm.
MemorySample SampleMemory(double atSeconds, int layout);

struct MemoryVerdict {
  bool Flat = true;
  std::string Report;
};

// Flat: for the samples of each layout apart, after the first quarter of them (caches filling,
// first connection), the heap's peak in their last half exceeds its peak in their second quarter
// by no more than heapSlack bytes, and the resident set's by no more than residentSlack (0: not
// judged, as under a sanitizer whose quarantine holds freed memory). A layout with fewer than
// eight samples is not judged.
MemoryVerdict JudgeMemory(const std::vector<MemorySample>& samples, std::size_t heapSlack,
                          std::size_t residentSlack);

// Whether the build runs under AddressSanitizer, whose resident set says little about leaks.
bool UnderAddressSanitizer();

}  // namespace soak
