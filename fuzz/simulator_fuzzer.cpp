// The simulated device fed arbitrary commands. Byte 0 bit 0 picks the link (USB, else TCP); then
// steps:
//   op bit 0 clear: a payload (two length bytes, big-endian, then the bytes) handed to the
//                   simulator as a good frame;
//   op bit 0 set:   raw bytes from the program's side: one 65-byte output report over USB, or
//                   length bytes of the TCP stream, read by the simulator's own frame readers.
// Every frame the simulator sends back must be a well-formed frame of its link that the
// program's readers accept; its stream reader must account for every byte it was given, in
// order; the device's identity never changes and its mode numbers stay within the presets.
#include "device.h"
#include "device_state.h"
#include "frame_codec.h"
#include "fuzz_check.h"
#include "link/frames.h"
#include "simulator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using dspsim::Link;

void CheckDelivery(const dspsim::Delivery& delivery, Link link) {
  for (const dspsim::Outgoing& out : delivery.frames) {
    if (link == Link::kUsb) {
      FUZZ_CHECK(out.bytes.size() == kUsbReportSize);
      FUZZ_CHECK(
          !UsbReportPayload(std::span<const BYTE, kUsbReportSize>(out.bytes.data(), kUsbReportSize)).empty());
    } else {
      FUZZ_CHECK(out.bytes.size() >= 4 && out.bytes.size() <= kTcpInFrameSize);
      TcpFrameParser parser(kTcpInSync, kTcpInMaxPayload);
      int frames = 0;
      for (BYTE b : out.bytes) frames += parser.Feed(b) ? 1 : 0;
      FUZZ_CHECK(frames == 1);
    }
  }
}

// A frame the stream reader calls good carries its payload between sync, length (the firmware
// frame's length mark) and sum.
void CheckInbound(const dspsim::InboundFrame& frame) {
  FUZZ_CHECK(!frame.raw.empty());
  if (!frame.ok()) return;
  const auto& p = frame.payload;
  FUZZ_CHECK(!p.empty());
  FUZZ_CHECK(frame.raw.size() == p.size() + 3);
  FUZZ_CHECK(frame.raw[0] == kTcpOutSync);
  const bool firmware = p.size() == 3 + kFirmwareFrameBlockSize;
  FUZZ_CHECK(frame.raw[1] == (firmware ? kFirmwareFrameLengthMark : p.size()));
  FUZZ_CHECK(std::equal(p.begin(), p.end(), frame.raw.begin() + 2));
  FUZZ_CHECK(frame.raw.back() == PayloadSum(p));
}

class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Empty() const { return bytes_.empty(); }
  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const uint8_t b = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return b;
  }
  std::span<const uint8_t> Take(std::size_t n) {
    const auto taken = bytes_.first(std::min(n, bytes_.size()));
    bytes_ = bytes_.subspan(taken.size());
    return taken;
  }

 private:
  std::span<const uint8_t> bytes_;
};

class Harness {
 public:
  explicit Harness(Link link) : link_(link), sim_(dspsim::FactoryState("DS8-1.23.45678", "V1.02.03")) {}

  void Receive(const dspsim::InboundFrame& frame) {
    CheckDelivery(sim_.Receive(frame, link_), link_);
    const dspsim::DeviceState state = sim_.state();
    FUZZ_CHECK(state.device_id == identity_.device_id);
    FUZZ_CHECK(state.media_version == identity_.media_version);
    FUZZ_CHECK(state.current_mode < kModeCount);
    FUZZ_CHECK(state.saved_mode < kModeCount);
  }

  void Payload(std::span<const uint8_t> payload) {
    dspsim::InboundFrame frame;
    frame.payload.assign(payload.begin(), payload.end());
    frame.raw = frame.payload;
    if (payload.empty()) frame.error = "empty";
    Receive(frame);
  }

  void Raw(Input& in) {
    if (link_ == Link::kUsb) {
      const auto report = in.Take(kUsbReportSize);
      Receive(dspsim::DecodeUsbReport(report));
      return;
    }
    const auto bytes = in.Take(in.Byte());
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    reader_.Feed(bytes, [this](dspsim::InboundFrame frame) {
      CheckInbound(frame);
      FUZZ_CHECK(accounted_ + frame.raw.size() <= stream_.size());
      FUZZ_CHECK(std::equal(frame.raw.begin(), frame.raw.end(), stream_.begin() + accounted_));
      accounted_ += frame.raw.size();
      Receive(frame);
    });
  }

  // What the reader holds back must be the start of a frame in progress.
  void CheckStreamEnd() const {
    if (accounted_ < stream_.size()) FUZZ_CHECK(stream_[accounted_] == kTcpOutSync);
    FUZZ_CHECK(!sim_.DumpJson().empty());
  }

 private:
  Link link_;
  dspsim::Simulator sim_;
  const dspsim::DeviceState identity_ = dspsim::FactoryState("DS8-1.23.45678", "V1.02.03");
  dspsim::TcpStreamParser reader_;
  std::vector<uint8_t> stream_;
  std::size_t accounted_ = 0;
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
