#include "memory_samples.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// Residuals that stay alike for many samples (a fit across a step) widen the error at most tenfold.
constexpr double kMostCorrelation = 0.98;
// How many standard errors below the trend its lower bound lies.
constexpr double kStandardErrors = 3;

// A least-squares line through the heap of samples [from, to): its slope in bytes per minute and
// that slope's standard error, from the scatter about the line. Samples close in time are alike
// (what a burst left behind stays a while), so the error is widened by the residuals' correlation
// from one sample to the next, as for fewer samples that are each their own.
struct HeapTrend {
  double BytesPerMinute = 0;
  double StandardError = 0;
};

HeapTrend FitHeapTrend(const std::vector<MemorySample>& samples, std::size_t from, std::size_t to) {
  const double count = static_cast<double>(to - from);
  double meanTime = 0, meanHeap = 0;
  for (std::size_t i = from; i < to; ++i) {
    meanTime += samples[i].AtSeconds / count;
    meanHeap += static_cast<double>(samples[i].HeapBytes) / count;
  }
  double timeSquares = 0, product = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double time = samples[i].AtSeconds - meanTime;
    timeSquares += time * time;
    product += time * (static_cast<double>(samples[i].HeapBytes) - meanHeap);
  }
  if (timeSquares <= 0) return {};
  const double slope = product / timeSquares;
  double residualSquares = 0, neighbourProducts = 0, previous = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double residual =
        static_cast<double>(samples[i].HeapBytes) - meanHeap - slope * (samples[i].AtSeconds - meanTime);
    residualSquares += residual * residual;
    if (i > from) neighbourProducts += residual * previous;
    previous = residual;
  }
  const double correlation =
      residualSquares > 0 ? std::clamp(neighbourProducts / residualSquares, 0.0, kMostCorrelation) : 0.0;
  const double error =
      std::sqrt(residualSquares / (count - 2) / timeSquares * (1 + correlation) / (1 - correlation));
  return {slope * 60, error * 60};
}

}  // namespace

MemorySample SampleMemory(double atSeconds, int layout) {
  return MemorySample{atSeconds, HeapBytes(), ResidentBytes(), layout};
}

bool UnderAddressSanitizer() {
  return SOAK_UNDER_ASAN != 0;
}

MemoryVerdict JudgeMemory(const std::vector<MemorySample>& samples, const HeapAllowance& allowance,
                          std::size_t residentSlack) {
  MemoryVerdict verdict;
  std::map<int, std::vector<MemorySample>> byLayout;
  for (const MemorySample& sample : samples) byLayout[sample.Layout].push_back(sample);
  for (const auto& [layout, of] : byLayout) {
    const std::size_t n = of.size();
    if (n < 8) continue;
    const std::size_t quarter = n / 4, half = n / 2;
    const HeapTrend trend = FitHeapTrend(of, half, n);
    const double lowest = trend.BytesPerMinute - kStandardErrors * trend.StandardError;
    const double minutes = (of[n - 1].AtSeconds - of[half].AtSeconds) / 60;
    const double allowed = static_cast<double>(allowance.FirstUseBytes) + allowance.BytesPerMinute * minutes;
    const std::size_t warmResident = Peak(of, quarter, half, &MemorySample::ResidentBytes);
    const std::size_t lateResident = Peak(of, half, n, &MemorySample::ResidentBytes);
    if (!verdict.Report.empty()) verdict.Report += "; ";
    char trendText[160];
    std::snprintf(trendText, sizeof trendText,
                  "heap trend %+.1f KiB/min over the last %.1f min, at least %+.1f KiB/min: %+.0f KiB "
                  "(allowed %.0f KiB)",
                  trend.BytesPerMinute / 1024, minutes, lowest / 1024, lowest * minutes / 1024,
                  allowed / 1024);
    verdict.Report += "layout " + std::to_string(layout) + ": " + trendText + ", from " +
                      Kib(of[half].HeapBytes) + " to " + Kib(of[n - 1].HeapBytes) + "; resident peak " +
                      Kib(warmResident) + " after warm-up, " + Kib(lateResident) + " in the last half (" +
                      std::to_string(n) + " samples)";
    if (lowest * minutes > allowed) verdict.Flat = false;
    if (residentSlack != 0 && lateResident > warmResident + residentSlack) verdict.Flat = false;
  }
  if (verdict.Report.empty())
    verdict.Report = "too few memory samples (" + std::to_string(samples.size()) + ") of any layout to judge";
  return verdict;
}

}  // namespace soak
