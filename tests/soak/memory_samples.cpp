#include "memory_samples.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts the bytes its live allocations hold.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define SOAK_UNDER_ASAN 1
#else
#define SOAK_UNDER_ASAN 0
#endif

namespace soak {

namespace {

std::size_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

std::size_t HeapBytes() {
#if SOAK_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::size_t Peak(const std::vector<MemorySample>& samples, std::size_t from, std::size_t to,
                 std::size_t MemorySample::*field) {
  std::size_t peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, samples[i].*field);
  return peak;
}

std::string Kib(std::size_t bytes) {
  return std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

MemorySample SampleMemory(double atSeconds, int layout) {
  return MemorySample{atSeconds, HeapBytes(), ResidentBytes(), layout};
}

bool UnderAddressSanitizer() {
  return SOAK_UNDER_ASAN != 0;
}

MemoryVerdict JudgeMemory(const std::vector<MemorySample>& samples, std::size_t heapSlack,
                          std::size_t residentSlack) {
  MemoryVerdict verdict;
  std::map<int, std::vector<MemorySample>> byLayout;
  for (const MemorySample& sample : samples) byLayout[sample.Layout].push_back(sample);
  for (const auto& [layout, of] : byLayout) {
    const std::size_t n = of.size();
    if (n < 8) continue;
    const std::size_t quarter = n / 4, half = n / 2;
    const std::size_t warmHeap = Peak(of, quarter, half, &MemorySample::HeapBytes);
    const std::size_t lateHeap = Peak(of, half, n, &MemorySample::HeapBytes);
    const std::size_t warmResident = Peak(of, quarter, half, &MemorySample::ResidentBytes);
    const std::size_t lateResident = Peak(of, half, n, &MemorySample::ResidentBytes);
    if (!verdict.Report.empty()) verdict.Report += "; ";
    verdict.Report += "layout " + std::to_string(layout) + ": heap peak " + Kib(warmHeap) +
                      " after warm-up, " + Kib(lateHeap) + " in the last half; resident peak " +
                      Kib(warmResident) + " after warm-up, " + Kib(lateResident) + " in the last half (" +
                      std::to_string(n) + " samples)";
    if (lateHeap > warmHeap + heapSlack) verdict.Flat = false;
    if (residentSlack != 0 && lateResident > warmResident + residentSlack) verdict.Flat = false;
  }
  if (verdict.Report.empty())
    verdict.Report = "too few memory samples (" + std::to_string(samples.size()) + ") of any layout to judge";
  return verdict;
}

}  // namespace soak
