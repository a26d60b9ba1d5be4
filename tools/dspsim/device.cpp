/*
 * Plays the device's side of the protocol: one request payload goes in, and an Answer with
 * replies, an error text or a restart event comes out for the caller to act on. Handle splits
 * requests by command code. Normal commands read or change CurrentState, while firmware commands
 * move FirmwareProgress through start, numbered blocks, checksum and end. The two groups exclude
 * each other: normal commands are dropped in upgrade mode, and firmware commands are errors
 * outside it.
 */
#include "dspsim/device.h"

#include <algorithm>
#include <cstdio>

namespace dspsim {

namespace {

Answer Error(std::string text) {
  Answer answer;
  answer.Error = std::move(text);
  return answer;
}

Answer Nothing() {
  return Answer{};
}

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

size_t FirmwareBlockSize(Link link) {
  return static_cast<size_t>(link == Link::kUsb ? kUsbFirmwareBlockSize : kFirmwareFrameBlockSize);
}

// The block number travels high byte first: block 300 (0x012C) becomes 01 2C. FinishTransfer uses
// the same command with FF FF to say the transfer is over, so that number can't be requested as a
// block.
Payload BlockRequest(uint32_t block) {
  return {CMD_UPGRADE_END, static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block & 0xFF)};
}

// The reply's leading bytes followed by a stored field. The vector is sized once: GCC 12 at -O3
// takes an insert into a vector made from a short list for a write past its end.
Payload WithField(std::initializer_list<uint8_t> head, std::span<const uint8_t> field) {
  Payload reply(head.size() + field.size());
  // The inner copy returns the position just after the head, which is where the field begins.
  std::copy(field.begin(), field.end(), std::copy(head.begin(), head.end(), reply.begin()));
  return reply;
}

}  // namespace

Device::Device(DeviceState state) : CurrentState(std::move(state)) {}

Answer Device::Handle(std::span<const uint8_t> payload, Link link) {
  // This test must come first: everything below, including the handlers, reads the command byte
  // without checking for it.
  if (payload.empty()) return Error("empty payload");
  if (payload[0] <= wire::kLastNormalCommand) {
    // A normal command sent in upgrade mode is counted and gets neither a reply nor an error, so
    // the counter is the only trace it leaves here.
    if (FirmwareProgress.UpgradeMode) {
      ++IgnoredInUpgradeCount;
      return Nothing();
    }
    return HandleNormal(payload, link);
  }
  return HandleFirmware(payload, link);
}

Payload Device::InfoReply() const {
  // The saved mode goes before the device id and the current mode near the end. They differ after
  // ReadImage has loaded a preset, which moves only CurrentMode.
  Payload reply = WithField({CMD_GET_INFO, kDeviceInfoTag, CurrentState.SavedMode}, CurrentState.DeviceId);
  reply.push_back(CurrentState.InputSource);
  reply.push_back(CurrentState.CurrentMode);
  reply.push_back(CurrentState.Flags);
  return reply;
}

// Builds the full answer to a parameter read: all image packets in order, then all system block
// packets. Each group numbers its packets from 0, so a receiver needs the command byte as well as
// the index to place one.
std::vector<Payload> Device::ReadReplies() const {
  std::vector<Payload> replies;
  const auto packet = [&](uint8_t command, int index, std::span<const uint8_t> layout, ImageChunk chunk) {
    Payload p = {command, static_cast<uint8_t>(index)};
    // subspan does not check its range, so the packet tables must stay within the layout they
    // describe.
    const auto bytes = layout.subspan(static_cast<size_t>(chunk.First), static_cast<size_t>(chunk.Length));
    p.insert(p.end(), bytes.begin(), bytes.end());
    replies.push_back(std::move(p));
  };
  for (int i = 0; i < kParamPacketCount; ++i)
    packet(CMD_IMAGE_PACKET, i, CurrentState.Image, ParamImagePacket(i));
  for (int i = 0; i < kSystemPacketCount; ++i)
    packet(CMD_SYSTEM_PACKET, i, CurrentState.Block, SystemBlockPacket(i));
  return replies;
}

