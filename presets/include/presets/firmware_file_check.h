// The check of a chosen firmware image file before the upgrade: its name must be the image name
// of the device model, and its bytes an image the device can take (not empty, the last byte the
// 8-bit sum of the others, few enough blocks). No windows: shared with the fuzz targets.
#pragma once

#include "platform/cstring.h"
#include "platform/wintypes.h"

#include <span>

enum class FirmwareFileVerdict { kAccepted, kWrongName, kWrongSum };

// The name without its folder, compared exactly, with case: "system_QX7.img" for model code 0,
// "system_RZ3C.img" for 2, "system_RZ3A.img" for 3; when forced, any of the three whatever the
// model. Models 1 and 4 have no image name.
bool IsFirmwareFileName(const CString& fileName, int modelCode, bool forced);

// The name, then the bytes (the whole file). An accepted file's image is held for the transfer
// (link/firmware.h); a refused one leaves an image held before in place.
FirmwareFileVerdict TakeFirmwareFile(const CString& fileName, std::span<const BYTE> bytes, int modelCode,
                                     bool forced);
