// The check of a chosen firmware image file, fed arbitrary names, models and files. Byte 0: bits
// 0..2 the model code (5..7 are codes no device has), bit 3 the import is forced, bit 4 the
// file's last byte is made its checksum so that the sum passes. Byte 1: the name's length in
// UTF-16 units, then the name (little-endian units), then the file's bytes.
//
// A file must be accepted exactly when its name is the image name of the model (any of the three
// when forced) and its bytes are an image the device can take; a wrong name is told before the
// bytes are looked at; an accepted file's image is held as it stands, and a refused one leaves
// the image held before in place.
#include "fuzz_check.h"
#include "link/firmware.h"
#include "link/link_reset.h"
#include "presets/firmware_file_check.h"
#include "protocol/commands.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

struct ImageName {
  int ModelCode;
  const wchar_t* Name;
};

constexpr ImageName kNames[] = {{0, L"system_QX7.img"}, {2, L"system_RZ3C.img"}, {3, L"system_RZ3A.img"}};

bool NameFits(const std::wstring& name, int modelCode, bool forced) {
  for (const ImageName& image : kNames) {
    if (name == image.Name && (forced || image.ModelCode == modelCode)) return true;
  }
  return false;
}

// At least one 56-byte block and the checksum, the last byte the 8-bit sum of the others, and
// its 56-byte blocks numbered below FF FF, the device's end mark.
bool IsTakeableImage(const Bytes& file) {
  if (file.size() < kUsbFirmwareBlockSize + 1u) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < file.size(); ++i) sum += file[i];
  const std::size_t blocks = (file.size() - 1 + kUsbFirmwareBlockSize - 1) / kUsbFirmwareBlockSize;
  return blocks < 0xFFFF + 1 && static_cast<BYTE>(sum) == file.back();
}

const Bytes kHeldBefore = {0x10, 0x20, 0x30, 0x60};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int modelCode = data[0] & 7;
  const bool forced = (data[0] & 8) != 0;
  const std::size_t units = std::min<std::size_t>(data[1], (size - 2) / 2);
  std::wstring name;
  for (std::size_t i = 0; i < units; ++i)
    name.push_back(static_cast<wchar_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8));
  Bytes file(data + 2 + 2 * units, data + size);
  if ((data[0] & 16) != 0 && !file.empty()) {
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i) sum += file[i];
    file.back() = static_cast<BYTE>(sum);
  }

  ResetLinkToLoadState();
  FUZZ_CHECK(HoldFirmwareImage(kHeldBefore));
  const bool nameFits = NameFits(name, modelCode, forced);
  FUZZ_CHECK(IsFirmwareFileName(CString(name.c_str(), static_cast<int>(name.size())),
                                static_cast<DeviceModel>(modelCode), forced) == nameFits);
  const FirmwareFileVerdict verdict = TakeFirmwareFile(CString(name.c_str(), static_cast<int>(name.size())),
                                                       file, static_cast<DeviceModel>(modelCode), forced);
  if (!nameFits) {
    FUZZ_CHECK(verdict == FirmwareFileVerdict::kWrongName);
  } else {
    FUZZ_CHECK((verdict == FirmwareFileVerdict::kAccepted) == IsTakeableImage(file));
    FUZZ_CHECK(verdict != FirmwareFileVerdict::kWrongName);
    // A file too short is refused for its length, whatever its sum.
    if (file.empty()) FUZZ_CHECK(verdict == FirmwareFileVerdict::kEmpty);
    if (!file.empty() && file.size() <= kUsbFirmwareBlockSize)
      FUZZ_CHECK(verdict == FirmwareFileVerdict::kTooShort);
  }
  if (verdict == FirmwareFileVerdict::kAccepted) {
    FUZZ_CHECK(FirmwareSize() == file.size());
    FUZZ_CHECK(FirmwareChecksum.load() == file.back());
  } else {
    FUZZ_CHECK(FirmwareSize() == kHeldBefore.size());
    FUZZ_CHECK(FirmwareChecksum.load() == kHeldBefore.back());
  }
  ResetLinkToLoadState();
  return 0;
}