// Each case checks the payload's exact size, here or in the method it calls, before it reads an
// operand or changes state, so a malformed command leaves the device as it was.
Answer Device::HandleNormal(std::span<const uint8_t> p, Link link) {
  const auto expect = [&](size_t size) { return p.size() == size; };
  switch (p[0]) {
    case CMD_GET_INFO: {
      // The size test has to come first, because p[1] exists only if it passes.
      if (!expect(2) || p[1] != kDeviceInfoTag) return Error("malformed device poll");
      Answer answer;
      answer.Replies.push_back(InfoReply());
      Payload version = {CMD_MEDIA_VERSION, kDeviceInfoTag, 0};
      version.insert(version.end(), CurrentState.MediaVersion.begin(), CurrentState.MediaVersion.end());
      answer.Replies.push_back(std::move(version));
      return answer;
    }
    case CMD_STORE_MODE:
      return StoreMode(p);
    case CMD_READ_IMAGE:
      return ReadImage(p);
    case CMD_SET_SOURCE:
      if (!expect(2)) return Error("malformed input source command");
      CurrentState.InputSource = p[1];
      return Nothing();
    case CMD_WRITE_IMAGE:
      return WriteChunk(p, CurrentState.Image);
    case CMD_SET_MODE_NAME:
      return SetModeName(p);
    case CMD_IMAGE_DONE:
      return expect(1) ? Nothing() : Error("malformed image acknowledgement");
    case CMD_ENTER_UPGRADE: {
      if (!expect(1)) return Error("malformed upgrade request");
      FirmwareProgress.UpgradeMode = true;
      // Ends the receiving state of an earlier transfer. Blocks are refused from here until
      // CMD_UPGRADE_START, which also clears the old data.
      FirmwareProgress.Receiving = false;
      Answer answer;
      // A USB device reboots into its loader and comes back with the upgrade product id; over
      // TCP it stays connected and asks for the upgrade.
      if (link == Link::kUsb) {
        answer.Event = DeviceEvent::kRestart;
      } else {
        answer.Replies.push_back({CMD_UPGRADE_CHECKSUM});
      }
      return answer;
    }
    case CMD_WRITE_SYSTEM:
      return WriteChunk(p, CurrentState.Block);
    case CMD_FACTORY_RESET: {
      if (!expect(1)) return Error("malformed factory reset");
      ResetToFactory(CurrentState);
      Answer answer;
      answer.Event = DeviceEvent::kRestart;
      return answer;
    }
    case CMD_SET_CHANNEL_NAME:
      return SetChannelName(p);
    case CMD_READ_DONE: {
      if (!expect(1)) return Error("malformed read completion");
      // Once the program has its parameters, the device tells it the preset and channel names.
      Answer answer;
      for (size_t s = 0; s < CurrentState.Presets.size(); ++s) answer.Replies.push_back(ModeNameReply(s));
      for (size_t c = 0; c < CurrentState.ChannelNames.size(); ++c)
        answer.Replies.push_back(ChannelNameReply(c));
      return answer;
    }
    case CMD_SET_FLAGS:
      if (!expect(2)) return Error("malformed flags command");
      CurrentState.Flags = p[1];
      return Nothing();
    default:
      return Error("unknown command " + Hex(p[0]));
  }
}

// Name replies reuse request codes: CMD_STORE_MODE stores a preset when received but carries a
// preset's name when sent, and CMD_READ_IMAGE does the same for channel names. The slot is not
// checked here, so callers must pass a valid one.
Payload Device::ModeNameReply(size_t slot) const {
  return WithField({CMD_STORE_MODE, static_cast<uint8_t>(slot)}, CurrentState.Presets[slot].Name);
}

Payload Device::ChannelNameReply(size_t output) const {
  return WithField({CMD_READ_IMAGE, static_cast<uint8_t>(output)}, CurrentState.ChannelNames[output]);
}

