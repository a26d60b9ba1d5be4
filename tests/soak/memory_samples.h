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

// What the heap may add over the last half of a run: the caches a run fills at the first use of
// what they keep (the pictures, glyphs and texts it shows for the first time), which hold a bounded
// amount however long the run (up to 200 KiB over the last half of five minutes at 192 DPI), and
// beyond that growth well below a leak of a few KiB a minute.
struct HeapAllowance {
  std::size_t FirstUseBytes = 512 * 1024;
  double BytesPerMinute = 1024;
};

// Flat: for the samples of each layout apart, the heap's growth over their last half (the first
// half holds caches filling and the first connection), at the least the scatter about its
// least-squares trend allows (the trend three standard errors lower), stays within the allowance.
// A plateau, however its samples scatter, passes, and so does a step before the last half (a cache
// filled, a larger picture made) or a small one in it, while a leak shows once the run is long
// enough to tell it from the scatter and from the caches: one of a few KiB a minute within hours.
// The resident set's peak in the last half exceeds its peak in the second quarter by no more than
// residentSlack (0: not judged, as under a sanitizer whose quarantine holds freed memory). A layout
// with fewer than eight samples is not judged.
MemoryVerdict JudgeMemory(const std::vector<MemorySample>& samples, const HeapAllowance& allowance,
                          std::size_t residentSlack);

// Whether the build runs under AddressSanitizer, whose resident set says little about leaks.
bool UnderAddressSanitizer();

}  // namespace soak
