// The device's command codes and the builders of every payload the PC sends. A payload's first
// byte is its command code; multi-byte values are big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr std::uint8_t CMD_GET_INFO = 0x01;          // PC: device poll; device: device information
constexpr std::uint8_t CMD_MEDIA_VERSION = 0x02;     // device: media-processor version text
constexpr std::uint8_t CMD_IMAGE_PACKET = 0x04;      // device: one packet of the parameter image
constexpr std::uint8_t CMD_SAVE_DONE = 0x0A;         // device: parameters saved
constexpr std::uint8_t CMD_STORE_MODE = 0x0D;        // PC: store into a preset slot; device: a slot's name
constexpr std::uint8_t CMD_SYSTEM_PACKET = 0x0E;     // device: one packet of the system block
constexpr std::uint8_t CMD_READ_IMAGE = 0x0F;        // PC: send the parameter image; device: a channel name
constexpr std::uint8_t CMD_SET_SOURCE = 0x10;        // PC: input source
constexpr std::uint8_t CMD_WRITE_IMAGE = 0x11;       // PC: write a parameter-image chunk
constexpr std::uint8_t CMD_SET_MODE_NAME = 0x12;     // PC: name of a preset slot
constexpr std::uint8_t CMD_IMAGE_DONE = 0x13;        // PC: a complete parameter image was received
constexpr std::uint8_t CMD_ENTER_UPGRADE = 0x14;     // PC: a checked firmware image is ready
constexpr std::uint8_t CMD_WRITE_SYSTEM = 0x16;      // PC: write a system-block chunk
constexpr std::uint8_t CMD_FACTORY_RESET = 0x17;     // PC: factory reset
constexpr std::uint8_t CMD_SET_CHANNEL_NAME = 0x19;  // PC: name of an output channel
constexpr std::uint8_t CMD_READ_DONE = 0x1A;         // PC: the connect-time read is complete
constexpr std::uint8_t CMD_SET_FLAGS = 0x1B;         // PC: device flags byte
constexpr std::uint8_t CMD_UPGRADE_START = 0xFC;     // PC: start of the firmware block transfer
constexpr std::uint8_t CMD_UPGRADE_BLOCK = 0xFD;     // PC: one firmware block
constexpr std::uint8_t CMD_UPGRADE_CHECKSUM = 0xFE;  // PC: firmware checksum; device: asks for the upgrade
constexpr std::uint8_t CMD_UPGRADE_END = 0xFF;       // PC: upgrade finished; device: block request or end

// Second byte of the device poll and of the device-information and version replies.
constexpr std::uint8_t kDeviceInfoTag = 0x8A;
// Packets asked for by a parameter-image read.
constexpr std::uint8_t kParamImagePacketRequest = 0x4B;
// The device's preset slots, 0..6.
constexpr int kModeCount = 7;
// Slot byte of a read of the current parameters rather than a preset slot.
constexpr std::uint8_t kCurrentParamsSlot = 0xFF;
// Data bytes of one image or system-block write chunk at most.
constexpr int kMaxChunkData = 58;
// Bytes of a preset or channel name on the device.
constexpr int kDeviceNameSize = 20;
// Image bytes in the firmware block of a USB command.
constexpr int kUsbFirmwareBlockSize = 56;
// Second and third byte of the device's request that ends the firmware transfer.
constexpr std::uint8_t kUpgradeEndMark = 0xFF;

// A payload of at most 62 bytes; an empty one (length 0) is a builder's refusal.
struct CommandPayload {
  std::array<std::uint8_t, 62> Bytes{};
  int Length = 0;
  std::span<const std::uint8_t> View() const { return std::span<const std::uint8_t>(Bytes).first(Length); }
};

using DeviceName = std::array<char, kDeviceNameSize>;

CommandPayload BuildDeviceInfoRequest();                                        // 01 8A
CommandPayload BuildSaveMode(std::uint8_t slot);                                // 0D slot
CommandPayload BuildParamImageRequest(std::uint8_t slot);                       // 0F 4B slot
CommandPayload BuildInputSource(std::uint8_t source);                           // 10 source
CommandPayload BuildModeName(std::uint8_t slot, const DeviceName& name);        // 12 slot name[20]
CommandPayload BuildChannelName(std::uint8_t channel, const DeviceName& name);  // 19 ch name[20]
CommandPayload BuildSimpleCommand(std::uint8_t code);                           // code alone
CommandPayload BuildFlags(std::uint8_t flags);                                  // 1B flags
CommandPayload BuildFirmwareChecksum(std::uint8_t sum);                         // FE sum
// FD hi lo and 56 bytes: the block's image bytes (at most 56 are taken), then 0xFF.
CommandPayload BuildFirmwareBlock(std::uint8_t hi, std::uint8_t lo, std::span<const std::uint8_t> data);
// code hi lo len data: len bytes of the image from offset, for CMD_WRITE_IMAGE and
// CMD_WRITE_SYSTEM. Refused when len is 0 or above kMaxChunkData or the bytes lie outside the
// image.
CommandPayload BuildChunkWrite(std::uint8_t code, std::span<const std::uint8_t> image, int offset, int len);
