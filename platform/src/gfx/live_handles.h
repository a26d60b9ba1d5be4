// The set of live handles of one kind (device contexts, GDI objects), which every drawing call
// checks its handles against. Adding and removing take a lock; a check mostly takes none: each
// thread remembers the handles it last found live, each with the count of removals of handles
// like it (by address) at the time, and a paint makes dozens of calls on the same few handles.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace platform {

// Frees the memory of a deleted handle's object once many more handles have been deleted after
// it: a handle is its object's address, and memory freed at once is where the next object is
// made, whose handle would then be the deleted one's.
void FreeHandleMemory(void* object) noexcept;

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
    // What any thread remembers of this handle was found before this removal.
    Removals[Group(handle)].fetch_add(1, std::memory_order_release);
  }

  bool Contains(const Handle* handle) {
    if (!handle) return false;
    Recent& recent = RecentOfThisThread();
    if (recent.Owner != this) recent = Recent{this};
    const std::uint32_t removals = Removals[Group(handle)].load(std::memory_order_acquire);
    for (const Seen& seen : recent.Handles)
      if (seen.Address == handle && seen.Removals == removals) return true;
    {
      std::lock_guard<std::mutex> hold(Lock);
      if (Live.count(handle) == 0) return false;
    }
    recent.Handles[recent.Next] = Seen{handle, removals};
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
  static constexpr std::size_t kGroups = 256;
  static std::size_t Group(const Handle* handle) {
    return (reinterpret_cast<std::uintptr_t>(handle) >> 4) * 0x9E3779B97F4A7C15ull >> 56;
  }

  struct Seen {
    const Handle* Address = nullptr;
    std::uint32_t Removals = 0;
  };
  struct Recent {
    const LiveHandles* Owner = nullptr;
    std::array<Seen, 8> Handles{};
    std::size_t Next = 0;
  };
  // What this thread remembers, of the last set of this kind it checked a handle against.
  static Recent& RecentOfThisThread() {
    thread_local Recent recent;
    return recent;
  }

  std::mutex Lock;
  std::unordered_set<const Handle*> Live;
  std::array<std::atomic<std::uint32_t>, kGroups> Removals{};
};

}  // namespace platform