// Copies the working image and block into the slot and makes it both the current and the saved
// mode. The slot keeps its name, which only SetModeName and a factory reset change here.
Answer Device::StoreMode(std::span<const uint8_t> p) {
  if (p.size() != 2 || p[1] >= kModeCount) return Error("malformed preset store");
  PresetSlot& slot = CurrentState.Presets[p[1]];
  slot.Image = CurrentState.Image;
  slot.Block = CurrentState.Block;
  CurrentState.CurrentMode = p[1];
  CurrentState.SavedMode = p[1];
  Answer answer;
  answer.Replies.push_back({CMD_SAVE_DONE});
  return answer;
}

Answer Device::ReadImage(std::span<const uint8_t> p) {
  if (p.size() != 3 || p[1] != kParamImagePacketRequest) return Error("malformed parameter read");
  const uint8_t slot = p[2];
  // Reading any slot but kCurrentParamsSlot also selects it: the preset replaces the working image
  // and block, so edits not stored before are lost. SavedMode stays as it was. ReadReplies then
  // sends the working copy in both cases.
  if (slot != kCurrentParamsSlot) {
    if (slot >= kModeCount) return Error("parameter read of slot " + std::to_string(slot));
    CurrentState.Image = CurrentState.Presets[slot].Image;
    CurrentState.Block = CurrentState.Presets[slot].Block;
    CurrentState.CurrentMode = slot;
  }
  Answer answer;
  answer.Replies = ReadReplies();
  return answer;
}

// Writes a piece of the image or the system block; both commands share this form: command, offset
// high, offset low, length, data. With 01 02 03 after the command, three bytes go to offset 0x0102
// = 258 and the payload must be 7 bytes long.
Answer Device::WriteChunk(std::span<const uint8_t> p, std::span<uint8_t> target) {
  if (p.size() < 4) return Error("truncated chunk write");
  const size_t offset = (size_t{p[1]} << 8) | p[2];
  const size_t length = p[3];
  if (length == 0 || length > kMaxChunkData || p.size() != length + 4) {
    return Error("chunk write with a bad length");
  }
  // Tested before the copy, so a refused chunk writes nothing, not even the part that would fit.
  // The sum can't wrap, as the offset is at most 65535 and the length at most 255.
  if (offset + length > target.size()) return Error("chunk write beyond the end of the layout");
  std::copy(p.begin() + 4, p.end(), target.begin() + static_cast<std::ptrdiff_t>(offset));
  return Nothing();
}

Answer Device::SetModeName(std::span<const uint8_t> p) {
  // The exact size matters for the copy below: it writes everything after the two leading bytes,
  // which must fill the name field and no more. SetChannelName relies on the same rule.
  if (p.size() != 2 + kDeviceNameSize || p[1] >= kModeCount) return Error("malformed preset name");
  std::copy(p.begin() + 2, p.end(), CurrentState.Presets[p[1]].Name.begin());
  Answer answer;
  // The reply is built from the stored state, not from the request, so it shows what the device
  // now holds.
  answer.Replies.push_back(ModeNameReply(p[1]));
  return answer;
}

Answer Device::SetChannelName(std::span<const uint8_t> p) {
  if (p.size() != 2 + kDeviceNameSize || p[1] >= kOutputCount) return Error("malformed channel name");
  std::copy(p.begin() + 2, p.end(), CurrentState.ChannelNames[p[1]].begin());
  Answer answer;
  answer.Replies.push_back(ChannelNameReply(p[1]));
  return answer;
}

Answer Device::HandleFirmware(std::span<const uint8_t> p, Link link) {
  if (!FirmwareProgress.UpgradeMode) return Error("firmware command " + Hex(p[0]) + " outside upgrade mode");
  switch (p[0]) {
    case CMD_UPGRADE_START: {
      if (p.size() != 1) return Error("malformed upgrade start");
      // A start is accepted during a transfer too and begins again from nothing. The count, the
      // next block and the data must be reset together, since ReceiveBlock appends and relies on
      // the number alone for position.
      FirmwareProgress.Receiving = true;
      FirmwareProgress.NextBlock = 0;
      FirmwareProgress.BlocksReceived = 0;
      FirmwareProgress.Data.clear();
      Answer answer;
      answer.Replies.push_back(BlockRequest(0));
      return answer;
    }
    case CMD_UPGRADE_BLOCK:
      return ReceiveBlock(p, link);
    case CMD_UPGRADE_CHECKSUM:
      return FinishTransfer(p, link);
    case CMD_UPGRADE_END: {
      if (p.size() != 1) return Error("malformed upgrade end");
      // The loader has done its work: the device starts again with its new firmware.
      FirmwareProgress.UpgradeMode = false;
      FirmwareProgress.Receiving = false;
      Answer answer;
      answer.Event = DeviceEvent::kRestart;
      return answer;
    }
    default:
      return Error("unknown command " + Hex(p[0]));
  }
}

