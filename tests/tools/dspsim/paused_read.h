// The pause fault over either transport, and the wait for what the device takes.
#pragma once

#include "dspsim/simulator.h"
#include "protocol/commands.h"
#include "protocol/image_layout.h"
#include "reply_fields.h"
#include "test_patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace dspsim {

// Until the simulator has taken `frames` frames from the program, or the patience ran out.
inline bool TakesFrames(const Simulator& sim, uint64_t frames) {
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (sim.Counters().FramesIn < frames) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A device paused at the 41st packet of a parameter read keeps the rest of the read, a write and
// a poll that come while it waits, and once it resumes carries them out in the order they came.
// `send` sends a command and tells whether it went out; `next` gives the next reply.
template <typename Send, typename Next>
void ExpectAPausedReadToGoOnInOrder(Simulator& sim, Send send, Next next) {
  sim.AddFault(FaultRule{FaultAction::kPause, CMD_IMAGE_PACKET, 40u, 1, 0});
  ASSERT_TRUE(send(BuildParamImageRequest(kCurrentParamsSlot)));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(IndexOf(next()), i);
  ParamImage edited = sim.State().Image;
  edited[81] ^= 0x5A;
  ASSERT_TRUE(send(BuildChunkWrite(CMD_WRITE_IMAGE, edited, 55, 56)));
  ASSERT_TRUE(send(BuildDeviceInfoRequest()));
  ASSERT_TRUE(TakesFrames(sim, 3));
  EXPECT_NE(sim.State().Image, edited) << "the write waits while the device is busy";
  EXPECT_EQ(sim.Counters().FramesOut, 40u);

  sim.ClearFaults();
  for (int i = 40; i < kParamPacketCount; ++i) ASSERT_EQ(IndexOf(next()), i);
  for (int i = 0; i < kSystemPacketCount; ++i) ASSERT_EQ(CommandOf(next()), CMD_SYSTEM_PACKET);
  EXPECT_EQ(CommandOf(next()), CMD_GET_INFO) << "the poll is answered after the read";
  EXPECT_EQ(CommandOf(next()), CMD_MEDIA_VERSION);
  EXPECT_EQ(sim.State().Image, edited);
}

}  // namespace dspsim
