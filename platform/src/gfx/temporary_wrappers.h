// FromHandle wrappers: one non-owning wrapper object per handle and thread, kept while the
// handle is alive, as the framework's temporary objects are.
#pragma once

#include <memory>
#include <unordered_map>

namespace platform {

template <typename Wrapper, typename Handle, typename IsLiveFn>
Wrapper* TemporaryWrapper(Handle handle, IsLiveFn isLive) {
  if (!handle || !isLive(handle)) return nullptr;
  struct Map {
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> Wrappers;
    ~Map() {
      for (auto& entry : Wrappers) entry.second->Detach();
    }
  };
  thread_local Map map;
  // Drop the wrappers of handles that are gone, so the map stays small.
  if (map.Wrappers.size() > 64) {
    for (auto it = map.Wrappers.begin(); it != map.Wrappers.end();) {
      if (isLive(it->first)) {
        ++it;
      } else {
        it->second->Detach();
        it = map.Wrappers.erase(it);
      }
    }
  }
  auto& slot = map.Wrappers[handle];
  if (!slot) slot = std::make_unique<Wrapper>();
  // Re-attach every time: a caller may have detached or deleted through the wrapper.
  slot->Detach();
  slot->Attach(handle);
  return slot.get();
}

}  // namespace platform
