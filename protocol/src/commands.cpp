/*
 * Builds each command for the device as a CommandPayload, a byte buffer with the count of bytes in
 * use, where the code comes first and the arguments follow. Short commands are one call of Bytes.
 * Names, firmware blocks and image chunks take their header from Bytes, copy the data in behind it
 * and then set Length again. No state is kept between calls, and no framing is added here.
 */
#include "protocol/commands.h"

#include <algorithm>
#include <initializer_list>

namespace {

CommandPayload Bytes(std::initializer_list<std::uint8_t> bytes) {
  CommandPayload p;
  std::copy(bytes.begin(), bytes.end(), p.Bytes.begin());
  p.Length = static_cast<int>(bytes.size());
  return p;
}

// Bytes leaves Length at 2, so it is set again once the name is in. The length is the same for
// every name.
CommandPayload Named(std::uint8_t code, std::uint8_t index, const DeviceName& name) {
  CommandPayload p = Bytes({code, index});
  std::copy(name.begin(), name.end(), p.Bytes.begin() + 2);
  p.Length = 2 + kDeviceNameSize;
  return p;
}

}  // namespace

CommandPayload BuildDeviceInfoRequest() {
  return Bytes({CMD_GET_INFO, kDeviceInfoTag});
}
CommandPayload BuildSaveMode(std::uint8_t slot) {
  return Bytes({CMD_STORE_MODE, slot});
}
CommandPayload BuildParamImageRequest(std::uint8_t slot) {
  return Bytes({CMD_READ_IMAGE, kParamImagePacketRequest, slot});
}
CommandPayload BuildInputSource(std::uint8_t source) {
  return Bytes({CMD_SET_SOURCE, source});
}
CommandPayload BuildModeName(std::uint8_t slot, const DeviceName& name) {
  return Named(CMD_SET_MODE_NAME, slot, name);
}
CommandPayload BuildChannelName(std::uint8_t channel, const DeviceName& name) {
  return Named(CMD_SET_CHANNEL_NAME, channel, name);
}
CommandPayload BuildSimpleCommand(std::uint8_t code) {
  return Bytes({code});
}
CommandPayload BuildFlags(std::uint8_t flags) {
  return Bytes({CMD_SET_FLAGS, flags});
}
CommandPayload BuildFirmwareChecksum(std::uint8_t sum) {
  return Bytes({CMD_UPGRADE_CHECKSUM, sum});
}

CommandPayload BuildFirmwareBlock(std::uint8_t hi, std::uint8_t lo, std::span<const std::uint8_t> data) {
  CommandPayload p = Bytes({CMD_UPGRADE_BLOCK, hi, lo});
  // The padding goes in before the data, so a short block keeps 0xFF behind it: 10 data bytes fill
  // 3..12 and the rest stays 0xFF.
  std::fill_n(p.Bytes.begin() + 3, kUsbFirmwareBlockSize, std::uint8_t{0xFF});
  const auto count = std::min(data.size(), static_cast<std::size_t>(kUsbFirmwareBlockSize));
  std::copy_n(data.begin(), count, p.Bytes.begin() + 3);
  p.Length = 3 + kUsbFirmwareBlockSize;
  return p;
}

CommandPayload BuildChunkWrite(std::uint8_t code, std::span<const std::uint8_t> image, int offset, int len) {
  // The test for a negative offset must precede the cast to size_t, which would turn it into a
  // huge number.
  if (len < 1 || len > kMaxChunkData || offset < 0 || static_cast<std::size_t>(offset) + len > image.size()) {
    return {};
  }
  // The offset is big-endian: the last parameter chunk, 20 bytes at 2351, has the header bytes 9,
  // 47, 20 after the code.
  CommandPayload p = Bytes({code, static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset),
                            static_cast<std::uint8_t>(len)});
  std::copy_n(image.begin() + offset, len, p.Bytes.begin() + 4);
  p.Length = 4 + len;
  return p;
}
