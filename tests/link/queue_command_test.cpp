/*
 * Checks how QueueCommand frames a payload and which outgoing ring it puts it in. UsbConnected
 * picks the ring, UpgradeMode holds some commands back, and a payload that is too long raises an
 * alert through a hook. The tests act as the consumer, taking frames straight from the rings and
 * comparing their bytes. All of this state is program-wide, so the fixture puts it back before and
 * after each test.
 */
#include "link/queue_command.h"
#include "link/link_rings.h"
#include "link/link_state.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::wstring> Alerts;
// A plain function has no fixture to write to, so it collects into a variable outside the class.
void RecordAlert(const wchar_t* text) {
  Alerts.emplace_back(text);
}

class QueueCommandTest : public ::testing::Test {
 protected:
  // Also called in the middle of a test to start a fresh case. It leaves TCP as the chosen link.
  void SetUp() override {
    UsbOutRing.DiscardAll();
    TcpOutRing.DiscardAll();
    UsbConnected = 0;
    UpgradeMode = 0;
    Alerts.clear();
    SetLinkAlertHook(RecordAlert);
  }
  // SetUp installs RecordAlert again, so the hook has to be removed after it, not before.
  void TearDown() override {
    SetUp();
    SetLinkAlertHook(nullptr);
  }

  // Returns the whole fixed-size report, padding included, or an empty vector when nothing waits.
  // The bytes are copied before Release, which hands the slot back to the producer.
  static std::vector<BYTE> TakeUsb() {
    const auto* slot = UsbOutRing.ReadSlot();
    if (slot == nullptr) return {};
    std::vector<BYTE> bytes(slot->Bytes.begin(), slot->Bytes.end());
    UsbOutRing.Release();
    return bytes;
  }
  // Unlike TakeUsb, copies only the slot's Length bytes, since TCP frames vary in size.
  static std::vector<BYTE> TakeTcp() {
    const auto* slot = TcpOutRing.ReadSlot();
    if (slot == nullptr) return {};
    std::vector<BYTE> bytes(slot->Bytes.begin(), slot->Bytes.begin() + slot->Length);
    TcpOutRing.Release();
    return bytes;
  }
};

TEST_F(QueueCommandTest, ChoosesTheLinkByUsbConnected) {
  const BYTE payload[] = {0x01, 0x8A};
  UsbConnected = 1;
  EXPECT_TRUE(QueueCommand(2, payload));
  auto report = TakeUsb();
  ASSERT_EQ(report.size(), static_cast<std::size_t>(kUsbReportSize));
  // A zero byte, the payload length, the payload, then its sum: 0x01 + 0x8A = 0x8B. The TCP frame
  // below differs only in starting with 0x5A and having no padding.
  EXPECT_EQ(std::vector<BYTE>(report.begin(), report.begin() + 5),
            (std::vector<BYTE>{0x00, 0x02, 0x01, 0x8A, 0x8B}));
  EXPECT_TRUE(TcpOutRing.Empty());

  UsbConnected = 0;
  EXPECT_TRUE(QueueCommand(payload));
  EXPECT_EQ(TakeTcp(), (std::vector<BYTE>{0x5A, 0x02, 0x01, 0x8A, 0x8B}));
  EXPECT_TRUE(UsbOutRing.Empty());
}

