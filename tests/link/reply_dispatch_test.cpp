/*
 * Checks what DispatchReply does with each reply payload: what it stores in the model and the
 * images, which events it raises and which commands it queues in return. Most tests hand payloads
 * straight to the dispatcher, while the last two go through the incoming rings to cover the sum
 * and length checks as well. An image read spans many packets, so the tests also pin how a read
 * starts, completes and closes. The state is program-wide and reset around each test, but it
 * builds up within one, so the order of the calls matters.
 */
#include "link/reply_dispatch.h"

#include "link/device_commands.h"
#include "link/firmware.h"
#include "link_fixture.h"
#include "model/images.h"
#include "protocol/commands.h"

#include <algorithm>
#include <string>

namespace {

// Keeps the events in the order they came, so one comparison checks their kind, number and order.
struct RecordedEvents : ReplyEvents {
  std::vector<std::string> Seen;
  void DeviceIdentified() override { Seen.push_back("identified"); }
  void ParamImageRead() override { Seen.push_back("image"); }
  void SystemBlockRead() override { Seen.push_back("system"); }
  void ChannelNameChanged(int output) override { Seen.push_back("channel " + std::to_string(output)); }
  void UpgradeModeRequested() override { Seen.push_back("upgrade"); }
  void SaveConfirmed() override { Seen.push_back("saved"); }
  void FirmwareTransferEnded() override { Seen.push_back("firmware done"); }
};

// Builds a reply of 20 bytes: two command bytes, the saved slot, 14 characters of ID, then source,
// current slot and flags. The ID needs at least 14 characters; its terminator is not sent.
std::vector<BYTE> DeviceInfo(BYTE saved, const char* id, BYTE source, BYTE current, BYTE flags) {
  std::vector<BYTE> p = {0x01, 0x8A, saved};
  for (int i = 0; i < 14; ++i) p.push_back(static_cast<BYTE>(id[i]));
  p.insert(p.end(), {source, current, flags});
  return p;
}

// The length counts the data only, without the command and index bytes. Resizing fills just the
// new bytes, so those two keep their values.
std::vector<BYTE> Packet(BYTE command, int index, int length, BYTE fill) {
  std::vector<BYTE> p = {command, static_cast<BYTE>(index)};
  p.resize(2 + length, fill);
  return p;
}

class ReplyDispatchTest : public LinkStateTest {
 protected:
  void Dispatch(const std::vector<BYTE>& p, ReplyLink link = ReplyLink::kTcp) {
    DispatchReply(p, link, Events);
  }
  // Sends the packets in order, each at its exact length. A distinct fill value lets a test tell
  // which read a byte came from.
  void ReadWholeImage(BYTE fill) {
    for (int i = 0; i < kParamPacketCount; ++i) Dispatch(Packet(0x04, i, ParamImagePacket(i).Length, fill));
  }
  RecordedEvents Events;
};

TEST_F(ReplyDispatchTest, DeviceInformationIdentifiesOncePerConnection) {
  // Both slot numbers are 9, above the highest stored slot of 7, so both end up as 0.
  Dispatch(DeviceInfo(9, "DS8-1.23.45678", 3, 9, 0x41));
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"identified"}));
  EXPECT_EQ(Model.SaveMode, 0) << "a slot of 8 or more is stored as 0";
  EXPECT_EQ(Model.CurMode, 0);
  EXPECT_EQ(Model.InputSource, 3);
  EXPECT_EQ(Model.DeviceFlags, 0x41);
  EXPECT_EQ(Model.NoSignalMute, 1);
  EXPECT_EQ(Model.ModelCode, DeviceModel::kEight);
  EXPECT_EQ(Model.DeviceIdText.Get()[13], '8');
  EXPECT_EQ(DeviceIdentified, 1);

  // The ID text is replaced while the model code stays, so the two may differ until the next
  // identification.
  Dispatch(DeviceInfo(2, "DSG-1.23.45678", 5, 4, 0x00));
  EXPECT_EQ(Events.Seen.size(), 1u) << "a second reply only updates the values";
  EXPECT_EQ(Model.SaveMode, 2);
  EXPECT_EQ(Model.CurMode, 4);
  EXPECT_EQ(Model.ModelCode, DeviceModel::kEight) << "the model is decoded at identification only";
  EXPECT_EQ(Model.DeviceIdText.Get()[2], 'G');
}

