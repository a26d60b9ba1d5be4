// The firmware image check and the transfer of a held image, fed arbitrary images and arbitrary
// block requests of the device. Byte 0: bit 0 the transfer runs over USB (else TCP), bit 1 the
// image's last byte is made its checksum so that the transfer is reached. Then two bytes of
// image length (big-endian), the image, and the rest read as block requests hi lo.
//
// The check must accept exactly the images whose last byte is the sum of the others, keeping a
// held image when it refuses; a held image must travel block by block as it stands, padded with
// 0xFF, then its checksum, then the end of the transfer; and any request the device makes must
// be answered with the block it names, the checksum or the end, never with bytes from outside
// the image.
#include "fuzz_check.h"
#include "link/firmware.h"
#include "link/link_reset.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "protocol/frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The payload of the oldest command queued for the device, over whichever link was chosen.
std::optional<Bytes> TakeQueued() {
  if (const auto* slot = UsbOutRing.ReadSlot()) {
    const auto payload = UsbReportPayload(slot->Bytes);
    FUZZ_CHECK(!payload.empty());
    Bytes bytes(payload.begin(), payload.end());
    UsbOutRing.Release();
    return bytes;
  }
  if (const auto* slot = TcpOutRing.ReadSlot()) {
    FUZZ_CHECK(slot->Length >= 4);
    Bytes bytes(slot->Bytes.begin() + 2, slot->Bytes.begin() + slot->Length - 1);
    TcpOutRing.Release();
    return bytes;
  }
  return std::nullopt;
}

class Transfer {
 public:
  Transfer(const Bytes& image, bool overUsb)
      : Image(image),
        OverUsb(overUsb),
        BlockSize(overUsb ? kUsbFirmwareBlockSize : kFirmwareFrameBlockSize),
        TotalBlocks(std::max<std::size_t>(1, (image.size() - 1 + BlockSize - 1) / BlockSize)) {}

  std::size_t BlockCount() const { return TotalBlocks; }

  // Block b as it must travel: the image bytes that fall in it (the checksum byte excluded),
  // then 0xFF.
  Bytes ExpectedBlock(std::size_t b) const {
    Bytes block(BlockSize, 0xFF);
    const std::size_t data = Image.size() - 1;
    const std::size_t first = b * BlockSize;
    if (first < data) {
      const std::size_t n = std::min(BlockSize, data - first);
      std::copy_n(Image.begin() + first, n, block.begin());
    }
    return block;
  }

  // Asks for block b as the device does and checks the answer.
  void Request(BYTE hi, BYTE lo) {
    const bool checksumDue = LastBlockSent.load() == 1;
    const bool held = HasFirmwareImage();
    const FirmwareRequestResult result = AnswerFirmwareRequest(hi, lo, OverUsb);
    if (checksumDue) {
      FUZZ_CHECK(result == FirmwareRequestResult::kChecksumSent);
      FUZZ_CHECK(TakeQueued() == (Bytes{CMD_UPGRADE_CHECKSUM, Image.back()}));
    } else if (hi == kUpgradeEndMark && lo == kUpgradeEndMark) {
      FUZZ_CHECK(result == FirmwareRequestResult::kTransferEnded);
      FUZZ_CHECK(TakeQueued() == Bytes{CMD_UPGRADE_END});
      FUZZ_CHECK(!HasFirmwareImage());
      FUZZ_CHECK(ProgressPermille.load() == 1000);
    } else if (!held) {
      FUZZ_CHECK(result == FirmwareRequestResult::kNothingSent);
    } else {
      FUZZ_CHECK(result == FirmwareRequestResult::kBlockSent);
      const std::size_t b = std::size_t{hi} << 8 | lo;
      FUZZ_CHECK(SentBlock(hi, lo) == ExpectedBlock(b));
      FUZZ_CHECK((LastBlockSent.load() == 1) == (b + 1 >= TotalBlocks));
    }
    FUZZ_CHECK(!TakeQueued().has_value());
  }

 private:
  // The block just sent: a 0xFD command over USB, the firmware frame over TCP.
  Bytes SentBlock(BYTE hi, BYTE lo) const {
    if (OverUsb) {
      const std::optional<Bytes> command = TakeQueued();
      FUZZ_CHECK(command.has_value() && command->size() == 3 + kUsbFirmwareBlockSize);
      FUZZ_CHECK((*command)[0] == CMD_UPGRADE_BLOCK && (*command)[1] == hi && (*command)[2] == lo);
      return Bytes(command->begin() + 3, command->end());
    }
    std::array<BYTE, kFirmwareFrameSize> frame{};
    FUZZ_CHECK(CopyFirmwareFrame(frame));
    FUZZ_CHECK(FirmwareFramePending.load() == 1);
    FUZZ_CHECK(frame[0] == kTcpOutSync && frame[1] == kFirmwareFrameLengthMark);
    FUZZ_CHECK(frame[2] == kFirmwareFrameCommand && frame[3] == hi && frame[4] == lo);
    FUZZ_CHECK(frame.back() == PayloadSum(std::span(frame).subspan(2, kFirmwareFrameSize - 3)));
    FirmwareFramePending = 0;
    return Bytes(frame.begin() + kFirmwareFrameDataOffset,
                 frame.begin() + kFirmwareFrameDataOffset + kFirmwareFrameBlockSize);
  }

  const Bytes& Image;
  bool OverUsb;
  std::size_t BlockSize;
  std::size_t TotalBlocks;
};

// A small good image held before the one under test: a refused image must leave it in place.
const Bytes kHeldBefore = {0x10, 0x20, 0x30, 0x60};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  ResetLinkToLoadState();
  const bool overUsb = (data[0] & 1) != 0;
  UsbConnected = overUsb ? 1 : 0;
  const std::size_t length = std::min<std::size_t>(std::size_t{data[1]} << 8 | data[2], size - 3);
  Bytes image(data + 3, data + 3 + length);
  if ((data[0] & 2) != 0 && !image.empty())
    image.back() = PayloadSum(std::span(image).first(image.size() - 1));
  const std::span<const BYTE> requests(data + 3 + length, size - 3 - length);

  FUZZ_CHECK(HoldFirmwareImage(kHeldBefore));
  const bool good = !image.empty() && PayloadSum(std::span(image).first(image.size() - 1)) == image.back();
  FUZZ_CHECK(IsSendableFirmware(image) == good);
  FUZZ_CHECK(HoldFirmwareImage(image) == good);
  if (!good) {
    FUZZ_CHECK(FirmwareSize() == kHeldBefore.size());
    ResetLinkToLoadState();
    return 0;
  }
  FUZZ_CHECK(FirmwareSize() == image.size());

  StartFirmwareTransfer();
  FUZZ_CHECK(TakeQueued() == Bytes{CMD_UPGRADE_START});
  Transfer transfer(image, overUsb);
  FUZZ_CHECK(FirmwareBlockCount(overUsb ? kUsbFirmwareBlockSize : kFirmwareFrameBlockSize) ==
             static_cast<int>(transfer.BlockCount()));
  for (std::size_t b = 0; b < transfer.BlockCount(); ++b) {
    transfer.Request(static_cast<BYTE>(b >> 8), static_cast<BYTE>(b));
  }
  transfer.Request(0, 0);
  transfer.Request(kUpgradeEndMark, kUpgradeEndMark);

  FUZZ_CHECK(HoldFirmwareImage(image));
  for (std::size_t i = 0; i + 1 < requests.size(); i += 2) transfer.Request(requests[i], requests[i + 1]);
  ResetLinkToLoadState();
  return 0;
}
