#include "link/sync_ticks.h"

#include "link/device_commands.h"
#include "link/image_sync.h"
#include "link/reply_dispatch.h"
#include "link_fixture.h"
#include "model/decode.h"
#include "model/images.h"
#include "protocol/image_layout.h"

namespace {

using Sent = std::vector<std::vector<BYTE>>;

struct NoEvents : ReplyEvents {
  void DeviceIdentified() override {}
  void ParamImageRead() override {}
  void SystemBlockRead() override {}
  void ChannelNameChanged(int) override {}
  void UpgradeModeRequested() override {}
  void SaveConfirmed() override {}
  void FirmwareTransferEnded() override {}
};

// The device's answer to a read: every image packet but the skipped one, then the system block.
void AnswerRead(int skippedPacket) {
  NoEvents events;
  for (int i = 0; i < kParamPacketCount; ++i) {
    if (i == skippedPacket) continue;
    std::vector<BYTE> p = {0x04, static_cast<BYTE>(i)};
    p.resize(2 + ParamImagePacket(i).Length, 0x01);
    DispatchReply(p, ReplyLink::kTcp, events);
  }
  for (int i = 0; i < kSystemPacketCount; ++i) {
    std::vector<BYTE> p = {0x0E, static_cast<BYTE>(i)};
    p.resize(2 + SystemBlockPacket(i).Length, 0x02);
    DispatchReply(p, ReplyLink::kTcp, events);
  }
}

class SyncTicksTest : public LinkStateTest {
 protected:
  // A new connection whose device is identified and read whole; what was sent is taken.
  void ConnectAndReadTheDevice(int& syncState) {
    ++LinkConnections;
    RunPollTick(true, syncState);
    DeviceIdentified = 1;
    ASSERT_EQ(RunPollTick(true, syncState), PollResult::kReadStarted);
    AnswerRead(-1);
    for (int tick = 0; tick < 40; ++tick) RunPollTick(true, syncState);
    TakeSent();
  }
};

TEST_F(SyncTicksTest, SilentDeviceIsPolledEvery30TicksAndNeverRead) {
  int syncState = 0;
  for (int tick = 0; tick < 61; ++tick) EXPECT_EQ(RunPollTick(true, syncState), PollResult::kNothing);
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A}, {0x01, 0x8A}, {0x01, 0x8A}}));
  EXPECT_EQ(syncState, 0);
}

TEST_F(SyncTicksTest, IdentifiedDeviceIsReadOncePerConnection) {
  int syncState = 0;
  RunPollTick(true, syncState);
  DeviceIdentified = 1;
  ReadCompleteSent = 1;
  ProgressPermille = 1000;
  EXPECT_EQ(RunPollTick(true, syncState), PollResult::kReadStarted);
  EXPECT_EQ(syncState, 8);
  EXPECT_EQ(ReadCompleteSent, 0);
  EXPECT_EQ(ProgressPermille, 0u);
  for (int tick = 0; tick < 5; ++tick) EXPECT_EQ(RunPollTick(true, syncState), PollResult::kNothing);
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A}, {0x0F, 0x4B, 0xFF}}));

  MediaVersionReceived = 1;
  EXPECT_EQ(RunPollTick(false, syncState), PollResult::kNothing);
  EXPECT_EQ(syncState, 0);
  EXPECT_EQ(DeviceIdentified, 0);
  EXPECT_EQ(MediaVersionReceived, 0);
  EXPECT_EQ(ProgressPermille, 1000u) << "the read's progress dialog closes when its link goes down";
  RunPollTick(true, syncState);
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A}})) << "the heartbeat starts over on the new link";
}

// TCP lost and the HID device opened within one poll tick: the poll never sees the link down,
// yet the device on the new link is identified and read as on any new connection.
TEST_F(SyncTicksTest, ALinkThatComesUpWithinATickOfTheOtherGoingDownIsReadAgain) {
  int syncState = 0;
  ConnectAndReadTheDevice(syncState);

  ++LinkConnections;
  EXPECT_EQ(RunPollTick(true, syncState), PollResult::kNothing);
  EXPECT_EQ(syncState, 0);
  EXPECT_EQ(DeviceIdentified, 0) << "the identification was the old link's";
  RunPollTick(true, syncState);
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A}})) << "the new link is polled at once";
  DeviceIdentified = 1;
  EXPECT_EQ(RunPollTick(true, syncState), PollResult::kReadStarted);
  EXPECT_EQ(TakeSent(), (Sent{{0x0F, 0x4B, 0xFF}}));
}

// The HID device in use lost while a TCP connection stays up: the link never goes down, but the
// frames now reach the TCP device, which is identified and read as on a new connection.
TEST_F(SyncTicksTest, ALinkInUseThatChangesWithNoLinkDownIsReadAgain) {
  int syncState = 0;
  UsbConnected = 1;
  ConnectAndReadTheDevice(syncState);

  UsbConnected = 0;
  EXPECT_EQ(RunPollTick(true, syncState), PollResult::kNothing);
  EXPECT_EQ(syncState, 0);
  EXPECT_EQ(DeviceIdentified, 0) << "the identification was the HID device's";
  RunPollTick(true, syncState);
  DeviceIdentified = 1;
  EXPECT_EQ(RunPollTick(true, syncState), PollResult::kReadStarted);
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A}, {0x0F, 0x4B, 0xFF}}));
}