TEST_F(ReplyDispatchTest, ModelCodeFromTheThirdCharacter) {
  struct Case {
    char Third;
    int Model;
  };
  // 2 is also the result for characters with no code of their own, as the lower-case 'a' and the
  // zero character show.
  for (auto c :
       {Case{'6', 0}, Case{'8', 1}, Case{'A', 3}, Case{'G', 4}, Case{'C', 2}, Case{'a', 2}, Case{0, 2}}) {
    char id[15] = "DSx-1.23.45678";
    id[2] = c.Third;
    // Takes 14 characters, leaving out the terminator of the 15-byte array.
    Model.DeviceIdText.Set(std::span<const char>(id, 14));
    DecodeModelCode();
    EXPECT_EQ(static_cast<int>(Model.ModelCode.load()), c.Model) << c.Third;
  }
}

TEST_F(ReplyDispatchTest, MalformedAndUnknownPayloadsChangeNothing) {
  auto shortInfo = DeviceInfo(1, "DS6-1.23.45678", 3, 1, 0);
  shortInfo.pop_back();
  auto wrongTag = DeviceInfo(1, "DS6-1.23.45678", 3, 1, 0);
  wrongTag[1] = 0x8B;
  // Mostly payloads one step past a limit: image packet 75 where 74 is the last, 31 data bytes
  // where 32 are due, 2 in the last packet where 3 are due, mode name 7 and channel name 12.
  const std::vector<std::vector<BYTE>> payloads = {
      {},
      shortInfo,
      wrongTag,
      {0x02, 0x8A, 0x00, 'V'},
      Packet(0x04, 75, 32, 0x11),
      Packet(0x04, 3, 31, 0x11),
      Packet(0x04, 74, 2, 0x11),
      {0x04},
      Packet(0x0E, 5, 56, 0x11),
      Packet(0x0E, 2, 55, 0x11),
      Packet(0x0D, 7, 20, 'x'),
      Packet(0x0D, 1, 19, 'x'),
      Packet(0x0F, 12, 20, 'x'),
      Packet(0x0F, 0, 5, 'x'),
      {0xFF, 0x00},
      {0x55, 0x01, 0x02},
  };
  for (const auto& p : payloads) Dispatch(p);
  EXPECT_TRUE(Events.Seen.empty());
  EXPECT_EQ(Model.ModelCode, DeviceModel::kTwelve);
  EXPECT_EQ(DeviceIdentified, 0);
  // 0x11 is the fill of the refused packets, so finding none shows that not even part of one was
  // copied.
  EXPECT_EQ(std::count(ParamImage.begin(), ParamImage.end(), 0x11), 0);
  EXPECT_EQ(std::count(SystemBlock.begin(), SystemBlock.end(), 0x11), 0);
  EXPECT_EQ(Model.ModeNames[1].Get()[0], 0);
  EXPECT_EQ(Model.ChannelNames[0].Get()[0], 0);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ReplyDispatchTest, MediaVersionIsTakenOncePerConnection) {
  std::vector<BYTE> p = {0x02, 0x8A, 0x00};
  // The text starts at byte 3 and has 11 characters, so the 'd' checked below at index 10 is its
  // last.
  for (char c : std::string("V1.2.3-abcd")) p.push_back(static_cast<BYTE>(c));
  Dispatch(p);
  // The second reply differs in its first character only; the 'V' still there afterwards shows it
  // was ignored.
  p[3] = 'X';
  Dispatch(p);
  EXPECT_EQ(Model.MediaVersionText.Get()[0], 'V');
  EXPECT_EQ(Model.MediaVersionText.Get()[10], 'd');
}

TEST_F(ReplyDispatchTest, CompleteImageReadIsAnnouncedWithFullProgress) {
  // Starts away from 0 so that the reset by the completed read can be seen.
  ReadRetryTicks = 7;
  ReadWholeImage(0x22);
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image"}));
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_EQ(ReadRetryTicks, 0);
  // The last packet holds only 3 bytes: 74 packets of 32 bytes end at 2368, so it fills 2368 to
  // 2370.
  EXPECT_EQ(ParamImage[2368], 0x22);
  EXPECT_EQ(ParamImage[2370], 0x22);
  // The shadow is brought level with the image when the read completes.
  EXPECT_EQ(ParamImageShadow, ParamImage);
}

TEST_F(ReplyDispatchTest, ReadWithALostPacketIsNotDecodedUntilRequestedAgain) {
  for (int i = 0; i < kParamPacketCount; ++i) {
    if (i != 40) Dispatch(Packet(0x04, i, ParamImagePacket(i).Length, 0x22));
  }
  EXPECT_TRUE(Events.Seen.empty()) << "the last packet of an incomplete read starts no decode";
  EXPECT_LT(ProgressPermille, 1000u) << "the progress dialog stays open for the retry";

  RequestParamImage(FALSE);
  // Drops the read request itself, which this test does not look at.
  TakeSent();
  // Packet 40 is the one missing from the first read. Had the request not started a new count, it
  // would complete that read here.
  Dispatch(Packet(0x04, 40, 32, 0x33));
  Dispatch(Packet(0x04, 74, 3, 0x33));
  EXPECT_TRUE(Events.Seen.empty()) << "a new request starts a new count";
  ReadWholeImage(0x33);
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image"}));
}

