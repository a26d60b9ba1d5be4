// The set of live handles of one kind (device contexts, GDI objects), which every drawing call
// checks its handles against. Adding and removing take a lock; a check mostly takes none: each
// thread remembers the handles it last found live for as long as no handle has gone since, and a
// paint makes dozens of calls on the same few handles.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace platform {

template <typename Handle>
class LiveHandles {
 public:
  void Add(const Handle* handle) {
    std::lock_guard<std::mutex> hold(Lock);
    Live.insert(handle);
  }

  void Remove(const Handle* handle) {
    std::lock_guard<std::mutex> hold(Lock);
    Live.erase(handle);
    // What any thread remembers was found live before this removal.
    Removals.fetch_add(1, std::memory_order_release);
  }

  bool Contains(const Handle* handle) {
    if (!handle) return false;
    Recent& recent = RecentOfThisThread();
    const std::uint64_t removals = Removals.load(std::memory_order_acquire);
    if (recent.Owner == this && recent.Removals == removals) {
      for (const Handle* h : recent.Handles)
        if (h == handle) return true;
    } else {
      recent = Recent{};
      recent.Owner = this;
      recent.Removals = removals;
    }
    {
      std::lock_guard<std::mutex> hold(Lock);
      if (Live.count(handle) == 0) return false;
    }
    recent.Handles[recent.Next] = handle;
    recent.Next = (recent.Next + 1) % recent.Handles.size();
    return true;
  }

  // Calls fn(handle) for every live handle, with the set locked.
  template <typename Fn>
  void ForEach(Fn fn) {
    std::lock_guard<std::mutex> hold(Lock);
    for (const Handle* handle : Live) fn(handle);
  }

 private:
  struct Recent {
    const LiveHandles* Owner = nullptr;
    std::uint64_t Removals = 0;
    std::array<const Handle*, 4> Handles{};
    std::size_t Next = 0;
  };
  // What this thread remembers, of the last set of this kind it checked a handle against.
  static Recent& RecentOfThisThread() {
    thread_local Recent recent;
    return recent;
  }

  std::mutex Lock;
  std::unordered_set<const Handle*> Live;
  std::atomic<std::uint64_t> Removals{0};
};

}  // namespace platform
