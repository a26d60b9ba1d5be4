// The handles of one family of objects (device contexts, GDI objects). A handle is a number, never
// an object's address: the family's tag, a slot of the table and the slot's generation, which
// moves on when the slot's object goes. So a handle names its object for as long as the object
// lives and is refused after, however many objects come and go; a slot whose generation has run
// through all its values is retired, never used again. Adding and removing take a lock; a look-up
// takes none: the slots live in blocks that are never moved or freed.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

template <typename Object>
class HandleTable {
 public:
  explicit HandleTable(std::uint8_t tag) : Tag(static_cast<std::uintptr_t>(tag) << kTagShift) {}
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // A new handle naming object; 0 when every slot is taken.
  std::uintptr_t Add(Object* object) {
    std::lock_guard<std::mutex> hold(Lock);
    std::uint32_t index;
    if (!Free.empty()) {
      index = Free.back();
      Free.pop_back();
    } else {
      if (Used == kSlots) return 0;
      index = Used++;
      if (index % kBlockSlots == 0) {
        OwnedBlocks.push_back(std::make_unique<Block>());
        Blocks[index / kBlockSlots].store(OwnedBlocks.back().get());
      }
    }
    Slot& slot = SlotAt(index);
    slot.Live.store(object);
    return Tag | (static_cast<std::uintptr_t>(slot.Generation.load()) << kGenerationShift) | index;
  }

  // Refuses the handle from now on; false when it named no live object.
  bool Remove(std::uintptr_t handle) {
    std::lock_guard<std::mutex> hold(Lock);
    Slot* slot = SlotOf(handle);
    if (!slot || slot->Generation.load() != GenerationOf(handle) || slot->Live.load() == nullptr)
      return false;
    const std::uint32_t generation = GenerationOf(handle);
    // The generation moves on before the slot is emptied (see Find).
    if (generation != kLastGeneration) slot->Generation.store(generation + 1);
    slot->Live.store(nullptr);
    if (generation != kLastGeneration) Free.push_back(static_cast<std::uint32_t>(handle & kIndexMask));
    return true;
  }

  // The object a live handle names; nullptr for any other value.
  Object* Find(std::uintptr_t handle) const {
    const Slot* slot = SlotOf(handle);
    if (!slot || slot->Generation.load() != GenerationOf(handle)) return nullptr;
    // The generation again after the object: an object put in the slot after the handle's went
    // came after the generation moved on, and is not taken for it.
    Object* object = slot->Live.load();
    return object && slot->Generation.load() == GenerationOf(handle) ? object : nullptr;
  }

  // Calls fn(object) for every live object, with the table locked.
  template <typename Fn>
  void ForEach(Fn fn) {
    std::lock_guard<std::mutex> hold(Lock);
    for (std::uint32_t index = 0; index < Used; ++index)
      if (Object* object = SlotAt(index).Live.load()) fn(object);
  }

 private:
  static constexpr int kIndexBits = 24, kGenerationShift = kIndexBits, kTagShift = 56;
  static constexpr std::uint32_t kSlots = 1u << kIndexBits, kBlockSlots = 4096;
  static constexpr std::uintptr_t kIndexMask = kSlots - 1;
  static constexpr std::uint32_t kLastGeneration = ~std::uint32_t{0};

  struct Slot {
    std::atomic<std::uint32_t> Generation{0};
    std::atomic<Object*> Live{nullptr};
  };
  using Block = std::array<Slot, kBlockSlots>;

  static std::uint32_t GenerationOf(std::uintptr_t handle) {
    return static_cast<std::uint32_t>(handle >> kGenerationShift);
  }
  Slot& SlotAt(std::uint32_t index) const {
    return (*Blocks[index / kBlockSlots].load())[index % kBlockSlots];
  }
  // The slot the handle's index names, when the handle is of this family and the slot was made.
  Slot* SlotOf(std::uintptr_t handle) const {
    if ((handle & ~((std::uintptr_t{1} << kTagShift) - 1)) != Tag) return nullptr;
    Block* block = Blocks[(handle & kIndexMask) / kBlockSlots].load();
    return block ? &(*block)[(handle & kIndexMask) % kBlockSlots] : nullptr;
  }

  const std::uintptr_t Tag;
  std::array<std::atomic<Block*>, kSlots / kBlockSlots> Blocks{};
  std::mutex Lock;
  std::vector<std::unique_ptr<Block>> OwnedBlocks;
  std::vector<std::uint32_t> Free;
  std::uint32_t Used = 0;
};

}  // namespace platform