TEST_F(ReplyDispatchTest, SystemBlockNeedsAllFivePacketsAndItsImage) {
  // These packets come before any image and do not count later either: the block is still
  // incomplete below until its last packet is sent again in full.
  for (int i = 0; i < kSystemPacketCount; ++i) Dispatch(Packet(0x0E, i, SystemBlockPacket(i).Length, 0x44));
  EXPECT_TRUE(Events.Seen.empty()) << "a read without its image is not complete";
  ReadWholeImage(0x22);
  for (int i = 0; i < 4; ++i) Dispatch(Packet(0x0E, i, 56, 0x44));
  Dispatch(Packet(0x0E, 4, 17, 0x44));  // short: dropped
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image"}));
  Dispatch(Packet(0x0E, 4, 18, 0x44));
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image", "system"}));
  // Four packets of 56 bytes and one of 18 make 242, so 241 is the last index.
  EXPECT_EQ(SystemBlock[241], 0x44);
  EXPECT_EQ(SystemBlockShadow, SystemBlock);
  // The read counts as running until the system block has followed the image.
  EXPECT_FALSE(IsImageReadInProgress());
}

TEST_F(ReplyDispatchTest, PacketsLongerThanTheirDataGiveTheirDataOnly) {
  RequestParamImage(FALSE);
  for (int i = 0; i < kParamPacketCount; ++i) {
    // The last packet padded to a full report with bytes that are no part of the image.
    Dispatch(Packet(0x04, i, i == 74 ? 60 : ParamImagePacket(i).Length, 0x22));
  }
  // The last packet has 18 bytes of data; the other 42 are padding, which must not be stored or
  // stop the block from completing.
  for (int i = 0; i < kSystemPacketCount; ++i) Dispatch(Packet(0x0E, i, i == 4 ? 60 : 56, 0x44));
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image", "system"}));
  EXPECT_EQ(ParamImage[2370], 0x22);
  EXPECT_EQ(SystemBlock[241], 0x44);
}

TEST_F(ReplyDispatchTest, AReadIsDecodedOnceAndWhatArrivesAfterItIsDropped) {
  // One full answer as it follows a request: the image first, then the system block.
  const auto answer = [&](BYTE imageFill, BYTE blockFill) {
    ReadWholeImage(imageFill);
    for (int i = 0; i < kSystemPacketCount; ++i)
      Dispatch(Packet(0x0E, i, SystemBlockPacket(i).Length, blockFill));
  };
  RequestParamImage(FALSE);
  ReadWholeImage(0x21);  // a copy of the image before the system block: not decoded again
  answer(0x22, 0x44);
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image", "system"}));
  // The first complete copy wins: the 0x22 copy that came with the system block was dropped.
  EXPECT_EQ(ParamImage[0], 0x21);
  // Marks both shadows with a value no packet carries, so a late answer that wrote to them would
  // show.
  ParamImageShadow[0] = 0x30;  // an upload after the read
  SystemBlockShadow[0] = 0x30;
  answer(0x23, 0x45);  // late answers to repeated requests
  EXPECT_EQ(Events.Seen.size(), 2u);
  EXPECT_EQ(ParamImageShadow[0], 0x30) << "a stale copy leaves the shadow alone";
  EXPECT_EQ(SystemBlockShadow[0], 0x30);

  // A new request is what opens the dispatcher to image packets again.
  RequestParamImage(FALSE);
  answer(0x24, 0x46);
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"image", "system", "image", "system"}))
      << "a new read is decoded";
  EXPECT_EQ(ParamImageShadow[0], 0x24);
}

TEST_F(ReplyDispatchTest, NamesAndConfirmation) {
  // 6 and 11 are the highest indices accepted for mode and channel names. The 20 letters run from
  // 'A' to 'T', so index 19 holds 'T'.
  std::vector<BYTE> mode = {0x0D, 6};
  for (char c : std::string("ABCDEFGHIJKLMNOPQRST")) mode.push_back(static_cast<BYTE>(c));
  Dispatch(mode);
  std::vector<BYTE> channel = mode;
  channel[0] = 0x0F;
  channel[1] = 11;
  Dispatch(channel, ReplyLink::kUsb);
  Dispatch({0x0A});
  EXPECT_EQ(Model.ModeNames[6].Get()[19], 'T');
  EXPECT_EQ(Model.ChannelNames[11].Get()[0], 'A');
  // The mode name is stored without an event; only the channel name and the save confirmation
  // raise one.
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"channel 11", "saved"}));
}

