// A ring of 50 frame slots that hands frames from producer to consumer by its two indices alone.
//
// The producer fills the slot at the write index completely and only then moves the write index;
// the consumer reads the slot at the read index and only then moves the read index. The ring is
// empty when the indices are equal, so at most 49 frames wait. A producer never overwrites a
// waiting frame: Publish refuses when 49 frames wait. One thread produces at a time (outbound
// rings serialise their producers under the queueing lock) and one thread consumes.
//
// A consumer with nothing to do waits for the ring's wake-up instead of polling it: every
// Publish sets it, and WakeConsumer sets it for a change the consumer must look at without a new
// frame (its link came up, its stop). The wake-up is a flag, not a count: a consumer drains what
// waits after each wake, and a frame published between its last look and its wait ends the wait
// at once.
#pragma once

#include "platform/sync.h"
#include "platform/wintypes.h"

#include <array>
#include <atomic>
#include <cstddef>

constexpr int kRingSlots = 50;

template <std::size_t SlotSize>
class FrameRing {
 public:
  struct Slot {
    std::array<BYTE, SlotSize> Bytes{};
    // Byte count of the frame in the slot (the TCP sender's frame lengths).
    int Length = 0;
  };

  bool Empty() const {
    return NextWrite.load(std::memory_order_acquire) == NextRead.load(std::memory_order_acquire);
  }
  // Producer: the slot at the write index, free to fill.
  Slot& WriteSlot() { return Slots[NextWrite.load(std::memory_order_relaxed)]; }
  // Producer: hands the filled write slot to the consumer. False, and nothing handed over, when
  // the ring is full.
  bool Publish() {
    const int w = NextWrite.load(std::memory_order_relaxed);
    if (Next(w) == NextRead.load(std::memory_order_acquire)) return false;
    NextWrite.store(Next(w), std::memory_order_release);
    Wake.Set();
    return true;
  }

  // Consumer: waits up to ms (or INFINITE) for the wake-up; true when it came.
  bool WaitForWake(DWORD ms) { return Wake.Wait(ms); }
  // Any thread: ends the consumer's wait without a frame.
  void WakeConsumer() { Wake.Set(); }

  // Consumer: the oldest waiting frame, or null when the ring is empty.
  const Slot* ReadSlot() const {
    const int r = NextRead.load(std::memory_order_relaxed);
    if (r == NextWrite.load(std::memory_order_acquire)) return nullptr;
    return &Slots[r];
  }
  // Consumer: frees the slot that ReadSlot gave. Does nothing when the frames were discarded
  // meanwhile, so a discard is never undone.
  void Release() {
    int r = NextRead.load(std::memory_order_relaxed);
    if (r == NextWrite.load(std::memory_order_acquire)) return;
    NextRead.compare_exchange_strong(r, Next(r), std::memory_order_release, std::memory_order_relaxed);
  }

  // Drops every waiting frame; callable by any thread.
  void DiscardAll() { NextRead.store(NextWrite.load(std::memory_order_acquire), std::memory_order_release); }

  int WriteIndex() const { return NextWrite.load(std::memory_order_acquire); }
  int ReadIndex() const { return NextRead.load(std::memory_order_acquire); }

 private:
  static int Next(int index) { return index + 1 == kRingSlots ? 0 : index + 1; }

  std::array<Slot, kRingSlots> Slots{};
  std::atomic<int> NextWrite{0};
  std::atomic<int> NextRead{0};
  platform::Event Wake{false, false};
};