TEST_F(QueueCommandTest, PayloadBoundsOfEachLink) {
  struct Case {
    const char* Name;
    BYTE Usb;
    int N;
    bool Queued;
    const wchar_t* Alert;
  };
  // Each limit is tried at its last accepted size and one byte above. An empty payload is refused
  // too, but without an alert.
  const Case cases[] = {
      {"USB 62 bytes", 1, 62, true, nullptr},   {"USB 63 bytes", 1, 63, false, L"USB发送buff越界!"},
      {"TCP 131 bytes", 0, 131, true, nullptr}, {"TCP 132 bytes", 0, 132, false, L"串口发送buff越界： 1234"},
      {"empty payload", 0, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    // Has to come before UsbConnected is set, because it sets it to 0. It also clears the alerts
    // of the case before.
    SetUp();
    UsbConnected = c.Usb;
    std::vector<BYTE> payload(c.N, 0x11);
    EXPECT_EQ(QueueCommand(c.N, payload.data()), c.Queued) << c.Name;
    auto frame = c.Usb ? TakeUsb() : TakeTcp();
    EXPECT_EQ(!frame.empty(), c.Queued) << c.Name;
    if (c.Queued && c.Usb) {
      // The sum keeps its low byte only: 62 * 0x11 = 0x41E gives 0x1E. It sits at index 64, after
      // the zero byte, the length and 62 payload bytes.
      EXPECT_EQ(frame[64], static_cast<BYTE>(62 * 0x11)) << c.Name;
    }
    if (c.Queued && !c.Usb) {
      // 131 payload bytes plus the start byte, the length and the sum.
      EXPECT_EQ(frame.size(), 134u) << c.Name;
    }
    EXPECT_EQ(Alerts, c.Alert ? std::vector<std::wstring>{c.Alert} : std::vector<std::wstring>{}) << c.Name;
  }
}

TEST_F(QueueCommandTest, UpgradeHoldsBackTheNormalCommandSet) {
  struct Case {
    BYTE Code;
    bool Queued;
  };
  // 0x1C and 0x1D lie on either side of the border between held back and let through.
  const Case cases[] = {{0x01, false}, {0x11, false}, {0x1C, false}, {0x1D, true},
                        {0xFC, true},  {0xFD, true},  {0xFF, true}};
  UpgradeMode = 1;
  for (BYTE usb : {BYTE{1}, BYTE{0}}) {
    UsbConnected = usb;
    for (const auto& c : cases) {
      const BYTE payload[] = {c.Code, 0x00};
      EXPECT_EQ(QueueCommand(payload), c.Queued) << int(c.Code) << " usb " << int(usb);
      EXPECT_EQ(!(usb ? TakeUsb() : TakeTcp()).empty(), c.Queued);
    }
  }
  EXPECT_TRUE(Alerts.empty()) << "held-back commands disappear without a message";
}

TEST_F(QueueCommandTest, FullRingRefusesWithoutLosingWaitingFrames) {
  // The ring takes one frame fewer than it has slots; the next one is refused.
  for (int i = 0; i < kRingSlots - 1; ++i) {
    const BYTE payload[] = {0x11, static_cast<BYTE>(i)};
    ASSERT_TRUE(QueueCommand(payload));
  }
  const BYTE extra[] = {0x11, 0xEE};
  EXPECT_FALSE(QueueCommand(extra));
  // Byte 3 of a frame is the second payload byte, here the order of queueing.
  for (int i = 0; i < kRingSlots - 1; ++i) ASSERT_EQ(TakeTcp()[3], i);
  EXPECT_TRUE(TcpOutRing.Empty());
}

TEST_F(QueueCommandTest, OversizeAlertIsShownOutsideTheLock) {
  // A hook that queues again would deadlock if the alert were shown under the queueing lock.
  SetLinkAlertHook([](const wchar_t*) {
    const BYTE payload[] = {0x13};
    QueueCommand(payload);
  });
  // 200 bytes exceed the TCP limit of 131, so the alert fires and the hook queues its own command.
  // That command is then the first frame in the ring, as the refused payload left nothing there.
  std::vector<BYTE> payload(200, 0x01);
  EXPECT_FALSE(QueueCommand(payload));
  EXPECT_EQ(TakeTcp(), (std::vector<BYTE>{0x5A, 0x01, 0x13, 0x13}));
}

// Two producers and the sender thread at once: no frame is lost, torn or reordered per producer.
TEST_F(QueueCommandTest, TwoThreadsQueueingNeverShareASlot) {
  constexpr int kPerThread = 5000;
  auto produce = [](BYTE who) {
    for (int i = 0; i < kPerThread; ++i) {
      // The payload is filled with the producer's mark, with a 16-bit sequence number in bytes 1
      // and 2, high byte first. A slot written by both threads would show mixed marks or a wrong
      // sum.
      std::vector<BYTE> payload(40, who);
      payload[1] = static_cast<BYTE>(i >> 8);
      payload[2] = static_cast<BYTE>(i);
      while (!QueueCommand(payload)) std::this_thread::yield();
    }
  };
  std::thread a(produce, BYTE{0xF1});
  std::thread b(produce, BYTE{0xF2});
  // The sequence number expected next from each producer.
  int next[2] = {0, 0};
  while (next[0] < kPerThread || next[1] < kPerThread) {
    const auto* slot = TcpOutRing.ReadSlot();
    if (slot == nullptr) {
      std::this_thread::yield();
      continue;
    }
    // 40 payload bytes plus start byte, length and sum. The payload begins at index 2, so the
    // sequence number is at 3 and 4 and the sum at 42.
    ASSERT_EQ(slot->Length, 43);
    const BYTE who = slot->Bytes[2];
    ASSERT_TRUE(who == 0xF1 || who == 0xF2);
    for (int k = 5; k < 42; ++k) ASSERT_EQ(slot->Bytes[k], who);
    ASSERT_EQ(slot->Bytes[42], PayloadSum(std::span(slot->Bytes).subspan(2, 40)));
    const int seq = slot->Bytes[3] << 8 | slot->Bytes[4];
    // A lost, repeated or swapped frame breaks the count of its producer; how the two producers
    // interleave is left open.
    ASSERT_EQ(seq, next[who - 0xF1]++);
    // Comes after the checks, since a released slot may be overwritten at once.
    TcpOutRing.Release();
  }
  a.join();
  b.join();
  EXPECT_TRUE(TcpOutRing.Empty());
}

}  // namespace
