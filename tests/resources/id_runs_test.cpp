// The runs of consecutive ids a table's controls take, as a message map covers them by ranges.
#include "resources/id_index.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// An entry whose First is above its Last holds no id and is skipped, so the expected lists name
// only real runs.
std::vector<std::pair<int, int>> RunsOf(const IdRuns& runs) {
  std::vector<std::pair<int, int>> out;
  for (const IdRun& run : runs.Runs) {
    if (run.First <= run.Last) out.emplace_back(run.First, run.Last);
  }
  return out;
}

TEST(IdRuns, ATableBecomesItsRunsOfConsecutiveIdsLowestFirstWhateverItsOrder) {
  // Sorted, these are 3 4 5, 9 10, 12 and 20: a gap of even one id, as between 10 and 12, ends a
  // run.
  constexpr int kScattered[] = {9, 3, 4, 12, 5, 10, 20};
  constexpr int kSingle[] = {7};
  const struct {
    const char* Name;
    IdRuns Runs;
    std::vector<std::pair<int, int>> Expected;
  } cases[] = {
      {"scattered", IdRunsOf(kScattered), {{3, 5}, {9, 10}, {12, 12}, {20, 20}}},
      {"single", IdRunsOf(kSingle), {{7, 7}}},
      {"frequency boxes", IdRunsOf(kFreqEditIds), {{1064, 1083}, {1087, 1097}}},
      {"Q boxes, out of order", IdRunsOf(kQEditIds), {{1129, 1159}}},
      {"level boxes", IdRunsOf(GainEditIds), {{1014, 1019}, {1239, 1243}, {1245, 1245}}},
      {"route cells, a table of rows",
       IdRunsOf(MixButtonIds),
       {{1299, 1308},
        {1310, 1395},
        {1453, 1454},
        {1486, 1533},
        {1536, 1551},
        {1720, 1727},
        {1736, 1737},
        {1743, 1762}}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunsOf(c.Runs), c.Expected) << c.Name;
}

// Works from the runs back to the table: each id held must be in the table, and the number held
// must equal the number of cells. With no id repeated in the table, that leaves none out.
TEST(IdRuns, TheRunsHoldEveryIdOfTheTableAndNoOther) {
  const IdRuns runs = IdRunsOf(MixButtonIds);
  int held = 0;
  for (const IdRun& run : runs.Runs) {
    for (int id = run.First; id <= run.Last; ++id) {
      bool found = false;
      // IndexOfId searches a single row and gives a negative index for an absent id, so the rows
      // are tried in turn.
      for (const auto& row : MixButtonIds) found = found || IndexOfId(row, id) >= 0;
      EXPECT_TRUE(found) << id;
      ++held;
    }
  }
  EXPECT_EQ(held, static_cast<int>(MixButtonIds.size() * MixButtonIds[0].size()));
}

}  // namespace
