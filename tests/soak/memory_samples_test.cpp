// The soak's judgement of memory: a heap that comes back to the same peak is flat, one that
// keeps growing after the warm-up is not, however noisy the samples around either, each layout of
// the window judged apart, and a resident set is judged only when asked.
#include "memory_samples.h"

#include <gtest/gtest.h>

#include <random>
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

// A run sampled every five seconds, as the soak samples at its quiet points: a heap of 30 MB that
// grows by LeakPerMinute, rises by Step at the fraction StepAt of the run (a cache that fills, a
// larger picture), and holds up to Noise bytes more at each sample, the same extra for HoldSamples
// samples at a time (what a burst of edits left behind stays a while).
struct Heap {
  double Minutes = 5;
  double LeakPerMinute = 0;
  std::size_t Noise = 0;
  std::size_t HoldSamples = 1;
  double StepAt = 0;
  std::size_t Step = 0;
};

std::vector<MemorySample> Sampled(const Heap& heap) {
  std::minstd_rand draw(1053739522);
  std::vector<MemorySample> samples;
  std::size_t extra = 0;
  for (std::size_t i = 0; i * 5 <= heap.Minutes * 60; ++i) {
    if (i % heap.HoldSamples == 0) extra = draw() % (heap.Noise + 1);
    const double atSeconds = static_cast<double>(i * 5);
    const std::size_t step = atSeconds >= heap.StepAt * heap.Minutes * 60 ? heap.Step : 0;
    const auto bytes =
        static_cast<std::size_t>(30'000'000 + heap.LeakPerMinute * atSeconds / 60) + step + extra;
    samples.push_back({atSeconds, bytes, 40'000'000, 4});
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
      {"a plateau whose samples scatter by 600 KiB for five minutes", Sampled({.Noise = 600 * 1024}), 0,
       true},
      {"the same, each scatter held for half a minute", Sampled({.Noise = 600 * 1024, .HoldSamples = 6}), 0,
       true},
      {"the same for two hours", Sampled({.Minutes = 120, .Noise = 600 * 1024, .HoldSamples = 6}), 0, true},
      {"a step of 2 MiB at two fifths of five minutes, then a plateau",
       Sampled({.Noise = 100 * 1024, .HoldSamples = 6, .StepAt = 0.4, .Step = 2 << 20}), 0, true},
      {"a step of 2 MiB at two fifths of two hours, then a plateau",
       Sampled({.Minutes = 120, .Noise = 100 * 1024, .HoldSamples = 6, .StepAt = 0.4, .Step = 2 << 20}), 0,
       true},
      {"a picture of 192 KiB first shown in the last half of five minutes",
       Sampled({.Noise = 50 * 1024, .StepAt = 0.7, .Step = 192 * 1024}), 0, true},
      {"a plateau whose samples scatter by 600 KiB for eight hours",
       Sampled({.Minutes = 480, .Noise = 600 * 1024, .HoldSamples = 6}), 0, true},
      {"a leak of 4 KiB a minute under 100 KiB held half a minute, for eight hours",
       Sampled({.Minutes = 480, .LeakPerMinute = 4 * 1024, .Noise = 100 * 1024, .HoldSamples = 6}), 0, false},
      {"a leak of 16 KiB a minute under 600 KiB held half a minute, for two hours",
       Sampled({.Minutes = 120, .LeakPerMinute = 16 * 1024, .Noise = 600 * 1024, .HoldSamples = 6}), 0,
       false},
      {"a leak of 512 KiB a minute under 100 KiB, for five minutes",
       Sampled({.LeakPerMinute = 512 * 1024, .Noise = 100 * 1024}), 0, false},
  };
  for (const auto& c : cases) {
    const MemoryVerdict verdict = JudgeMemory(c.Samples, HeapAllowance{}, c.ResidentSlack);
    EXPECT_EQ(verdict.Flat, c.Flat) << c.Name << ": " << verdict.Report;
    EXPECT_FALSE(verdict.Report.empty()) << c.Name;
  }
}

}  // namespace
}  // namespace soak
