/*
 * Tests the ring that hands frames from one producer to one consumer, first by itself and then as
 * the TCP input ring. The producer fills WriteSlot and calls Publish, which returns false when the
 * ring is full; the consumer looks at ReadSlot, null when the ring is empty, and gives the slot
 * back with Release. One slot stays unused, so kRingSlots - 1 frames fit. TcpInRing is a global,
 * so its tests empty it before they feed bytes through ParseTcpByte.
 */
#include "link/frame_ring.h"
#include "link/link_rings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

TEST(FrameRing, HoldsAtMost49FramesAndNeverOverwrites) {
  FrameRing<4> ring;
  EXPECT_TRUE(ring.Empty());
  EXPECT_EQ(ring.ReadSlot(), nullptr);
  for (int i = 0; i < kRingSlots - 1; ++i) {
    ring.WriteSlot().Bytes[0] = static_cast<BYTE>(i);
    ASSERT_TRUE(ring.Publish()) << i;
  }
  // On a full ring WriteSlot is the unused slot, so writing to it leaves the waiting frames alone.
  ring.WriteSlot().Bytes[0] = 0xEE;
  EXPECT_FALSE(ring.Publish());
  ASSERT_NE(ring.ReadSlot(), nullptr);
  EXPECT_EQ(ring.ReadSlot()->Bytes[0], 0) << "the oldest frame is intact";
  ring.Release();
  // The refused frame is still in the write slot: this publishes the 0xEE written above without
  // writing it again.
  EXPECT_TRUE(ring.Publish()) << "a freed slot takes the next frame";
  for (int i = 1; i < kRingSlots; ++i) {
    ASSERT_NE(ring.ReadSlot(), nullptr);
    EXPECT_EQ(ring.ReadSlot()->Bytes[0], i == kRingSlots - 1 ? 0xEE : i);
    ring.Release();
  }
  EXPECT_TRUE(ring.Empty());
}

TEST(FrameRing, IndicesWrapAfterSlot49) {
  FrameRing<1> ring;
  // Three whole rounds, each frame released at once, bring both indices back to 0.
  for (int i = 0; i < 3 * kRingSlots; ++i) {
    ring.WriteSlot().Bytes[0] = static_cast<BYTE>(i);
    ASSERT_TRUE(ring.Publish());
    ASSERT_EQ(ring.ReadSlot()->Bytes[0], static_cast<BYTE>(i));
    ring.Release();
  }
  EXPECT_EQ(ring.WriteIndex(), 0);
  EXPECT_EQ(ring.ReadIndex(), 0);
}

TEST(FrameRing, DiscardIsNotUndoneByALateRelease) {
  FrameRing<1> ring;
  for (int i = 0; i < 5; ++i) ring.Publish();
  ASSERT_NE(ring.ReadSlot(), nullptr);
  ring.DiscardAll();
  // The slot being released was already discarded. If Release moved the read index anyway, it
  // would pass the write index and old frames would seem to be waiting.
  ring.Release();
  EXPECT_TRUE(ring.Empty());
}

