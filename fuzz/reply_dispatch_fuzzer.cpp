// The reply dispatch fed arbitrary device replies, over either link, between the link actions
// that change how it answers them. The input is byte 0 (bit 0: replies arrive over USB, bit 1:
// commands go out over USB), then steps:
//   op 0: a reply payload (length byte, bytes), framed and delivered through the link's ring;
//   op 1: raw bytes at the link: one whole 65-byte report over USB, or length bytes of noise in
//         the TCP byte stream;
//   op 2: a link action: a read starts, an upload tick, a firmware image is held, the transfer
//         starts;
//   op 3: a reply payload handed to DispatchReply directly, on the link of bit 2 of the op.
// The events decode the images as the main window does. Nothing may overrun, every value the
// decoders promise to clamp must lie in range, and everything queued for the device must be a
// well-formed frame.
#include "fuzz_check.h"
#include "link/firmware.h"
#include "link/image_sync.h"
#include "link/link_reset.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "model/decode.h"
#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"
#include "protocol/frames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

void CheckDecodedImage() {
  for (int k = 0; k < kOutputCount; ++k) {
    FUZZ_CHECK(Model.OutputVolumes[k] >= 0 && Model.OutputVolumes[k] <= kLevelOff);
    for (int b = 0; b < kBandCount; ++b) {
      FUZZ_CHECK(Model.BandFreqs[k][b] >= kMinFreq && Model.BandFreqs[k][b] <= kMaxFreq);
      FUZZ_CHECK(Model.BandGains[k][b] >= 0 && Model.BandGains[k][b] <= kGainCodeMax);
      FUZZ_CHECK(Model.BandQs[k][b] >= kMinQ && Model.BandQs[k][b] <= kMaxQ);
      FUZZ_CHECK(Model.BandQIndex[k][b] >= 0 && Model.BandQIndex[k][b] < kQStepCount);
    }
    FUZZ_CHECK(Model.HighPassFreqs[k] >= kMinFreq && Model.HighPassFreqs[k] <= kMaxFreq);
    FUZZ_CHECK(Model.LowPassFreqs[k] >= kMinFreq && Model.LowPassFreqs[k] <= kMaxFreq);
    FUZZ_CHECK(Model.HighPassTypes[k] >= 0 && Model.HighPassTypes[k] <= kMaxFilterType);
    FUZZ_CHECK(Model.LowPassTypes[k] >= 0 && Model.LowPassTypes[k] <= kMaxFilterType);
    FUZZ_CHECK(Model.HighPassSlopes[k] >= 0 && Model.HighPassSlopes[k] <= kSlopeOff);
    FUZZ_CHECK(Model.LowPassSlopes[k] >= 0 && Model.LowPassSlopes[k] <= kSlopeOff);
  }
  FUZZ_CHECK(Model.MasterVolume >= 0 && Model.MasterVolume <= kLevelOff);
}

// What the decoders fill, for comparing one decode with another.
struct Decoded {
  std::array<int, kOutputCount> Delays{};
  ModelTables Tables;

  static Decoded Take() {
    Decoded d;
    for (int k = 0; k < kOutputCount; ++k) d.Delays[k] = DelaySteps().GetDelayStep(k);
    d.Tables = Model;
    return d;
  }
  bool operator==(const Decoded& o) const {
    const ModelTables& a = Tables;
    const ModelTables& b = o.Tables;
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return Delays == o.Delays && same(a.BandFreqs, b.BandFreqs) && same(a.BandGains, b.BandGains) &&
           same(a.BandQs, b.BandQs) && same(a.BandQIndex, b.BandQIndex) &&
           same(a.HighPassFreqs, b.HighPassFreqs) && same(a.LowPassFreqs, b.LowPassFreqs) &&
           same(a.HighPassTypes, b.HighPassTypes) && same(a.LowPassTypes, b.LowPassTypes) &&
           same(a.HighPassSlopes, b.HighPassSlopes) && same(a.LowPassSlopes, b.LowPassSlopes) &&
           same(a.OutputVolumes, b.OutputVolumes) && a.MasterVolume == b.MasterVolume &&
           a.MuteBits == b.MuteBits && a.PhaseBits == b.PhaseBits && same(a.RouteMasks, b.RouteMasks) &&
           same(a.MixLevels, b.MixLevels) && a.HiLevelMixOn == b.HiLevelMixOn &&
           a.HiLevelMixVolume == b.HiLevelMixVolume;
  }
};