TEST_F(ReplyDispatchTest, UpgradeRequestByLink) {
  Dispatch({0xFE}, ReplyLink::kUsb);
  EXPECT_EQ(UpgradeMode, 1);
  // The answer is found in the TCP ring although the request came by USB: UsbConnected picks the
  // outgoing link, not the link argument.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0xFC}}));
  UpgradeMode = 0;
  // Set beforehand so that its clearing by the request can be seen.
  FirmwareFramePending = 1;
  Dispatch({0xFE}, ReplyLink::kTcp);
  EXPECT_EQ(FirmwareFramePending, 0);
  EXPECT_EQ(UpgradeMode, 0) << "over TCP the main window starts the upgrade";
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"upgrade"}));
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ReplyDispatchTest, FirmwareTransferOverTcpEndsWithTheWindowTold) {
  std::vector<BYTE> image(600, 0x01);
  // 599 bytes of 0x01 add up to 0x257, so the last byte becomes 0x57.
  image.back() = PayloadSum(std::span(image).first(599));
  ASSERT_TRUE(HoldFirmwareImage(image));
  // Set by hand, as the request that would start an upgrade is not part of this test.
  UpgradeMode = 1;
  Dispatch({0xFF, 0x00, 0x00});
  EXPECT_EQ(FirmwareFramePending, 1);
  Dispatch({0xFF, 0x00, 0x01});
  Dispatch({0xFF, 0x00, 0x02});
  Dispatch({0xFF, 0xFF, 0xFF});
  // The four replies lead to just two commands, the first carrying the last byte of the image,
  // 0x57.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<BYTE>>{{0xFE, image.back()}, {0xFF}}));
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"firmware done"}));
  EXPECT_EQ(UpgradeMode, 0);
  // The image is let go at the end, so another transfer has to hold one again first.
  EXPECT_FALSE(HasFirmwareImage());
}

TEST_F(ReplyDispatchTest, RingsFeedTheDispatcher) {
  UsbInRing.DiscardAll();
  TcpInRing.DiscardAll();
  auto& bad = UsbInRing.WriteSlot();
  bad.Bytes = {};
  bad.Bytes[1] = 2;
  bad.Bytes[2] = 0x0A;
  // With a length of 2 the sum is expected at index 4, and 0x0A + 0x00 would need 0x0A there.
  bad.Bytes[4] = 0x00;  // wrong sum
  bad.Length = kUsbReportSize;
  UsbInRing.Publish();
  auto& good = UsbInRing.WriteSlot();
  const BYTE saved[] = {0x0A};
  FrameUsbReport(good.Bytes, saved);
  good.Length = kUsbReportSize;
  UsbInRing.Publish();
  // The bad report is used up without an event and does not block the good one behind it.
  EXPECT_TRUE(DispatchNextUsbReport(Events));
  EXPECT_TRUE(Events.Seen.empty());
  EXPECT_TRUE(DispatchNextUsbReport(Events));
  EXPECT_FALSE(DispatchNextUsbReport(Events));

  TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
  // Start byte, length 1, the command, and a sum equal to that single byte.
  for (BYTE b : {0xA5, 0x01, 0x0A, 0x0A}) ParseTcpByte(parser, b);
  EXPECT_TRUE(DispatchNextTcpFrame(Events));
  EXPECT_FALSE(DispatchNextTcpFrame(Events));
  EXPECT_EQ(Events.Seen, (std::vector<std::string>{"saved", "saved"}));
}

TEST_F(ReplyDispatchTest, AShortUsbReadIsNotCompletedFromTheSlotsEarlierBytes) {
  UsbInRing.DiscardAll();
  // A whole save confirmation, then a read of three bytes into the same slot: its length byte
  // and command agree with the old report, but its sum was never read.
  const BYTE saved[] = {0x0A};
  // The first pass leaves a whole report in each slot of the ring. The second wraps round to the
  // same slots with a length of 3, which covers indices 0 to 2 while the sum lies at index 3.
  for (int length : {kUsbReportSize, 3}) {
    for (int i = 0; i < kRingSlots; ++i) {
      auto& slot = UsbInRing.WriteSlot();
      FrameUsbReport(slot.Bytes, saved);
      slot.Length = length;
      UsbInRing.Publish();
      // Taken from the ring at once, so the ring stays empty between reports; a short report still
      // counts as taken.
      ASSERT_TRUE(DispatchNextUsbReport(Events));
    }
  }
  EXPECT_EQ(Events.Seen.size(), static_cast<std::size_t>(kRingSlots)) << "only the whole reports count";
}

}  // namespace
