/*
 * Holds a firmware image and serves it block by block as the device asks for it. HoldFirmwareImage
 * takes the image, StartFirmwareTransfer announces it, and AnswerFirmwareRequest then answers each
 * request with a block, the checksum or the end command. Over USB a block goes through
 * QueueCommand; over TCP it is framed in a buffer of its own that the sender copies. The last byte
 * of the image is its checksum and is not sent as block data.
 */
#include "link/firmware.h"

#include "link/device_commands.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "protocol/commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

std::atomic<BYTE> LastBlockSent{0};
std::atomic<BYTE> FirmwareChecksum{0};
std::atomic<BYTE> FirmwareFramePending{0};

namespace {

// Block numbers 0..0xFFFE; FF FF is the device's end mark.
constexpr std::uint64_t kMaxBlockCount = 0xFFFF;

// Watch ticks (100 ms) after which a silent device's transfer is abandoned: a device erasing its
// flash before its first block request takes many seconds.
constexpr int kUpgradeSilenceTicks = 600;

// Watch ticks since the device last asked for something.
std::atomic<int> TicksSinceRequest{0};

// Guards FirmwareData and FirmwareFrameBuf, which several threads use.
std::mutex FirmwareLock;
std::vector<BYTE> FirmwareData;
std::unique_ptr<std::array<BYTE, kFirmwareFrameSize>> FirmwareFrameBuf;

std::uint64_t BlockCount(std::uint64_t size, int blockSize) {
  // The checksum byte is left out: 1001 bytes in blocks of 512 give (1000 + 511) / 512 = 2 blocks.
  // The result is at least 1, so it can serve as a divisor.
  const std::uint64_t data = size == 0 ? 0 : size - 1;
  return std::max<std::uint64_t>(1, (data + blockSize - 1) / blockSize);
}

// The image bytes of block b and the progress; sets LastBlockSent for the last block or beyond.
// Called under FirmwareLock with an image held.
std::span<const BYTE> TakeBlock(int block, int blockSize) {
  const std::uint64_t n = FirmwareData.size();
  const std::uint64_t count = BlockCount(n, blockSize);
  const std::uint64_t offset = static_cast<std::uint64_t>(block) * blockSize;
  std::uint64_t length = blockSize;
  // With 1001 bytes and blocks of 512, block 1 starts at 512 and has 1000 - 512 = 488 bytes, at
  // progress 500. Block 2 would start at 1024, past the data, and gets length 0.
  if (static_cast<std::uint64_t>(block) + 1 >= count) {
    LastBlockSent = 1;
    FirmwareChecksum = FirmwareData.back();
    length = offset < n - 1 ? n - 1 - offset : 0;
  }
  ProgressPermille = static_cast<std::uint64_t>(block) * 1000 / count;
  // Returns before subspan, whose offset must not lie past the end of the data.
  if (length == 0) return {};
  return std::span<const BYTE>(FirmwareData).subspan(offset, length);
}

}  // namespace

bool IsSendableFirmware(std::span<const BYTE> image) {
  if (image.empty()) return false;
  if (BlockCount(image.size(), kUsbFirmwareBlockSize) > kMaxBlockCount) return false;
  return PayloadSum(image.first(image.size() - 1)) == image.back();
}

bool HoldFirmwareImage(std::span<const BYTE> image) {
  // A refused image leaves the one already held untouched.
  if (!IsSendableFirmware(image)) return false;
  std::lock_guard lock(FirmwareLock);
  FirmwareData.assign(image.begin(), image.end());
  FirmwareChecksum = image.back();
  LastBlockSent = 0;
  return true;
}

// LastBlockSent and FirmwareChecksum keep their values.
void FreeFirmwareBuffers() {
  std::lock_guard lock(FirmwareLock);
  FirmwareData = {};
  FirmwareFrameBuf.reset();
  FirmwareFramePending = 0;
  TicksSinceRequest = 0;
}

bool HasFirmwareImage() {
  std::lock_guard lock(FirmwareLock);
  return !FirmwareData.empty();
}

