// The outputs of a link group or a mute as a mask: CHn is bit n - 1.
#pragma once

namespace channels_test {

constexpr int Ch(int n) {
  return 1 << (n - 1);
}

}  // namespace channels_test