// A preset store asked of a device that goes before the next upload tick is not made on the
// device that connects next, after its read: it would overwrite that device's slot with its own
// sound.
TEST_F(SyncTicksTest, AStoreStillWaitingWhenTheLinkGoesIsNotMadeOnTheNextDevice) {
  for (const bool linkDown : {true, false}) {
    SCOPED_TRACE(linkDown ? "the link down" : "another link up within a tick");
    int syncState = 0;
    ConnectAndReadTheDevice(syncState);
    RequestSaveMode(3);
    ASSERT_EQ(SaveModeRequest, 1);
    if (!linkDown) ++LinkConnections;
    RunPollTick(!linkDown, syncState);
    EXPECT_EQ(SaveModeRequest, 0);
    ConnectAndReadTheDevice(syncState);
    RunUploadTick();
    for (const auto& frame : TakeSent()) EXPECT_NE(frame[0], 0x0D) << "no store on the new device";
  }
}

TEST_F(SyncTicksTest, LinkDownAfterACompleteReadLeavesTheProgressAlone) {
  int syncState = 0;
  DeviceIdentified = 1;
  RunPollTick(true, syncState);
  AnswerRead(-1);
  ProgressPermille = 1000;
  RunPollTick(false, syncState);
  EXPECT_EQ(ProgressPermille, 1000u);
  ProgressPermille = 5;  // an upgrade's progress is not the read's
  RunPollTick(false, syncState);
  EXPECT_EQ(ProgressPermille, 5u);
}

TEST_F(SyncTicksTest, WatchdogRepeatsAtOneTwoThreeSecondsAndGivesUpAfterFour) {
  int syncState = 0;
  DeviceIdentified = 1;
  RunPollTick(true, syncState);
  TakeSent();
  std::vector<int> repeats;
  int gaveUp = 0;
  for (int tick = 1; tick <= 60 && gaveUp == 0; ++tick) {
    const auto result = RunReadWatchdogTick();
    if (result == WatchdogResult::kRequestedAgain) repeats.push_back(tick);
    if (result == WatchdogResult::kGaveUp) gaveUp = tick;
  }
  EXPECT_EQ(repeats, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(gaveUp, 41);
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_EQ(TakeSent(), (Sent{{0x0F, 0x4B, 0xFF}, {0x0F, 0x4B, 0xFF}, {0x0F, 0x4B, 0xFF}}));
}

TEST_F(SyncTicksTest, WatchdogWaitsWhileNoDeviceIsIdentified) {
  for (int tick = 0; tick < 50; ++tick) EXPECT_EQ(RunReadWatchdogTick(), WatchdogResult::kWaiting);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(SyncTicksTest, ReadThatNeverArrivesWholeIsAbandoned) {
  int syncState = 0;
  DeviceIdentified = 1;
  RunPollTick(true, syncState);
  AnswerRead(40);
  int repeats = 0;
  bool gaveUp = false;
  for (int tick = 0; tick < 500 && !gaveUp; ++tick) {
    const auto result = RunReadWatchdogTick();
    if (result == WatchdogResult::kRequestedAgain) {
      ++repeats;
      AnswerRead(40);
    }
    gaveUp = result == WatchdogResult::kGaveUp;
  }
  EXPECT_TRUE(gaveUp);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(ProgressPermille, 1000u);
}

TEST_F(SyncTicksTest, ReadThatArrivesWholeAfterARepeatEndsTheProgress) {
  int syncState = 0;
  DeviceIdentified = 1;
  RunPollTick(true, syncState);
  AnswerRead(40);
  EXPECT_LT(ProgressPermille, 1000u);
  for (int tick = 0; tick < 10; ++tick) RunReadWatchdogTick();
  AnswerRead(-1);
  EXPECT_EQ(ProgressPermille, 1000u);
}

TEST_F(SyncTicksTest, UploadWaitsWhileAReadFillsTheImages) {
  AnswerRead(-1);
  DecodeParamImage();
  DecodeSystemBlock();
  RunUploadTick();
  EXPECT_TRUE(TakeSent().empty()) << "a decoded read packs to what the device holds";

  RequestParamImage(FALSE);
  Model.BandGains[0][0] = 140;
  RunUploadTick();
  EXPECT_EQ(TakeSent(), (Sent{{0x0F, 0x4B, 0xFF}})) << "no chunk while the read runs";
  AnswerRead(-1);
  RunUploadTick();
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::vector<BYTE>(sent[0].begin(), sent[0].begin() + 4),
            (std::vector<BYTE>{0x11, 0x00, 0x37, 0x38}));
}

}  // namespace
