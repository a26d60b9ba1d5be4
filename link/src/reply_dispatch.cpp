#include "link/reply_dispatch.h"

#include "link/device_commands.h"
#include "link/firmware.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "model/images.h"
#include "model/model.h"
#include "protocol/commands.h"
#include "protocol/image_layout.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <mutex>

std::atomic<BYTE> DeviceIdentified{0};
std::atomic<BYTE> MediaVersionReceived{0};
std::atomic<int> ReadRetryTicks{0};

namespace {

// Packets of the read in progress; one dispatcher fills them while the UI thread may start a
// new read, hence the lock.
std::mutex ReadLock;
std::bitset<kParamPacketCount> ParamPacketsSeen;
std::bitset<kSystemPacketCount> SystemPacketsSeen;
// The read's image was announced for decoding: later image packets of this read are copies.
bool ImageAnnounced = false;
// Image and system block were announced: the read is over, and whatever of it still arrives
// (the device's answers to repeated requests) is stale until the next read starts.
bool ReadDone = false;
std::atomic<bool> ReadInProgress{false};
// The shadows as they were when the read in progress was first asked for: what the device was
// last known to hold. A read given up puts them back where it had not completed, so that its
// packets do not pass for changes that wait to be sent.
std::array<BYTE, kParamImageSize> ParamShadowBeforeRead{};
std::array<BYTE, kSystemBlockSize> SystemShadowBeforeRead{};

constexpr int kDeviceInfoLength = 20;    // 01 8A saved id[14] source current flags
constexpr int kMediaVersionLength = 14;  // 02 8A x text[11]
constexpr int kNameReplyLength = 2 + kDeviceNameSize;
constexpr int kModeSlots = 8;  // slot bytes of 8 and more are stored as 0

std::span<const char> AsText(std::span<const BYTE> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void StoreDeviceInfo(std::span<const BYTE> p, ReplyEvents& events) {
  if (p.size() < kDeviceInfoLength || p[1] != kDeviceInfoTag) return;
  Model.SaveMode = p[2] < kModeSlots ? p[2] : 0;
  Model.DeviceIdText.Set(AsText(p.subspan(3, 14)));
  Model.InputSource = p[17];
  // CurMode indexes ModeNames: a slot outside the seven is stored as 0.
  Model.CurMode = p[18] < kModeCount ? p[18] : 0;
  Model.DeviceFlags = p[19];
  if (DeviceIdentified.load() == 0) {
    DecodeModelCode();
    events.DeviceIdentified();
  }
  Model.NoSignalMute = p[19] & 0x01;
  DeviceIdentified = 1;
}

void StoreMediaVersion(std::span<const BYTE> p) {
  if (p.size() < kMediaVersionLength || p[1] != kDeviceInfoTag || MediaVersionReceived.load() != 0) return;
  Model.MediaVersionText.Set(AsText(p.subspan(3, 11)));
  MediaVersionReceived = 1;
}

// Copies the packet's data into image and shadow; true when it was the last one and every
// packet of the read has now arrived.
template <std::size_t Size, std::size_t Count>
bool StorePacket(std::span<const BYTE> p, ImageChunk chunk, std::array<BYTE, Size>& image,
                 std::array<BYTE, Size>& shadow, std::bitset<Count>& seen, std::size_t index) {
  std::copy_n(p.begin() + 2, chunk.Length, image.begin() + chunk.First);
  std::copy_n(p.begin() + 2, chunk.Length, shadow.begin() + chunk.First);
  seen.set(index);
  return index + 1 == Count && seen.all();
}

// A packet is good when it holds at least its data; what follows is the padding of a
// fixed-size report.
bool HoldsItsData(std::span<const BYTE> p, ImageChunk chunk) {
  return p.size() >= static_cast<std::size_t>(2 + chunk.Length);
}

void StoreImagePacket(std::span<const BYTE> p, ReplyEvents& events) {
  if (p.size() < 2 || p[1] >= kParamPacketCount) return;
  const int index = p[1];
  const ImageChunk chunk = ParamImagePacket(index);
  if (!HoldsItsData(p, chunk)) return;
  // The device is still answering: the watchdog waits, whether or not the packet is taken.
  ReadRetryTicks = 0;
  bool complete;
  std::size_t seen;
  {
    std::lock_guard lock(ReadLock);
    if (ImageAnnounced) return;
    complete = StorePacket(p, chunk, ParamImage, ParamImageShadow, ParamPacketsSeen, index);
    ImageAnnounced = complete;
    seen = ParamPacketsSeen.count();
  }
  if (complete) events.ParamImageRead();
  ProgressPermille = seen * 1000 / kParamPacketCount;
}

void StoreSystemPacket(std::span<const BYTE> p, ReplyEvents& events) {
  if (p.size() < 2 || p[1] >= kSystemPacketCount) return;
  const int index = p[1];
  const ImageChunk chunk = SystemBlockPacket(index);
  if (!HoldsItsData(p, chunk)) return;
  ReadRetryTicks = 0;
  {
    std::lock_guard lock(ReadLock);
    if (ReadDone) return;
    const bool complete = StorePacket(p, chunk, SystemBlock, SystemBlockShadow, SystemPacketsSeen, index);
    // Without its image the read is not complete: the watchdog asks again.
    if (!complete || !ImageAnnounced) return;
    ReadDone = true;
  }
  ReadInProgress = false;
  events.SystemBlockRead();
}

void StoreModeName(std::span<const BYTE> p) {
  if (p.size() < kNameReplyLength || p[1] >= kModeCount) return;
  Model.ModeNames[p[1]].Set(AsText(p.subspan(2, kDeviceNameSize)));
}

void StoreChannelName(std::span<const BYTE> p, ReplyEvents& events) {
  if (p.size() < kNameReplyLength || p[1] >= kOutputCount) return;
  Model.ChannelNames[p[1]].Set(AsText(p.subspan(2, kDeviceNameSize)));
  events.ChannelNameChanged(p[1]);
}

void StartUpgrade(ReplyLink link, ReplyEvents& events) {
  if (link == ReplyLink::kUsb) {
    UpgradeMode = 1;
    SendSimpleCommand(CMD_UPGRADE_START);
  } else {
    FirmwareFramePending = 0;
    events.UpgradeModeRequested();
  }
}

void AnswerBlockRequest(std::span<const BYTE> p, ReplyLink link, ReplyEvents& events) {
  if (p.size() < 3) return;
  if (AnswerFirmwareRequest(p[1], p[2], link == ReplyLink::kUsb) == FirmwareRequestResult::kTransferEnded) {
    events.FirmwareTransferEnded();
  }
}

}  // namespace

void BeginImageRead() {
  std::lock_guard lock(ReadLock);
  // A request repeated for the same read keeps what the shadows held before its first.
  if (!ReadInProgress.load()) {
    ParamShadowBeforeRead = ParamImageShadow;
    SystemShadowBeforeRead = SystemBlockShadow;
  }
  ParamPacketsSeen.reset();
  SystemPacketsSeen.reset();
  ImageAnnounced = false;
  ReadDone = false;
  ReadInProgress = true;
}

bool IsImageReadInProgress() {
  return ReadInProgress.load();
}

void AbandonImageRead() {
  {
    std::lock_guard lock(ReadLock);
    if (ReadInProgress.load()) {
      // An image already decoded is the model's now; what was not is put back, image too (the
      // next pack rewrites the bytes the model holds).
      if (!ImageAnnounced) ParamImage = ParamImageShadow = ParamShadowBeforeRead;
      if (!ReadDone) SystemBlock = SystemBlockShadow = SystemShadowBeforeRead;
    }
    ImageAnnounced = true;
    ReadDone = true;
  }
  ReadInProgress = false;
}

bool ReadFoundTheShadowsBeforeIt() {
  std::lock_guard lock(ReadLock);
  return ParamImageShadow == ParamShadowBeforeRead && SystemBlockShadow == SystemShadowBeforeRead;
}

void ForgetImageRead() {
  BeginImageRead();
  ReadInProgress = false;
  DeviceIdentified = 0;
  MediaVersionReceived = 0;
  ReadRetryTicks = 0;
}

void DispatchReply(std::span<const BYTE> payload, ReplyLink link, ReplyEvents& events) {
  if (payload.empty()) return;
  switch (payload[0]) {
    case CMD_GET_INFO:
      StoreDeviceInfo(payload, events);
      break;
    case CMD_MEDIA_VERSION:
      StoreMediaVersion(payload);
      break;
    case CMD_IMAGE_PACKET:
      StoreImagePacket(payload, events);
      break;
    case CMD_SAVE_DONE:
      events.SaveConfirmed();
      break;
    case CMD_STORE_MODE:
      StoreModeName(payload);
      break;
    case CMD_SYSTEM_PACKET:
      StoreSystemPacket(payload, events);
      break;
    case CMD_READ_IMAGE:
      StoreChannelName(payload, events);
      break;
    case CMD_UPGRADE_CHECKSUM:
      StartUpgrade(link, events);
      break;
    case CMD_UPGRADE_END:
      AnswerBlockRequest(payload, link, events);
      break;
    default:
      break;
  }
}

bool DispatchNextUsbReport(ReplyEvents& events) {
  const auto* slot = UsbInRing.ReadSlot();
  if (slot == nullptr) return false;
  // Only the bytes the read delivered count: a short report must not be completed with the
  // tail of an earlier one left in the slot.
  std::array<BYTE, kUsbReportSize> report{};
  std::copy_n(slot->Bytes.begin(), std::clamp(slot->Length, 0, kUsbReportSize), report.begin());
  const auto payload = UsbReportPayload(report);
  if (!payload.empty()) DispatchReply(payload, ReplyLink::kUsb, events);
  UsbInRing.Release();
  return true;
}

bool DispatchNextTcpFrame(ReplyEvents& events) {
  const auto* slot = TcpInRing.ReadSlot();
  if (slot == nullptr) return false;
  const int n = std::min<int>(slot->Bytes[0], kTcpInSlotSize - 1);
  DispatchReply(std::span<const BYTE>(slot->Bytes).subspan(1, n), ReplyLink::kTcp, events);
  TcpInRing.Release();
  return true;
}

void DecodeModelCode() {
  switch (Model.DeviceIdText.Get()[2]) {
    case '6':
      Model.ModelCode = DeviceModel::kSix;
      break;
    case '8':
      Model.ModelCode = DeviceModel::kEight;
      break;
    case 'A':
      Model.ModelCode = DeviceModel::kTen;
      break;
    case 'G':
      Model.ModelCode = DeviceModel::kG;
      break;
    default:
      Model.ModelCode = DeviceModel::kTwelve;
      break;
  }
}