// A decoded image packed and decoded again must give the same model, and packing that must give
// the same image: once the program has written back what it read, a second read changes
// nothing. The image is put back afterwards, so the upload sees what the device sent.
template <std::size_t Size>
void CheckRepacking(std::array<BYTE, Size>& image, void (*decode)(), void (*pack)()) {
  const std::array<BYTE, Size> received = image;
  const Decoded first = Decoded::Take();
  pack();
  const std::array<BYTE, Size> packed = image;
  decode();
  FUZZ_CHECK(Decoded::Take() == first);
  pack();
  FUZZ_CHECK(image == packed);
  image = received;
}

// Decodes as the main window's handlers do, and checks the decoders' promises.
struct DecodingEvents : ReplyEvents {
  void DeviceIdentified() override {
    const int model = static_cast<int>(Model.ModelCode.load());
    FUZZ_CHECK(model >= static_cast<int>(DeviceModel::kSix) && model <= static_cast<int>(DeviceModel::kG));
  }
  void ParamImageRead() override {
    DecodeParamImage();
    CheckDecodedImage();
    CheckRepacking(ParamImage, DecodeParamImage, PackParamImage);
    AcknowledgeParamImage();
  }
  void SystemBlockRead() override {
    const SystemBlockChanges changes = DecodeSystemBlock();
    FUZZ_CHECK((changes.RouteRows >> kOutputCount) == 0);
    FUZZ_CHECK(Model.HiLevelMixVolume >= 0 && Model.HiLevelMixVolume <= 127);
    CheckRepacking(
        SystemBlock, [] { DecodeSystemBlock(); }, PackSystemBlock);
  }
  void ChannelNameChanged(int output) override { FUZZ_CHECK(output >= 0 && output < kOutputCount); }
  void UpgradeModeRequested() override {}
  void SaveConfirmed() override {}
  void FirmwareTransferEnded() override { FUZZ_CHECK(!HasFirmwareImage()); }
};

void CheckModel() {
  FUZZ_CHECK(Model.CurMode.load() >= 0 && Model.CurMode.load() < kModeCount);
  FUZZ_CHECK(Model.SaveMode.load() >= 0 && Model.SaveMode.load() < 8);
}

// Everything the program queued for the device must read back as one good frame.
void DrainOutgoing() {
  while (const auto* slot = UsbOutRing.ReadSlot()) {
    FUZZ_CHECK(slot->Length == kUsbReportSize);
    FUZZ_CHECK(!UsbReportPayload(slot->Bytes).empty());
    UsbOutRing.Release();
  }
  while (const auto* slot = TcpOutRing.ReadSlot()) {
    FUZZ_CHECK(slot->Length >= 4 && slot->Length <= kTcpOutFrameSize);
    TcpFrameParser parser(kTcpOutSync, kTcpOutMaxPayload);
    int frames = 0;
    for (int i = 0; i < slot->Length; ++i) frames += parser.Feed(slot->Bytes[i]) ? 1 : 0;
    FUZZ_CHECK(frames == 1);
    TcpOutRing.Release();
  }
  std::array<BYTE, kFirmwareFrameSize> frame{};
  if (CopyFirmwareFrame(frame)) {
    FUZZ_CHECK(frame[0] == kTcpOutSync && frame[1] == kFirmwareFrameLengthMark);
    FUZZ_CHECK(frame[kFirmwareFrameSize - 1] ==
               PayloadSum(std::span(frame).subspan(2, kFirmwareFrameSize - 3)));
  }
}

// A payload read from a report lies in it after the length byte, with its sum behind it.
void CheckReportPayload(std::span<const BYTE, kUsbReportSize> report) {
  const auto payload = UsbReportPayload(report);
  if (payload.empty()) return;
  FUZZ_CHECK(payload.data() == report.data() + 2);
  FUZZ_CHECK(payload.size() == report[1] && payload.size() <= static_cast<std::size_t>(kUsbMaxPayload));
  FUZZ_CHECK(report[2 + payload.size()] == PayloadSum(payload));
}

