// The place of a control id in one of the id tables (resource_ids.h): the output, band or pair
// that the id's control serves.
#pragma once

#include <algorithm>
#include <iterator>

// The index of id in ids; -1 when the table does not hold it.
template <typename Table>
constexpr int IndexOfId(const Table& ids, int id) {
  const auto it = std::find(std::begin(ids), std::end(ids), id);
  return it == std::end(ids) ? -1 : static_cast<int>(it - std::begin(ids));
}
