#include "presets/firmware_file_check.h"

#include "link/firmware.h"
#include "protocol/commands.h"

namespace {

struct ImageName {
  DeviceModel ModelCode;
  const wchar_t* FileName;
};

constexpr ImageName kImageNames[] = {
    {DeviceModel::kSix, L"system_QX7.img"},
    {DeviceModel::kTwelve, L"system_RZ3C.img"},
    {DeviceModel::kTen, L"system_RZ3A.img"},
};

// Image bytes of a file that fills the smallest block once; shorter images hold no firmware.
constexpr std::uint64_t kMinImageSize = kUsbFirmwareBlockSize + 1;
// The largest image whose 56-byte blocks are numbered 0..FF FE: FF FF is the device's end mark.
// The checksum byte travels apart from the blocks.
constexpr std::uint64_t kMaxImageSize = std::uint64_t{0xFFFF} * kUsbFirmwareBlockSize + 1;

}  // namespace

bool IsFirmwareFileName(const CString& fileName, DeviceModel modelCode, bool forced) {
  for (const ImageName& image : kImageNames) {
    if (fileName == image.FileName && (forced || modelCode == image.ModelCode)) return true;
  }
  return false;
}

FirmwareFileVerdict CheckFirmwareFileLength(std::uint64_t length) {
  if (length == 0) return FirmwareFileVerdict::kEmpty;
  if (length < kMinImageSize) return FirmwareFileVerdict::kTooShort;
  if (length > kMaxImageSize) return FirmwareFileVerdict::kTooLarge;
  return FirmwareFileVerdict::kAccepted;
}

FirmwareFileVerdict TakeFirmwareFile(const CString& fileName, std::span<const BYTE> bytes,
                                     DeviceModel modelCode, bool forced) {
  if (!IsFirmwareFileName(fileName, modelCode, forced)) return FirmwareFileVerdict::kWrongName;
  const FirmwareFileVerdict lengthVerdict = CheckFirmwareFileLength(bytes.size());
  if (lengthVerdict != FirmwareFileVerdict::kAccepted) return lengthVerdict;
  // HoldFirmwareImage checks the sum and keeps the image held before otherwise.
  return HoldFirmwareImage(bytes) ? FirmwareFileVerdict::kAccepted : FirmwareFileVerdict::kWrongSum;
}
