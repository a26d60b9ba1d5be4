// The fields of a simulator's reply payload that the simulator tests check.
#pragma once

#include <cstdint>
#include <vector>

namespace dspsim {

// The command code and the packet index of a reply, -1 for a reply that never came.
inline int CommandOf(const std::vector<uint8_t>& payload) {
  return payload.empty() ? -1 : payload[0];
}
inline int IndexOf(const std::vector<uint8_t>& payload) {
  return payload.size() < 2 ? -1 : payload[1];
}

}  // namespace dspsim