std::uint64_t FirmwareSize() {
  std::lock_guard lock(FirmwareLock);
  return FirmwareData.size();
}

int FirmwareBlockCount(int blockSize) {
  std::lock_guard lock(FirmwareLock);
  return static_cast<int>(BlockCount(FirmwareData.size(), blockSize));
}

bool SendFirmwareBlock(BYTE hi, BYTE lo) {
  CommandPayload payload;
  {
    std::lock_guard lock(FirmwareLock);
    if (FirmwareData.empty()) return false;
    // The span from TakeBlock points into FirmwareData, so the payload is built under the lock;
    // queueing it needs no lock. Bytes 01 02 ask for block 258.
    payload = BuildFirmwareBlock(hi, lo, TakeBlock(hi << 8 | lo, kUsbFirmwareBlockSize));
  }
  return QueueCommand(payload.View());
}

bool BuildTcpFirmwareFrame(BYTE hi, BYTE lo) {
  std::lock_guard lock(FirmwareLock);
  if (FirmwareData.empty()) return false;
  if (!FirmwareFrameBuf) FirmwareFrameBuf = std::make_unique<std::array<BYTE, kFirmwareFrameSize>>();
  FrameFirmwareBlock(*FirmwareFrameBuf, hi, lo, TakeBlock(hi << 8 | lo, kFirmwareFrameBlockSize));
  // Set after the frame is complete and before the wake, so the woken sender finds it.
  FirmwareFramePending = 1;
  // The TCP sender sends it with the frames of its ring.
  TcpOutRing.WakeConsumer();
  return true;
}

bool SendFirmwareChecksum() {
  return QueueCommand(BuildFirmwareChecksum(FirmwareChecksum.load()).View());
}

bool CopyFirmwareFrame(std::span<BYTE, kFirmwareFrameSize> out) {
  std::lock_guard lock(FirmwareLock);
  if (!FirmwareFrameBuf) return false;
  std::copy(FirmwareFrameBuf->begin(), FirmwareFrameBuf->end(), out.begin());
  return true;
}

void StartFirmwareTransfer() {
  // Set first, so the normal commands are already held back when the start command is queued.
  UpgradeMode = 1;
  TicksSinceRequest = 0;
  SendSimpleCommand(CMD_UPGRADE_START);
  ProgressPermille = 0;
}

UpgradeWatchdogResult RunUpgradeWatchdogTick() {
  if (UpgradeMode.load() != 1) return UpgradeWatchdogResult::kWaiting;
  // Ticks 1 to 600 wait and tick 601 gives up, about 60 s after the last request.
  if (++TicksSinceRequest <= kUpgradeSilenceTicks) return UpgradeWatchdogResult::kWaiting;
  TicksSinceRequest = 0;
  UpgradeMode = 0;
  LastBlockSent = 0;
  ProgressPermille = 1000;
  FreeFirmwareBuffers();
  return UpgradeWatchdogResult::kGaveUp;
}

FirmwareRequestResult AnswerFirmwareRequest(BYTE hi, BYTE lo, bool overUsb) {
  TicksSinceRequest = 0;
  // The request after the last block gets the checksum whatever number it carries, so this test
  // precedes the end mark. For two blocks the answers are block 0, block 1, checksum, and then the
  // end command for FF FF. The exchange clears the flag, so the checksum goes out once.
  if (LastBlockSent.exchange(0) == 1) {
    SendFirmwareChecksum();
    return FirmwareRequestResult::kChecksumSent;
  }
  if (hi == kUpgradeEndMark && lo == kUpgradeEndMark) {
    SendSimpleCommand(CMD_UPGRADE_END);
    UpgradeMode = 0;
    ProgressPermille = 1000;
    FreeFirmwareBuffers();
    return FirmwareRequestResult::kTransferEnded;
  }
  const bool sent = overUsb ? SendFirmwareBlock(hi, lo) : BuildTcpFirmwareFrame(hi, lo);
  return sent ? FirmwareRequestResult::kBlockSent : FirmwareRequestResult::kNothingSent;
}
