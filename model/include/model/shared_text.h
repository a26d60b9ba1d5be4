// A fixed-size device text (ANSI bytes, zero-filled, no terminator when full) that a worker
// thread replaces while the UI thread reads it: every read and write takes the whole text
// under a small lock, so a reader never sees half an old and half a new text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <span>

template <std::size_t Size>
class SharedText {
 public:
  using Bytes = std::array<char, Size>;

  Bytes Get() const {
    std::lock_guard lock(Mutex);
    return Stored;
  }
  // Takes at most Size bytes; the rest of the field is zero-filled.
  void Set(std::span<const char> text) {
    Bytes next{};
    std::copy_n(text.begin(), std::min(text.size(), Size), next.begin());
    std::lock_guard lock(Mutex);
    Stored = next;
  }
  void Clear() { Set({}); }

 private:
  mutable std::mutex Mutex;
  Bytes Stored{};
};
