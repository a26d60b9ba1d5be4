/*
 * Arms scripted faults on a simulator and checks how its answers to polls, reads, writes and
 * firmware blocks change. A rule starts as text, passes through ParseFaultRule into the simulator
 * and acts on later Receive calls, whose Delivery holds the outgoing frames, their delays and what
 * happens to the link afterwards. Rules and their remaining counts live in the simulator, so the
 * order of arming, sending and clearing matters within a test. The end of the file checks which
 * rule texts are accepted and that control commands can arm the same faults.
 */
#include "dspsim/fault_script.h"

#include <gtest/gtest.h>

#include "dspsim/control.h"
#include "dspsim/simulator.h"

namespace dspsim {
namespace {

// The second field is the raw bytes, for which the bare payload stands in; the empty third field
// is the error text, so the frame counts as a good one.
InboundFrame Frame(Payload payload) {
  return InboundFrame{payload, payload, {}};
}

const Payload kPoll = {0x01, 0x8A};
// Answered by 80 packets: 75 of command 04 with indexes 0 to 74, then 5 of command 0E with indexes
// 0 to 4. Frame numbers used below follow from this, so Frames[78] is 0E index 3.
const Payload kRead = {0x0F, 0x4B, 0xFF};

// The command byte and packet index of each framed TCP reply.
std::vector<std::pair<uint8_t, uint8_t>> Packets(const Delivery& delivery) {
  std::vector<std::pair<uint8_t, uint8_t>> packets;
  // A TCP frame is sync byte, length, payload, sum, so the payload starts at byte 2. For a
  // one-byte payload the second value is the sum, not an index.
  for (const Outgoing& out : delivery.Frames) packets.emplace_back(out.Bytes[2], out.Bytes[3]);
  return packets;
}

// gtest builds a new fixture for each test, so rules, counters and device state do not carry over
// from one to the next.
class Faults : public testing::Test {
 protected:
  Delivery Send(const Payload& payload, Link link = Link::kTcp) { return Sim.Receive(Frame(payload), link); }
  void Arm(const char* text) {
    std::string error;
    const auto rule = ParseFaultRule(text, error);
    // A failed ASSERT leaves Arm here, before the empty rule would be dereferenced.
    ASSERT_TRUE(rule) << error;
    Sim.AddFault(*rule);
  }

