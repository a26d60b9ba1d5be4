/*
 * Checks the bytes that the command builders queue for the device, and the cases in which they
 * refuse. Each test sets shared program state such as Model, ParamImage or RenameChannelIndex,
 * calls the builders and compares the payloads that TakeSent hands back. A store takes two steps:
 * RequestSaveMode notes the slot, and a later SendSaveMode queues the command if a request is
 * pending.
 */
#include "link/device_commands.h"

#include "link_fixture.h"
#include "model/images.h"
#include "protocol/commands.h"

namespace {

using Sent = std::vector<std::vector<BYTE>>;
using DeviceCommandsTest = LinkStateTest;

// The expected name command: code, index and 20 bytes of text, filled up with zeros. `length` must
// be at most 20, the room left after the first two bytes.
std::vector<BYTE> NamePayload(BYTE code, BYTE index, const char* name, std::size_t length) {
  std::vector<BYTE> bytes(22, 0);
  bytes[0] = code;
  bytes[1] = index;
  for (std::size_t i = 0; i < length; ++i) bytes[2 + i] = static_cast<BYTE>(name[i]);
  return bytes;
}

TEST_F(DeviceCommandsTest, BuildersTakeTheirValuesFromTheProgramState) {
  Model.CurMode = 3;
  Model.InputSource = 5;
  EXPECT_TRUE(RequestDeviceInfo());
  // The argument decides the third byte: FALSE gives 0xFF, TRUE the current slot, here 3.
  EXPECT_TRUE(RequestParamImage(FALSE));
  EXPECT_TRUE(RequestParamImage(TRUE));
  EXPECT_TRUE(SendInputSource());
  EXPECT_TRUE(AckParamImage());
  EXPECT_TRUE(SendReadComplete());
  EXPECT_TRUE(SendSimpleCommand(0x14));
  EXPECT_TRUE(SendSimpleCommand(0x17));
  EXPECT_EQ(TakeSent(), (Sent{{0x01, 0x8A},
                              {0x0F, 0x4B, 0xFF},
                              {0x0F, 0x4B, 0x03},
                              {0x10, 0x05},
                              {0x13},
                              {0x1A},
                              {0x14},
                              {0x17}}));
}

TEST_F(DeviceCommandsTest, Chunks) {
  for (int i = 0; i < kParamImageSize; ++i) ParamImage[i] = static_cast<BYTE>(i);
  EXPECT_TRUE(SendImageChunk(2351, 20));
  // A chunk is refused for its length alone (59 bytes at offset 0) or for running past the end:
  // 2351 + 20 = 2371 still fits, 2360 + 20 = 2380 does not.
  EXPECT_FALSE(SendImageChunk(0, 59));
  EXPECT_FALSE(SendImageChunk(2360, 20));
  SystemBlock[230] = 0x42;
  EXPECT_TRUE(SendSystemChunk(224, 18));
  EXPECT_FALSE(SendSystemChunk(230, 18));
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u);
  // The offset goes high byte first, 2351 = 0x092F, followed by the length, 0x14 = 20.
  std::vector<BYTE> image = {0x11, 0x09, 0x2F, 0x14};
  for (int i = 2351; i < 2371; ++i) image.push_back(static_cast<BYTE>(i));
  EXPECT_EQ(sent[0], image);
  EXPECT_EQ(sent[1].size(), 22u);
  // Byte 230 of the block lies 6 bytes into the chunk that starts at 224, behind 4 bytes of
  // header.
  EXPECT_EQ(sent[1][4 + 6], 0x42);
}

TEST_F(DeviceCommandsTest, SaveModeGoesOnlyWhenRequested) {
  Model.CurMode = 6;
  EXPECT_FALSE(SendSaveMode());
  RequestSaveMode();
  EXPECT_TRUE(SendSaveMode());
  EXPECT_FALSE(SendSaveMode());
  EXPECT_EQ(TakeSent(), (Sent{{0x0D, 0x06}}));
}

// The device's poll reply writes CurMode from another thread at any time; a store asked for
// slot 3 must not go to the slot the device reported meanwhile, nor its name.
TEST_F(DeviceCommandsTest, AStoreGoesToTheSlotItWasRequestedForWhateverCurModeBecomesBeforeTheTick) {
  // Without an argument the request takes its slot from CurMode at the moment of the call, so the
  // change to 0 comes too late to matter.
  Model.CurMode = 3;
  RequestSaveMode();
  Model.CurMode = 0;
  EXPECT_TRUE(SendSaveMode());
  RequestSaveMode(5);
  EXPECT_TRUE(SendModeName(5));
  Model.CurMode = 1;
  EXPECT_TRUE(SendSaveMode());
  const DeviceName none{};
  EXPECT_EQ(TakeSent(), (Sent{{0x0D, 0x03}, NamePayload(0x12, 5, none.data(), 0), {0x0D, 0x05}}));
}

TEST_F(DeviceCommandsTest, AStoreThatFindsTheRingFullStaysPendingUntilItIsQueued) {
  Model.CurMode = 4;
  // Fills the ring: the builder returns false once no slot is free.
  while (RequestDeviceInfo()) {
  }
  RequestSaveMode();
  EXPECT_FALSE(SendSaveMode());
  EXPECT_EQ(SaveModeRequest, 1);
  TakeSent();
  EXPECT_TRUE(SendSaveMode());
  EXPECT_EQ(TakeSent(), (Sent{{0x0D, 0x04}}));
  EXPECT_EQ(SaveModeRequest, 0);
}

TEST_F(DeviceCommandsTest, Names) {
  Model.CurMode = 2;
  Model.ModeNames[2].Set(std::span<const char>("Night", 5));
  RenameChannelIndex = 11;
  // 22 characters are offered, but the command carries the first 20.
  Model.ChannelNames[11].Set(std::span<const char>("ABCDEFGHIJKLMNOPQRSTUV", 22));
  EXPECT_TRUE(SendModeName());
  EXPECT_TRUE(SendChannelName());
  Model.CurMode = 7;
  EXPECT_FALSE(SendModeName()) << "no such slot";
  RenameChannelIndex = -1;
  EXPECT_FALSE(SendChannelName()) << "no such output";
  EXPECT_EQ(TakeSent(),
            (Sent{NamePayload(0x12, 2, "Night", 5), NamePayload(0x19, 11, "ABCDEFGHIJKLMNOPQRST", 20)}));
}

TEST_F(DeviceCommandsTest, ToggleNoSignalMute) {
  struct Case {
    BYTE Flags;
    BYTE NoSignalMute;
    BYTE Sent;
  };
  // Bit 0 ends up set when NoSignalMute is 0 and cleared when it is 1, whatever it was before:
  // 0x00 with 1 stays 0x00. Bit 0x40 is left as it was.
  for (auto c : {Case{0x41, 1, 0x40}, Case{0x40, 0, 0x41}, Case{0x00, 1, 0x00}, Case{0x01, 0, 0x01}}) {
    Model.DeviceFlags = c.Flags;
    Model.NoSignalMute = c.NoSignalMute;
    EXPECT_TRUE(ToggleNoSignalMute());
    EXPECT_EQ(Model.DeviceFlags, c.Sent);
    EXPECT_EQ(TakeSent(), (Sent{{0x1B, c.Sent}}));
  }
}

}  // namespace