// The device leads the transfer: each accepted block is answered with a request for the next one,
// so blocks arrive strictly in order and Data is simply appended to.
Answer Device::ReceiveBlock(std::span<const uint8_t> p, Link link) {
  // The two links carry blocks of different sizes. FinishTransfer works out the last block from
  // its own link, so a transfer has to stay on one link from start to checksum.
  const size_t blockSize = FirmwareBlockSize(link);
  if (!FirmwareProgress.Receiving) return Error("firmware block before the transfer started");
  if (p.size() != 3 + blockSize) return Error("firmware block of " + std::to_string(p.size()) + " bytes");
  const uint32_t block = (uint32_t{p[1]} << 8) | p[2];
  Answer answer;
  // A repeated or skipped block is not stored. The answer carries both an error and a new request:
  // if block 4 comes again while 5 is expected, the device asks for 5 once more.
  if (block != FirmwareProgress.NextBlock) {
    answer.Error = "firmware block " + std::to_string(block) + " where " +
                   std::to_string(FirmwareProgress.NextBlock) + " was asked for";
    answer.Replies.push_back(BlockRequest(FirmwareProgress.NextBlock));
    return answer;
  }
  FirmwareProgress.Data.insert(FirmwareProgress.Data.end(), p.begin() + 3, p.end());
  ++FirmwareProgress.BlocksReceived;
  ++FirmwareProgress.NextBlock;
  // Block number FF FF would read as the end of the transfer; no image is that large.
  if (FirmwareProgress.NextBlock == 0xFFFF) return Error("firmware image too large");
  answer.Replies.push_back(BlockRequest(FirmwareProgress.NextBlock));
  return answer;
}

Answer Device::FinishTransfer(std::span<const uint8_t> p, Link link) {
  if (p.size() != 2) return Error("malformed firmware checksum");
  if (!FirmwareProgress.Receiving) return Error("firmware checksum before the transfer started");
  // The last block is padded with 0xFF; the device cannot tell padding from image bytes of that
  // value, so it leaves out every trailing 0xFF of the last block before it sums the image.
  const size_t blockSize = FirmwareBlockSize(link);
  // Limits the trimming to the last block, so 0xFF bytes that end an earlier block stay in the
  // sum. With blocks of 100 bytes and 300 received, trimming stops at 200. With less than one
  // block it may go down to 0.
  const size_t lastBlockStart =
      FirmwareProgress.Data.size() >= blockSize ? FirmwareProgress.Data.size() - blockSize : 0;
  while (FirmwareProgress.Data.size() > lastBlockStart && FirmwareProgress.Data.back() == 0xFF)
    FirmwareProgress.Data.pop_back();
  uint8_t sum = 0;
  // The sum keeps only its low 8 bits: 0xF0 + 0x20 = 0x110 counts as 0x10.
  for (uint8_t byte : FirmwareProgress.Data) sum = static_cast<uint8_t>(sum + byte);
  // The result is recorded as 1 or -1 and appears only here; the reply below is the same either
  // way. Upgrade mode stays on until CMD_UPGRADE_END.
  FirmwareProgress.LastResult = sum == p[1] ? 1 : -1;
  FirmwareProgress.Receiving = false;
  ++FirmwareProgress.TransfersCompleted;
  Answer answer;
  answer.Replies.push_back({CMD_UPGRADE_END, 0xFF, 0xFF});
  return answer;
}

}  // namespace dspsim