// Reads the input from the front; past its end every read gives 0 and an empty span.
class Input {
 public:
  explicit Input(std::span<const BYTE> bytes) : Bytes(bytes) {}
  bool Empty() const { return Bytes.empty(); }
  BYTE Byte() {
    if (Bytes.empty()) return 0;
    const BYTE b = Bytes.front();
    Bytes = Bytes.subspan(1);
    return b;
  }
  std::span<const BYTE> Take(std::size_t n) {
    const auto taken = Bytes.first(std::min(n, Bytes.size()));
    Bytes = Bytes.subspan(taken.size());
    return taken;
  }

 private:
  std::span<const BYTE> Bytes;
};

class Session {
 public:
  explicit Session(bool overUsb) : OverUsb(overUsb) {}

  void DeliverReply(std::span<const BYTE> payload) {
    if (OverUsb) {
      auto& slot = UsbInRing.WriteSlot();
      slot.Bytes.fill(0);
      if (!FrameUsbReport(slot.Bytes, payload)) return;
      slot.Length = kUsbReportSize;
      UsbInRing.Publish();
    } else {
      std::array<BYTE, kTcpInFrameSize> frame{};
      const int n = FrameTcpIn(frame, payload);
      for (int i = 0; i < n; ++i) ParseTcpByte(Parser, frame[i]);
    }
    DispatchAll();
  }

  void DeliverRaw(Input& in) {
    if (OverUsb) {
      const auto report = in.Take(kUsbReportSize);
      auto& slot = UsbInRing.WriteSlot();
      slot.Bytes.fill(0);
      std::copy(report.begin(), report.end(), slot.Bytes.begin());
      CheckReportPayload(slot.Bytes);
      slot.Length = kUsbReportSize;
      UsbInRing.Publish();
    } else {
      for (BYTE b : in.Take(in.Byte())) ParseTcpByte(Parser, b);
    }
    DispatchAll();
  }

  void DispatchAll() {
    if (OverUsb) {
      while (DispatchNextUsbReport(Decoding)) {
      }
    } else {
      while (DispatchNextTcpFrame(Decoding)) {
      }
    }
  }

  DecodingEvents& Events() { return Decoding; }

 private:
  bool OverUsb;
  TcpFrameParser Parser{kTcpInSync, kTcpInMaxPayload};
  DecodingEvents Decoding;
};

// An image of the given size whose last byte is the sum of the others.
std::vector<BYTE> SampleFirmware(std::size_t size) {
  std::vector<BYTE> image(size);
  for (std::size_t i = 0; i + 1 < size; ++i) image[i] = static_cast<BYTE>(i * 7 + 3);
  if (size > 0) image.back() = PayloadSum(std::span(image).first(size - 1));
  return image;
}

void RunAction(BYTE action, Input& in) {
  switch (action % 4) {
    case 0:
      BeginImageRead();
      break;
    case 1:
      RunUploadTick();
      break;
    case 2: {
      const std::size_t size = (std::size_t{in.Byte()} << 4) + 1;
      FUZZ_CHECK(HoldFirmwareImage(SampleFirmware(size)));
      break;
    }
    case 3:
      StartFirmwareTransfer();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetLinkToLoadState();
  Input in(std::span<const BYTE>(data, size));
  const BYTE mode = in.Byte();
  UsbConnected = (mode & 2) != 0 ? 1 : 0;
  Session session((mode & 1) != 0);
  while (!in.Empty()) {
    const BYTE op = in.Byte();
    switch (op & 3) {
      case 0:
        session.DeliverReply(in.Take(in.Byte()));
        break;
      case 1:
        session.DeliverRaw(in);
        break;
      case 2:
        RunAction(op >> 2, in);
        break;
      case 3:
        DispatchReply(in.Take(in.Byte()), (op & 4) != 0 ? ReplyLink::kUsb : ReplyLink::kTcp,
                      session.Events());
        break;
    }
    CheckModel();
    DrainOutgoing();
  }
  ResetLinkToLoadState();
  return 0;
}
