// The check of a chosen firmware image file before the upgrade: its name must be the image name
// of the device model, and its bytes an image the device can take (not empty, the last byte the
// 8-bit sum of the others, at least one of the device's smallest blocks, few enough blocks). No
// windows: shared with the fuzz targets.
#pragma once

#include "model/device_model.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

#include <cstdint>
#include <span>

enum class FirmwareFileVerdict { kAccepted, kWrongName, kEmpty, kTooShort, kTooLarge, kWrongSum };

// The length of a file that passes: the checksum byte and at least one block of the device's
// smallest (56 image bytes over USB), and no more 56-byte blocks than 16-bit numbers below the
// device's end mark FF FF can count. A file of any other length is refused before it is read.
FirmwareFileVerdict CheckFirmwareFileLength(std::uint64_t length);

// The name without its folder, compared exactly, with case: "system_QX7.img" for the six-output
// model, "system_RZ3C.img" for the twelve-output one, "system_RZ3A.img" for the ten-output one;
// when forced, any of the three whatever the model. The other models have no image name.
bool IsFirmwareFileName(const CString& fileName, DeviceModel modelCode, bool forced);

// The name, then the length, then the sum of the bytes (the whole file). An accepted file's image is held for
// the transfer (link/firmware.h); a refused one leaves an image held before in place.
FirmwareFileVerdict TakeFirmwareFile(const CString& fileName, std::span<const BYTE> bytes,
                                     DeviceModel modelCode, bool forced);
