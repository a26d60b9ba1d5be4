// The place of a control id in one of the id tables (resource_ids.h): the output, band or pair
// that the id's control serves; and the runs of consecutive ids a table's controls take, for a
// message map that covers a table by ranges.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>

// The index of id in ids; -1 when the table does not hold it.
template <typename Table>
constexpr int IndexOfId(const Table& ids, int id) {
  const auto it = std::find(std::begin(ids), std::end(ids), id);
  return it == std::end(ids) ? -1 : static_cast<int>(it - std::begin(ids));
}

// Ids First..Last, both included. The empty run {1, 0} holds no id.
struct IdRun {
  int First = 1;
  int Last = 0;
};

// A message map writes one entry per run, so a table may take at most this many.
inline constexpr std::size_t kMaxIdRuns = 8;

// The runs of consecutive ids of a table, lowest first; the rest are empty.
struct IdRuns {
  std::array<IdRun, kMaxIdRuns> Runs{};
};

namespace id_index_detail {

// How many ids a table holds, nested tables counted through.
template <typename T>
struct IdCount : std::integral_constant<std::size_t, 1> {};
template <typename T, std::size_t kSize>
struct IdCount<T[kSize]> : std::integral_constant<std::size_t, kSize * IdCount<T>::value> {};
template <typename T, std::size_t kSize>
struct IdCount<std::array<T, kSize>> : std::integral_constant<std::size_t, kSize * IdCount<T>::value> {};

template <typename Table, typename Out>
constexpr void CollectIds(const Table& ids, Out& out) {
  if constexpr (std::is_same_v<Table, int>) {
    *out++ = ids;
  } else {
    for (const auto& entry : ids) CollectIds(entry, out);
  }
}

}  // namespace id_index_detail

// The runs of a table of ids (a table of tables taken whole); a table of more than kMaxIdRuns runs,
// or with an id twice, does not compile.
template <typename Table>
consteval IdRuns IdRunsOf(const Table& ids) {
  constexpr std::size_t kCount = id_index_detail::IdCount<Table>::value;
  std::array<int, kCount> sorted{};
  auto out = sorted.begin();
  id_index_detail::CollectIds(ids, out);
  std::sort(sorted.begin(), sorted.end());
  IdRuns runs;
  std::size_t n = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i > 0 && sorted[i] == sorted[i - 1]) throw std::logic_error("an id stands twice in the table");
    if (i > 0 && sorted[i] == sorted[i - 1] + 1) {
      runs.Runs[n - 1].Last = sorted[i];
      continue;
    }
    if (n == kMaxIdRuns) throw std::logic_error("the table takes more runs than a map writes");
    runs.Runs[n++] = IdRun{sorted[i], sorted[i]};
  }
  return runs;
}
