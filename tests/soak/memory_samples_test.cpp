// The soak's judgement of memory: a heap that comes back to the same peak is flat, one that
// keeps growing after the warm-up is not, each layout of the window judged apart, and a resident
// set is judged only when asked.
#include "memory_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace soak {
namespace {

std::vector<MemorySample> Samples(std::vector<std::size_t> heap, std::size_t residentStep = 0) {
  std::vector<MemorySample> samples;
  for (std::size_t i = 0; i < heap.size(); ++i)
    samples.push_back({static_cast<double>(i), heap[i], 40'000'000 + i * residentStep, 0});
  return samples;
}

// Two samples of layout 2, whose window holds more, as the run meets every model early; fourteen
// of layout 0, each layoutLeak more than the one before; eight of layout 2 again.
std::vector<MemorySample> SwappedLayouts(std::size_t layoutLeak) {
  std::vector<MemorySample> samples;
  for (std::size_t i = 0; i < 24; ++i) {
    const int layout = i < 2 || i >= 16 ? 2 : 0;
    const std::size_t heap = layout == 2 ? 10'000'000 : 9'000'000 + i * layoutLeak;
    samples.push_back({static_cast<double>(i), heap, 40'000'000, layout});
  }
  return samples;
}

TEST(SoakMemory, IsJudgedFlatOrGrowingAfterTheWarmUp) {
  const struct {
    const char* Name;
    std::vector<MemorySample> Samples;
    std::size_t ResidentSlack;
    bool Flat;
  } cases[] = {
      {"caches filling in the first quarter, then steady",
       Samples({1'000'000, 5'000'000, 9'000'000, 9'100'000, 9'000'000, 9'200'000, 9'100'000, 9'000'000}), 0,
       true},
      {"the same peak again and again",
       Samples({9'000'000, 9'300'000, 9'000'000, 9'300'000, 9'000'000, 9'300'000, 9'000'000, 9'300'000}), 0,
       true},
      {"a leak after the warm-up",
       Samples({9'000'000, 9'000'000, 9'000'000, 9'400'000, 9'800'000, 10'200'000, 10'600'000, 11'000'000}),
       0, false},
      {"a resident set that grows, not judged", Samples(std::vector<std::size_t>(8, 9'000'000), 8'000'000), 0,
       true},
      {"a resident set that grows, judged", Samples(std::vector<std::size_t>(8, 9'000'000), 8'000'000),
       16'000'000, false},
      {"too few samples to judge", Samples({1, 2, 3}), 0, true},
      {"a larger window's heap in the last half only", SwappedLayouts(0), 0, true},
      {"a leak while the other layout comes and goes", SwappedLayouts(100'000), 0, false},
  };
  for (const auto& c : cases) {
    const MemoryVerdict verdict = JudgeMemory(c.Samples, 512 * 1024, c.ResidentSlack);
    EXPECT_EQ(verdict.Flat, c.Flat) << c.Name << ": " << verdict.Report;
    EXPECT_FALSE(verdict.Report.empty()) << c.Name;
  }
}

}  // namespace
}  // namespace soak
