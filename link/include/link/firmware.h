// The firmware image in memory and the answers to the device's block requests during an
// upgrade: 56-byte blocks in 0xFD commands over USB, 512-byte blocks in the firmware frame over
// TCP, then the checksum byte, then the end of the transfer.
//
// The image is loaded on the UI thread and answered from the dispatcher threads; every access
// to it takes one small lock.
#pragma once

#include "platform/wintypes.h"
#include "protocol/frames.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

// 1 once the last block has been sent: the next request is answered with the checksum.
extern std::atomic<BYTE> LastBlockSent;
// The image's last byte, the 8-bit sum of the bytes before it.
extern std::atomic<BYTE> FirmwareChecksum;
// 1 while the firmware frame holds a block the TCP sender has still to send.
extern std::atomic<BYTE> FirmwareFramePending;

// True when the image may be sent: not empty, its last byte the 8-bit sum of the others, and
// few enough blocks of 56 bytes that no block number reads as the end mark FF FF.
bool IsSendableFirmware(std::span<const BYTE> image);

// Holds a copy of a checked image (IsSendableFirmware) for the transfer; false and nothing held
// otherwise. A previously held image is dropped first.
bool HoldFirmwareImage(std::span<const BYTE> image);
// Drops the image and the firmware frame: at the end of a transfer and at close.
void FreeFirmwareBuffers();
bool HasFirmwareImage();
// Byte count N of the held image, its checksum byte included; 0 when none.
std::uint64_t FirmwareSize();

// Blocks of the held image: ceil((N - 1) / blockSize), at least 1.
int FirmwareBlockCount(int blockSize);

// Answers block request hi lo over USB (0xFD command) or TCP (the firmware frame). Sets
// LastBlockSent (and FirmwareChecksum) for the last block or beyond, and ProgressPermille.
// False when no image is held or the command could not be queued.
bool SendFirmwareBlock(BYTE hi, BYTE lo);
bool BuildTcpFirmwareFrame(BYTE hi, BYTE lo);
// Queues FE FirmwareChecksum.
bool SendFirmwareChecksum();
// Copies the frame BuildTcpFirmwareFrame made; false when there is none.
bool CopyFirmwareFrame(std::span<BYTE, kFirmwareFrameSize> out);

// Starts the block transfer: UpgradeMode 1, the start command 0xFC queued, progress 0, and the
// watch over the device's requests restarted.
void StartFirmwareTransfer();

enum class UpgradeWatchdogResult { kWaiting, kGaveUp };

// One 100 ms tick of the watch over a running transfer. After 60 s without a request from the
// device (long enough for the erase of its flash) the transfer is abandoned (UpgradeMode 0, progress 1000 so
// its dialog closes, buffers freed); the caller then tells the user. Does nothing while no upgrade runs.
UpgradeWatchdogResult RunUpgradeWatchdogTick();

// What a device's 0xFF request led to.
enum class FirmwareRequestResult { kChecksumSent, kTransferEnded, kBlockSent, kNothingSent };

// Handles the device's request FF hi lo: after the last block the checksum; FF FF ends the
// transfer (0xFF queued, UpgradeMode 0, ProgressPermille 1000, buffers freed); otherwise block
// hi lo over the given link.
FirmwareRequestResult AnswerFirmwareRequest(BYTE hi, BYTE lo, bool overUsb);