// One producer and one consumer on two threads: every frame arrives once, whole and in order.
TEST(FrameRing, HandsFramesOverBetweenTwoThreads) {
  constexpr int kFrames = 20000;
  FrameRing<16> ring;
  std::thread producer([&] {
    for (int i = 0; i < kFrames; ++i) {
      // The slot is filled once, before the first Publish; a refused Publish leaves it untouched,
      // so the loop below only has to try again.
      auto& slot = ring.WriteSlot();
      for (auto& b : slot.Bytes) b = static_cast<BYTE>(i);
      slot.Length = i;
      while (!ring.Publish()) std::this_thread::yield();
    }
  });
  int expected = 0;
  while (expected < kFrames) {
    const auto* slot = ring.ReadSlot();
    if (slot == nullptr) {
      std::this_thread::yield();
      continue;
    }
    // Length carries the full frame number, because the bytes repeat after 256 frames and could
    // not tell a frame from one 256 later.
    ASSERT_EQ(slot->Length, expected);
    for (BYTE b : slot->Bytes) ASSERT_EQ(b, static_cast<BYTE>(expected));
    ring.Release();
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(ring.Empty());
}

// The consumer of an idle ring sleeps in WaitForWake: a frame published from another thread, or
// a wake without one, ends the sleep; a wake that came before the sleep ends it at once.
TEST(FrameRing, AFramePublishedOrAWakeEndsTheConsumersWait) {
  FrameRing<4> ring;
  EXPECT_FALSE(ring.WaitForWake(20)) << "nothing published: the wait runs out";
  // Waits for the ring's wake-up while another thread does what should bring it.
  const auto waitWhile = [&](const std::function<void()>& wake) {
    std::thread other([&] {
      // Gives the test thread time to fall asleep first. If it is late, the wait still succeeds,
      // because an earlier wake is kept.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      wake();
    });
    const bool woken = ring.WaitForWake(INFINITE);
    other.join();
    return woken;
  };

  EXPECT_TRUE(waitWhile([&] { ring.Publish(); }));
  EXPECT_NE(ring.ReadSlot(), nullptr);
  ring.Release();

  ring.Publish();
  ring.Release();
  EXPECT_TRUE(ring.WaitForWake(0)) << "a frame published before the wait, already drained, still wakes once";
  EXPECT_FALSE(ring.WaitForWake(0)) << "the wake is taken by the wait that saw it";

  EXPECT_TRUE(waitWhile([&] { ring.WakeConsumer(); }));
  EXPECT_TRUE(ring.Empty());
}

TEST(TcpInRing, ParsedFramesLandAsLengthAndPayload) {
  TcpInRing.DiscardAll();
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  // A stray byte, then a good frame: sync 0xA5, length 2, payload 0x01 0x8A and their sum 0x8B.
  // The second frame ends in 0x8C, one too many. A bad sum still returns true; false means that a
  // complete frame found no room.
  for (BYTE b : {0x00, 0xA5, 0x02, 0x01, 0x8A, 0x8B, 0xA5, 0x02, 0x01, 0x8A, 0x8C}) {
    EXPECT_TRUE(ParseTcpByte(parser, b));
  }
  const auto* slot = TcpInRing.ReadSlot();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Bytes[0], 2);
  EXPECT_EQ(slot->Bytes[1], 0x01);
  EXPECT_EQ(slot->Bytes[2], 0x8A);
  TcpInRing.Release();
  EXPECT_TRUE(TcpInRing.Empty()) << "the frame with the bad sum was dropped";
}

TEST(TcpInRing, FullRingDropsNewFramesAndKeepsWaitingOnes) {
  TcpInRing.DiscardAll();
  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  auto feed = [&](BYTE value) {
    bool kept = true;
    // A payload of one byte is its own sum, hence `value` twice. Only the last byte completes the
    // frame, so its result is the one that counts.
    for (BYTE b : {BYTE{0xA5}, BYTE{0x01}, value, value}) kept = ParseTcpByte(parser, b);
    return kept;
  };
  for (int i = 0; i < kRingSlots - 1; ++i) ASSERT_TRUE(feed(static_cast<BYTE>(i)));
  EXPECT_FALSE(feed(0xEE));
  for (int i = 0; i < kRingSlots - 1; ++i) {
    ASSERT_EQ(TcpInRing.ReadSlot()->Bytes[1], i);
    TcpInRing.Release();
  }
  EXPECT_TRUE(TcpInRing.Empty());
}

TEST(TcpInRing, ParserLongerThanASlotIsRefused) {
  TcpInRing.DiscardAll();
  // This parser accepts the longer payloads of the outgoing direction, so a valid frame can be too
  // big for a slot of TcpInRing.
  TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload);
  std::array<BYTE, kTcpOutFrameSize> frame{};
  std::vector<BYTE> payload(100, 0x01);
  const int size = FrameTcpOut(frame, payload);
  bool kept = true;
  for (int i = 0; i < size; ++i) kept = ParseTcpByte(parser, frame[i]);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(TcpInRing.Empty());
}

}  // namespace