  Simulator Sim{FactoryState("VD2-DSP12", "V1.00")};
};

TEST_F(Faults, DropLosesExactlyTheChosenPacket) {
  Arm("drop cmd=04 index=10");
  const Delivery read = Send(kRead);
  ASSERT_EQ(read.Frames.size(), 79u);
  EXPECT_EQ(Packets(read)[9], std::make_pair(uint8_t{0x04}, uint8_t{9}));
  // With packet 10 gone the later ones move up one place, so position 10 holds index 11.
  EXPECT_EQ(Packets(read)[10], std::make_pair(uint8_t{0x04}, uint8_t{11}));
  EXPECT_EQ(Send(kRead).Frames.size(), 80u) << "count 1: the next read is whole";
  EXPECT_EQ(Sim.Counters().FaultsApplied, 1u);
}

TEST_F(Faults, CorruptSpoilsTheChecksumOfThatFrameOnly) {
  Arm("corrupt cmd=01");
  const Delivery poll = Send(kPoll, Link::kUsb);
  ASSERT_EQ(poll.Frames.size(), 2u);
  // A poll is answered by command 01 and then 02; the rule names 01, so the second report must
  // still decode.
  EXPECT_FALSE(DecodeUsbReport(poll.Frames[0].Bytes).Ok());
  EXPECT_TRUE(DecodeUsbReport(poll.Frames[1].Bytes).Ok());
}

TEST_F(Faults, TruncateSendsAWellFramedPacketOneByteShort) {
  Arm("truncate cmd=0E index=4");
  const Delivery read = Send(kRead);
  const std::vector<uint8_t>& last = read.Frames.back().Bytes;
  // The length byte and the sum fit the shortened payload: 2 + 17 = 19, and sync, length and sum
  // bring the frame to 22 bytes.
  EXPECT_EQ(last[1], 19) << "payload 0E 04 and 17 of the 18 data bytes";
  EXPECT_EQ(last.size(), 19u + 3u);
  EXPECT_EQ(read.Frames[78].Bytes[1], 58);
}

TEST_F(Faults, BadLengthGivesAFrameNoParserMayAccept) {
  // A count of 0 sets no limit, so the same rule also spoils the USB read further down.
  Arm("badlength cmd=04 index=0 count=0");
  const Delivery tcp = Send(kRead);
  // The longest USB payload is 62 bytes, so a stated 63 is out of range. The untouched neighbour
  // has 34: two leading bytes and 32 of data.
  EXPECT_EQ(tcp.Frames[0].Bytes[1], 63);
  EXPECT_EQ(tcp.Frames[1].Bytes[1], 34);
  const Delivery usb = Send(kRead, Link::kUsb);
  EXPECT_FALSE(DecodeUsbReport(usb.Frames[0].Bytes).Ok());
  EXPECT_TRUE(DecodeUsbReport(usb.Frames[1].Bytes).Ok());
}

TEST_F(Faults, DelayHoldsTheMatchingReplies) {
  Arm("delay cmd=02 ms=250 count=0");
  for (int i = 0; i < 2; ++i) {
    const Delivery poll = Send(kPoll);
    ASSERT_EQ(poll.Frames.size(), 2u);
    EXPECT_EQ(poll.Frames[0].DelayMs, 0u);
    // The delay is only a number carried with the frame; Receive returns at once and the test does
    // not wait.
    EXPECT_EQ(poll.Frames[1].DelayMs, 250u);
  }
}

TEST_F(Faults, CloseStopsTheReadAndDisconnects) {
  Arm("close cmd=04 index=40");
  const Delivery read = Send(kRead);
  // Indexes 0 to 39 went out; the matching packet itself is not sent.
  EXPECT_EQ(read.Frames.size(), 40u);
  EXPECT_EQ(read.After, AfterDelivery::kDisconnect);
}

TEST_F(Faults, StallSilencesTheDeviceUntilCleared) {
  Arm("stall cmd=04 index=40");
  EXPECT_EQ(Send(kRead).Frames.size(), 40u);
  EXPECT_TRUE(Send(kPoll).Frames.empty());
  Sim.ClearFaults();
  // Only the new poll is answered. Unlike a pause, a stall does not bring back the replies it
  // withheld.
  EXPECT_EQ(Send(kPoll).Frames.size(), 2u);
}

// A busy device: the read's replies from packet 40 on, two chunk writes with a preset store
// between them and a poll that come meanwhile all wait; once the faults are cleared the held
// replies go out first, then the kept frames are carried out in the order they came, each
// answered in turn on its own link.
TEST_F(Faults, PauseKeepsWhatComesMeanwhileAndCarriesItOutInOrderOnceCleared) {
  Arm("pause cmd=04 index=40");
  EXPECT_EQ(Send(kRead).Frames.size(), 40u);
  EXPECT_TRUE(Sim.Paused());
  const uint8_t before = Sim.State().Image[0];
  // Two values that differ from the original and from each other show at which point the store
  // took its copy of the image.
  const auto first = static_cast<uint8_t>(before + 1), second = static_cast<uint8_t>(before + 2);
  EXPECT_TRUE(Send({0x11, 0x00, 0x00, 0x01, first}).Frames.empty());
  EXPECT_TRUE(Send({0x0D, 0x03}).Frames.empty());
  EXPECT_TRUE(Send(kPoll, Link::kUsb).Frames.empty());
  EXPECT_TRUE(Send({0x11, 0x00, 0x00, 0x01, second}).Frames.empty());
  EXPECT_EQ(Sim.State().Image[0], before) << "nothing is carried out during the pause";
  EXPECT_TRUE(Sim.TakeResumed(Link::kTcp).Frames.empty());

  Sim.ClearFaults();
  EXPECT_FALSE(Sim.Paused());
  // A store carried out too early would hold the original value, one carried out too late the
  // second value.
  EXPECT_EQ(Sim.State().Presets[3].Image[0], first) << "the store came between the two writes";
  EXPECT_EQ(Sim.State().Image[0], second);
  const std::vector<std::pair<uint8_t, uint8_t>> packets = Packets(Sim.TakeResumed(Link::kTcp));
  // Of the read's 80 packets 40 had gone, which leaves 40; the store adds one, and the two writes
  // add none.
  ASSERT_EQ(packets.size(), 40u + 1u)
      << "the read's last 35 image and 5 block packets, then the store's answer";
  EXPECT_EQ(packets[0], std::make_pair(uint8_t{0x04}, uint8_t{40}));
  EXPECT_EQ(packets[35], std::make_pair(uint8_t{0x0E}, uint8_t{0}));
  EXPECT_EQ(packets[40].first, 0x0A);
  EXPECT_EQ(Sim.TakeResumed(Link::kUsb).Frames.size(), 2u) << "the poll answered on its own link";
  EXPECT_TRUE(Sim.TakeResumed(Link::kTcp).Frames.empty()) << "taken once";
  EXPECT_EQ(Send(kPoll).Frames.size(), 2u) << "answered at once again";
}

// A connection that goes during the pause: what it sent is carried out, its replies go nowhere,
// and the next connection gets only its own.
TEST_F(Faults, PauseDropsTheRepliesOfAConnectionThatWentButCarriesOutItsFrames) {
  Arm("pause cmd=01");
  EXPECT_TRUE(Send(kPoll).Frames.empty());
  const uint8_t before = Sim.State().Image[0];
  Send({0x11, 0x00, 0x00, 0x01, static_cast<uint8_t>(before + 1)});
  // Discards the first poll's held replies but not the kept write, which must still reach the
  // image after the pause.
  Sim.ForgetReplies(Link::kTcp);
  EXPECT_TRUE(Send(kPoll).Frames.empty());
  Sim.ClearFaults();
  EXPECT_EQ(Sim.State().Image[0], before + 1);
  EXPECT_EQ(Sim.TakeResumed(Link::kTcp).Frames.size(), 2u) << "the new connection's poll only";
}

TEST_F(Faults, StallMidFirmwareWithholdsTheBlockRequests) {
  Send({0x14});
  // Block requests are FF followed by a two-byte block number. The index is matched against that
  // number, so the request for block 0 still goes out.
  Arm("stall cmd=FF index=1");
  ASSERT_EQ(Send({0xFC}).Frames.size(), 1u);
  Payload block = {0xFD, 0, 0};
  block.resize(3 + 512, 0x01);
  EXPECT_TRUE(Send(block).Frames.empty());
  // The block was taken in; only the request for block 1 that would follow it is withheld.
  EXPECT_EQ(Sim.Firmware().BlocksReceived, 1u);
}

TEST_F(Faults, PadLengthensTheLastPacketsWithZerosAfterTheirData) {
  Arm("pad cmd=04 index=74 bytes=29");
  Arm("pad cmd=0E index=4 bytes=100");
  const Delivery read = Send(kRead);
  ASSERT_EQ(read.Frames.size(), 80u);
  const std::vector<uint8_t>& image = read.Frames[74].Bytes;
  ASSERT_EQ(image[1], 2 + 3 + 29) << "the 3 data bytes and 29 of padding";
  // Sync, length, command, index and 3 data bytes take up bytes 0 to 6, so the padding runs from 7
  // to 35.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 7, image.begin() + 36), std::vector<uint8_t>(29, 0));
  // The packet has 20 payload bytes, and 100 more would make 120; the padding stops at 62.
  EXPECT_EQ(read.Frames[79].Bytes[1], 62) << "padded up to the longest payload only";
  EXPECT_EQ(read.Frames[73].Bytes[1], 34) << "other packets keep their length";
}

TEST_F(Faults, IgnoreLeavesTheChosenRequestsUnansweredAndUndone) {
  Arm("ignore cmd=0F count=2");
  // Without a count a rule acts once, so the first write below is lost and the second is carried
  // out.
  Arm("ignore cmd=11");
  EXPECT_TRUE(Send(kRead).Frames.empty());
  EXPECT_EQ(Send(kPoll).Frames.size(), 2u) << "other requests are answered";
  EXPECT_TRUE(Send(kRead).Frames.empty());
  EXPECT_EQ(Send(kRead).Frames.size(), 80u) << "the third read is answered";
  const uint8_t before = Sim.State().Image[0];
  Send({0x11, 0x00, 0x00, 0x01, static_cast<uint8_t>(before + 1)});
  EXPECT_EQ(Sim.State().Image[0], before) << "an ignored write changes nothing";
  Send({0x11, 0x00, 0x00, 0x01, static_cast<uint8_t>(before + 1)});
  EXPECT_EQ(Sim.State().Image[0], before + 1);
}

TEST_F(Faults, CountLimitsHowOftenARuleActs) {
  Arm("drop cmd=01 count=2");
  EXPECT_EQ(Send(kPoll).Frames.size(), 1u);
  EXPECT_EQ(Send(kPoll).Frames.size(), 1u);
  EXPECT_EQ(Send(kPoll).Frames.size(), 2u);
}

TEST_F(Faults, MalformedFrameIsCountedAndTheNextIsAnswered) {
  // The right sum is 01 + 8A = 8B. The filled error text marks the frame as refused before it
  // reached the simulator.
  EXPECT_TRUE(
      Sim.Receive(InboundFrame{{}, {0x5A, 0x02, 0x01, 0x8A, 0x8C}, "frame with a bad checksum"}, Link::kTcp)
          .Frames.empty());
  // Well framed but with an unknown command, which counts as a protocol error too.
  EXPECT_TRUE(Send({0x42}).Frames.empty());
  EXPECT_EQ(Sim.Counters().ProtocolErrors, 2u);
  EXPECT_EQ(Send(kPoll).Frames.size(), 2u);
}

struct RuleCase {
  const char* Text;
  bool Ok;
};

class RuleTexts : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleTexts, AreReadOrRefused) {
  std::string error;
  const auto rule = ParseFaultRule(GetParam().Text, error);
  EXPECT_EQ(rule.has_value(), GetParam().Ok) << error;
  // A refusal must give a reason, since the error text is what the user of a rule gets to see.
  if (!GetParam().Ok) {
    EXPECT_FALSE(error.empty());
  }
}

// Commands are hexadecimal and must fit one byte, so FF is read and 100 refused. The pad action
// also needs its number of bytes.
INSTANTIATE_TEST_SUITE_P(Texts, RuleTexts,
                         testing::Values(RuleCase{"drop cmd=04 index=10", true},
                                         RuleCase{"delay ms=300 count=0", true},
                                         RuleCase{"stall cmd=FF index=3", true}, RuleCase{"  close  ", true},
                                         RuleCase{"pause cmd=04 index=0", true},
                                         RuleCase{"pad cmd=04 bytes=29", true}, RuleCase{"pad cmd=04", false},
                                         RuleCase{"ignore cmd=0F count=3", true}, RuleCase{"", false},
                                         RuleCase{"explode", false}, RuleCase{"drop cmd=100", false},
                                         RuleCase{"drop cmd=zz", false}, RuleCase{"drop index=-1", false},
                                         RuleCase{"drop colour=red", false}, RuleCase{"drop cmd", false}));

TEST(Control, CommandsArmFaultsAndDumpTheState) {
  Simulator sim(FactoryState("VD2-DSP12", "V1.00"));
  ControlTargets targets;
  // Searching backwards from position 0 can match only at the start, so this checks the prefix of
  // the answer.
  EXPECT_EQ(RunControlCommand("fault drop cmd=01", sim, targets).rfind("armed", 0), 0u);
  EXPECT_EQ(sim.Receive(Frame(kPoll), Link::kTcp).Frames.size(), 1u);
  EXPECT_EQ(RunControlCommand("close", sim, targets).rfind("error", 0), 0u) << "no TCP server here";
  EXPECT_EQ(RunControlCommand("launch", sim, targets).rfind("error", 0), 0u);
  const std::string json = RunControlCommand("dump", sim, targets);
  EXPECT_NE(json.find("\"device_id\": \"VD2-DSP12\""), std::string::npos);
  EXPECT_NE(json.find("\"model_code\": 2"), std::string::npos);
  EXPECT_NE(json.find("\"faults_applied\": 1"), std::string::npos);
}

}  // namespace
}  // namespace dspsim
