// The simulated device fed arbitrary commands. Byte 0 bit 0 picks the link (USB, else TCP); then
// steps:
//   op bit 0 clear: a payload (two length bytes, big-endian, then the bytes) handed to the
//                   simulator as a good frame;
//   op bit 0 set:   raw bytes from the program's side: one 65-byte output report over USB, or
//                   length bytes of the TCP stream, read by the simulator's own frame readers.
// Every frame the simulator sends back must be a well-formed frame of its link that the
// program's readers accept; its stream reader must account for every byte it was given, in
// order; the device's identity never changes and its mode numbers stay within the presets.
#include "dspsim/device.h"
#include "dspsim/device_state.h"
#include "dspsim/frame_codec.h"
#include "dspsim/simulator.h"
#include "fuzz_check.h"
#include "protocol/frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using dspsim::Link;

void CheckDelivery(const dspsim::Delivery& delivery, Link link) {
  for (const dspsim::Outgoing& out : delivery.Frames) {
    if (link == Link::kUsb) {
      FUZZ_CHECK(out.Bytes.size() == kUsbReportSize);
      FUZZ_CHECK(
          !UsbReportPayload(std::span<const std::uint8_t, kUsbReportSize>(out.Bytes.data(), kUsbReportSize))
               .empty());
    } else {
      FUZZ_CHECK(out.Bytes.size() >= 4 && out.Bytes.size() <= kTcpInFrameSize);
      TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
      int frames = 0;
      for (std::uint8_t b : out.Bytes) frames += parser.Feed(b) ? 1 : 0;
      FUZZ_CHECK(frames == 1);
    }
  }
}

// A frame the stream reader calls good carries its payload between sync, length (the firmware
// frame's length mark) and sum.
void CheckInbound(const dspsim::InboundFrame& frame) {
  FUZZ_CHECK(!frame.Raw.empty());
  if (!frame.Ok()) return;
  const auto& p = frame.Payload;
  FUZZ_CHECK(!p.empty());
  FUZZ_CHECK(frame.Raw.size() == p.size() + 3);
  FUZZ_CHECK(frame.Raw[0] == kTcpOutSync);
  const bool firmware = p.size() == 3 + kFirmwareFrameBlockSize;
  FUZZ_CHECK(frame.Raw[1] == (firmware ? kFirmwareFrameLengthMark : p.size()));
  FUZZ_CHECK(std::equal(p.begin(), p.end(), frame.Raw.begin() + 2));
  FUZZ_CHECK(frame.Raw.back() == PayloadSum(p));
}

class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : Bytes(bytes) {}
  bool Empty() const { return Bytes.empty(); }
  uint8_t Byte() {
    if (Bytes.empty()) return 0;
    const uint8_t b = Bytes.front();
    Bytes = Bytes.subspan(1);
    return b;
  }
  std::span<const uint8_t> Take(std::size_t n) {
    const auto taken = Bytes.first(std::min(n, Bytes.size()));
    Bytes = Bytes.subspan(taken.size());
    return taken;
  }

 private:
  std::span<const uint8_t> Bytes;
};

class Harness {
 public:
  explicit Harness(dspsim::Link link) : Link(link), Sim(dspsim::FactoryState("DS8-1.23.45678", "V1.02.03")) {}

  void Receive(const dspsim::InboundFrame& frame) {
    CheckDelivery(Sim.Receive(frame, Link), Link);
    const dspsim::DeviceState state = Sim.State();
    FUZZ_CHECK(state.DeviceId == Identity.DeviceId);
    FUZZ_CHECK(state.MediaVersion == Identity.MediaVersion);
    FUZZ_CHECK(state.CurrentMode < kModeCount);
    FUZZ_CHECK(state.SavedMode < kModeCount);
  }

  void Payload(std::span<const uint8_t> payload) {
    dspsim::InboundFrame frame;
    frame.Payload.assign(payload.begin(), payload.end());
    frame.Raw = frame.Payload;
    if (payload.empty()) frame.Error = "empty";
    Receive(frame);
  }

  void Raw(Input& in) {
    if (Link == dspsim::Link::kUsb) {
      const auto report = in.Take(kUsbReportSize);
      Receive(dspsim::DecodeUsbReport(report));
      return;
    }
    const auto bytes = in.Take(in.Byte());
    Stream.insert(Stream.end(), bytes.begin(), bytes.end());
    Reader.Feed(bytes, [this](dspsim::InboundFrame frame) {
      CheckInbound(frame);
      FUZZ_CHECK(Accounted + frame.Raw.size() <= Stream.size());
      FUZZ_CHECK(std::equal(frame.Raw.begin(), frame.Raw.end(), Stream.begin() + Accounted));
      Accounted += frame.Raw.size();
      Receive(frame);
    });
  }

  // What the reader holds back must be the start of a frame in progress.
  void CheckStreamEnd() const {
    if (Accounted < Stream.size()) FUZZ_CHECK(Stream[Accounted] == kTcpOutSync);
    FUZZ_CHECK(!Sim.DumpJson().empty());
  }

 private:
  dspsim::Link Link;
  dspsim::Simulator Sim;
  const dspsim::DeviceState Identity = dspsim::FactoryState("DS8-1.23.45678", "V1.02.03");
  dspsim::TcpStreamParser Reader;
  std::vector<uint8_t> Stream;
  std::size_t Accounted = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(std::span<const uint8_t>(data, size));
  Harness harness((in.Byte() & 1) != 0 ? Link::kUsb : Link::kTcp);
  while (!in.Empty()) {
    if ((in.Byte() & 1) == 0) {
      const std::size_t length = std::size_t{in.Byte()} << 8 | in.Byte();
      harness.Payload(in.Take(length));
    } else {
      harness.Raw(in);
    }
  }
  harness.CheckStreamEnd();
  return 0;
}
